/*
 * Brings the game scene to an open backpack screen and gives tests the means to stage items on it.
 * Tests build a definition with Def, place an item through Put or Wear, then act on the screen
 * with Drag and the paths from Cell. Helpers that touch the screen end by running one frame, so
 * checks that follow see its result.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "items/ui/DragController.h"
#include "support/GameSceneTest.h"

namespace ash::test {

// The game scene with the backpack screen open and both containers empty.
class ItemScreenTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    if (HasFatalFailure()) return;
    Script("click **/HubButtons/BackpackButton\nframes 1");
    // Opening the screen may already have made sounds; clearing them leaves a test only the calls
    // it causes itself.
    AudioBackend::Silent()->ClearCalls();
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
    // The item is built on the address of `def`, not on a copy made here, so the definition must
    // outlive its use. Pass a named variable, not a temporary from Def.
    auto item = std::make_unique<ItemInstance>(&def, 5);
    item->durability = def.maxDurability;
    if (shape) shape(*item);
    ItemInstance* raw = item.get();
    // The container owns the item from here on; the returned pointer only observes it.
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
};

}  // namespace ash::test
