#pragma once

#include <functional>
#include <memory>
#include <string>

#include "audio/AudioBackend.h"
#include "core/GameManager.h"
#include "core/Localization.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ui/DragController.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"

namespace ash::test {

// The real game scene, in English, on the silent audio backend, with the backpack screen open
// and both containers empty. A new game starts on the class choice, which is put away: these
// tests bring their own items.
class ItemScreenTest : public EngineFixture {
 protected:
  void SetUp() override {
    AudioBackend::UseSilent();
    EngineFixture::SetUp();
    Log::SetStderr(false);
    Localization::SetLanguage(Localization::Language::English);
    LoadScene("GameScene");
    BuildLayout(GetScene(), R"({"name":"Audio","AudioManager":{"soundBG":false}})");
    Frames(2);
    if (GameObject* classes = Find("**/ClassSelectionPanel")) classes->SetActive(false);
    player = GameManager::Instance->Player;
    ASSERT_NE(player, nullptr);
    backpack = player->inventory;
    equipment = player->equipment;
    ASSERT_NE(backpack, nullptr);
    ASSERT_NE(equipment, nullptr);
    Script("click **/HubButtons/BackpackButton\nframes 1");
    AudioBackend::Silent()->ClearCalls();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Log::SetStderr(true);
    AudioBackend::UseSilent();
  }

  static ItemBase Def(const std::string& id, ItemType type, const std::string& icon, float maxDurability = 0) {
    ItemBase d;
    d.uniqueId = id;
    d.itemName = "_item_" + id;
    d.itemType = type;
    d.icon = icon;
    d.minLvl = 1;
    d.maxDurability = maxDurability;
    return d;
  }

  // A fresh item at full durability, shaped by `shape`, put into a container slot.
  ItemInstance* Put(IItemContainer& container, int index, const ItemBase& def,
                    const std::function<void(ItemInstance&)>& shape = {}) {
    auto item = std::make_unique<ItemInstance>(&def, 5);
    item->durability = def.maxDurability;
    if (shape) shape(*item);
    ItemInstance* raw = item.get();
    container.SetItem(index, std::move(item));
    return raw;
  }
  ItemInstance* Wear(EquipmentSlotType position, const ItemBase& def,
                     const std::function<void(ItemInstance&)>& shape = {}) {
    return Put(*equipment, static_cast<int>(position), def, shape);
  }
  ItemInstance* Worn(EquipmentSlotType position) const { return equipment->GetItem(static_cast<int>(position)); }

  // Empties both containers (the items are dropped) and fits the backpack again.
  void ClearContainers() {
    for (int i = 0; i < equipment->SlotCount(); ++i) (void)equipment->TakeItem(i);
    for (int i = 0; i < backpack->SlotCount(); ++i) (void)backpack->TakeItem(i);
    backpack->EnsureSlotCount();
    Frames(1);
  }

  static std::string Cell(int index) { return "**/BackpackGrid/Slot_" + std::to_string(index); }
  static std::string Cell(EquipmentSlotType position) {
    return "**/EquipmentSlots/" + std::string(EquipmentSlotTypeName(position));
  }
  void Drag(const std::string& from, const std::string& to) { Script("drag " + from + " " + to + "\nframes 1"); }
  void TapOn(const std::string& path) {
    GameObject* target = Find(path);
    ASSERT_NE(target, nullptr) << path;
    GetScene().ApplyLayouts();
    driver->Tap(target->WorldRect().Center());
    Frames(1);
  }

  std::string Text(const std::string& path) {
    GameObject* o = Find(path);
    Label* label = o ? o->GetComponent<Label>() : nullptr;
    return label ? label->text : "<no label at " + path + ">";
  }
  bool Visible(const std::string& path) {
    GameObject* o = Find(path);
    return o && o->IsVisible();
  }
  int Plays(const char* sound) { return AudioBackend::Silent()->CountCalls(AudioCall::Kind::Play, sound); }

  PlayerCharacter* player = nullptr;
  Inventory* backpack = nullptr;
  EquipmentContainer* equipment = nullptr;
};

}  // namespace ash::test
