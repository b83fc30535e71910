#pragma once

#include <memory>
#include <vector>

#include "items/ContainerData.h"
#include "items/EquipmentSlotType.h"
#include "items/IItemContainer.h"
#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

class Inventory;
class PlayerCharacter;

// What the player wears: fifteen positions, position i for EquipmentSlotType i. Every change runs
// the same chain: the player's totals, the backpack's size from the new "Slot" total, the
// equipment views (OnEquipmentChanged) and then the exploration's anomaly check
// (AfterEquipmentChanged), so the equipment needs to know nothing of exploration.
//
// It finds the player it hangs under and that player's backpack when it wakes; both may be
// missing (then their steps of the chain are skipped).
class EquipmentContainer : public Component, public IItemContainer {
  ASH_COMPONENT(EquipmentContainer)
 public:
  PlayerCharacter* player = nullptr;
  Inventory* inventory = nullptr;
  std::vector<std::unique_ptr<ItemInstance>> slots;
  // Raised by every change, after the player and the backpack have caught up; the equipment row
  // of the backpack screen subscribes.
  Signal<> OnEquipmentChanged;
  // Raised after OnEquipmentChanged by every container's change: the exploration loop re-checks
  // whether an anomaly search can start.
  static inline Signal<> AfterEquipmentChanged;

  // Padded to the fifteen positions from the start.
  EquipmentContainer();
  // A copy keeps no items and finds its own player and backpack.
  NoSettings settings;

  void Awake() override;

  // IItemContainer.
  [[nodiscard]] int SlotCount() const override { return static_cast<int>(slots.size()); }
  [[nodiscard]] ItemInstance* GetItem(int index) const override;
  [[nodiscard]] std::unique_ptr<ItemInstance> TakeItem(int index) override;
  // No compatibility test (loading puts records back where they were). An item already at the
  // position, or an item for a position that does not exist, goes to the backpack instead of
  // being destroyed.
  void SetItem(int index, std::unique_ptr<ItemInstance> item) override;
  // Compatibility of the item's type with the position; logs every decision.
  [[nodiscard]] bool CanAcceptItem(int index, const ItemInstance* item) const override;
  void OnChanged() override;
  // Into the first position that holds nothing and accepts the item.
  bool TryAddItem(std::unique_ptr<ItemInstance>& item) override;

  // Backpack slot -> position. What was worn there goes back to the slot the new item left (or
  // the first free slot, or the end of the backpack). False, with nothing moved, when the item
  // does not fit the position.
  bool Equip(Inventory& from, int fromIndex, int slotIndex);
  // From this container's own backpack, into the first free position that fits, else in place of
  // the first item worn in a fitting position.
  bool Equip(int backpackIndex);
  // Position -> backpack slot. A compatible item already in that slot is worn in its place;
  // an incompatible one blocks the move. After the backpack has been refitted, the item lands in
  // that slot if it still exists and is free, else in the first free slot or at the end.
  bool Unequip(int slotIndex, Inventory& to, int toIndex);
  // Into this container's own backpack: the first free slot, or the end. False, with the item
  // still worn, when the backpack is at its bound (Inventory::RoomLeft is 0).
  bool Unequip(int slotIndex);

  [[nodiscard]] const std::vector<std::unique_ptr<ItemInstance>>& GetAllEquipmentSlots() const { return slots; }
  // The positions holding an item, in position order.
  [[nodiscard]] std::vector<ItemInstance*> GetEquippedItems() const;
  // The first worn item, in position order, whose definition has that type (for artifacts the
  // lowest artifact position); nullptr when there is none.
  [[nodiscard]] ItemInstance* GetEquippedItemOfType(ItemType type) const;
  // Worn items that wear down (HasDurability), in position order.
  [[nodiscard]] std::vector<ItemInstance*> GetDurableEquippedItems();
  [[nodiscard]] bool HasEquipped(const ItemInstance* item) const;
  // Sum of the worn items' levels over all positions, empty ones counting 0; 0 without positions.
  [[nodiscard]] float GetAverageEquippedItemLevel() const;

  [[nodiscard]] EquipmentData GetSaveData() const;
  // Puts each record back at its position; nothing happens for an absent record (nullptr).
  void ApplySaveData(const EquipmentData* data);
  void ApplySaveData(const EquipmentData& data) { ApplySaveData(&data); }

 private:
  void PadSlots();
  [[nodiscard]] bool InRange(int index) const { return index >= 0 && index < SlotCount(); }
  // An item that has nowhere else to go: the backpack, or a free fitting position here.
  void Keep(std::unique_ptr<ItemInstance> item);
  // Into the backpack's first free slot or its end, after a swap or a checked take-off.
  void PutBack(Inventory& to, std::unique_ptr<ItemInstance> item);
};

}  // namespace ash
