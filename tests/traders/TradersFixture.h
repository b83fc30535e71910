#pragma once

#include <functional>
#include <memory>
#include <string>

#include "support/GameSceneTest.h"

namespace ash::test {

// The game scene with both containers empty and no money; the traders' screen opens from the
// hub as a player opens it, on the tab the test asks for.
class TradersTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    if (HasFatalFailure()) return;
    for (int i = 0; i < equipment->SlotCount(); ++i) (void)equipment->TakeItem(i);
    for (int i = 0; i < backpack->SlotCount(); ++i) (void)backpack->TakeItem(i);
    backpack->EnsureSlotCount();
    player->currentMoney = 0;
    Frames(1);
  }

  // Opens the screen from the hub and switches to a tab ("Medic", "Technician", "Trader",
  // "Workshop"); reopening it refreshes every list, as for a player coming back.
  void OpenTab(const std::string& tab) {
    if (Visible("**/TradersPanel")) Script("key Escape\nframes 1");
    Script("click **/HubButtons/TradersButton\nframes 1");
    if (tab != "Medic") Script("click **/TradersPanel/Tabs/" + tab + "Button\nframes 1");
    AudioBackend::Silent()->ClearCalls();
  }

  static ItemBase Def(const std::string& id, ItemType type, float maxDurability = 0) {
    ItemBase d;
    d.uniqueId = id;
    d.itemName = "_item_" + id;
    d.TierNumeral = "II";
    d.itemType = type;
    d.icon = "item_helmet";
    d.minLvl = 1;
    d.maxDurability = maxDurability;
    return d;
  }

  // A fresh item at a level, shaped by `shape`, put into a container slot.
  ItemInstance* Put(IItemContainer& container, int index, const ItemBase& def, int level,
                    const std::function<void(ItemInstance&)>& shape = {}) {
    auto item = std::make_unique<ItemInstance>(&def, level);
    item->durability = def.maxDurability;
    if (shape) shape(*item);
    ItemInstance* raw = item.get();
    container.SetItem(index, std::move(item));
    return raw;
  }
  ItemInstance* Carry(int slot, const ItemBase& def, int level, const std::function<void(ItemInstance&)>& shape = {}) {
    return Put(*backpack, slot, def, level, shape);
  }
  ItemInstance* Wear(EquipmentSlotType position, const ItemBase& def, int level,
                     const std::function<void(ItemInstance&)>& shape = {}) {
    return Put(*equipment, static_cast<int>(position), def, level, shape);
  }
  // Affixes that do nothing to stats here, just to set a rarity: n of them, rarity follows.
  static void GiveAffixes(ItemInstance& item, int n) {
    for (int i = 0; i < n; ++i) item.AddAffix("TestKey" + std::to_string(i), RolledAffix(1.0f, "T1"));
  }

  // A button's caption, or its own text.
  std::string Caption(const std::string& path) {
    GameObject* o = Find(path);
    Label* label = o ? o->GetComponentInChildren<Label>(true) : nullptr;
    return label ? label->text : "<no caption at " + path + ">";
  }
  Button* ButtonAt(const std::string& path) {
    GameObject* o = Find(path);
    return o ? o->GetComponent<Button>() : nullptr;
  }
  bool Clickable(const std::string& path) {
    Button* b = ButtonAt(path);
    return b && b->IsClickable();
  }
  // Two taps on the same button in one frame, as a quick finger does; then the next frame once
  // the save of what they did is on disk (its notice shows).
  void DoubleTap(const std::string& path) {
    Button* b = ButtonAt(path);
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->Click()) << path << " did not take the first tap";
    b->Click();
    Script("saved\nframes 1");
  }
  // Rows under a list, skipping those already on their way out.
  int RowCount(const std::string& list) {
    GameObject* parent = Find(list);
    if (!parent) return -1;
    int n = 0;
    for (const auto& child : parent->Children()) n += child->IsDestroyed() || !child->ActiveSelf() ? 0 : 1;
    return n;
  }
  std::string Banner() { return Text("**/Banner/MessageText"); }
  int Carried() { return backpack->FilledSlotCount(); }
};

}  // namespace ash::test
