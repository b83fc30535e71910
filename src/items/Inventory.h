#pragma once

#include <memory>
#include <vector>

#include "items/ContainerData.h"
#include "items/IItemContainer.h"
#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

class PlayerCharacter;

// The backpack: a list of slots whose capacity is baseSlotCount plus the whole part of the
// owner's "Slot" total. The list may hold more entries than the capacity: an item that does not
// fit waits past the end until room is made. Callers that must respect the capacity ask
// HasFreeSlot first. The list never grows past kMaxSlots, the longest a save may hold: at that
// bound TryAddItem refuses, and callers that add ask RoomLeft first or keep what was refused.
// Layout setting: "baseSlotCount" (default 14).
class Inventory : public Component, public IItemContainer {
  ASH_COMPONENT(Inventory)
 public:
  static constexpr int kDefaultBaseSlotCount = 14;
  static constexpr int kMaxSlots = static_cast<int>(InventoryData::kMaxSlots);

  PlayerCharacter* ownerCharacter = nullptr;
  struct Settings {
    int baseSlotCount = kDefaultBaseSlotCount;
  } settings;
  std::vector<std::unique_ptr<ItemInstance>> items;
  // Raised after every change; the backpack screens subscribe while they are visible.
  Signal<> OnInventoryChanged;

  Inventory() = default;

  void Configure(const LayoutNode& node);
  // Takes the game manager's player as owner, then fits the list to the capacity.
  void Start() override;

  void Initialize() { EnsureSlotCount(); }
  // The capacity: baseSlotCount + floor(owner's total "Slot"), never below 0 nor above kMaxSlots.
  [[nodiscard]] int UpdateSlotCount() const;
  // Fits the list to the capacity: surplus items past it move into earlier empty slots, or stay
  // at the end when there are none. No item is ever dropped. Raises OnInventoryChanged.
  void EnsureSlotCount();
  void EnsureSlotCount(int capacity);
  // Whether fewer slots hold an item than the capacity allows.
  [[nodiscard]] bool HasFreeSlot() const;
  // Slots holding an item with a definition.
  [[nodiscard]] int FilledSlotCount() const;
  // How many more items TryAddItem takes before the list is at kMaxSlots with no slot holding
  // nothing.
  [[nodiscard]] int RoomLeft() const;

  [[nodiscard]] const std::vector<std::unique_ptr<ItemInstance>>& Items() const { return items; }

  // IItemContainer. SlotCount is the length of the list, not the capacity.
  [[nodiscard]] int SlotCount() const override { return static_cast<int>(items.size()); }
  [[nodiscard]] ItemInstance* GetItem(int index) const override;
  [[nodiscard]] std::unique_ptr<ItemInstance> TakeItem(int index) override;
  // An index outside the list, or an item already in the slot, does not lose anything: the item
  // that has no place is added as by TryAddItem (with a warning). Callers put only into a slot
  // of the list that holds nothing; the backpack at its bound would have no place for another.
  void SetItem(int index, std::unique_ptr<ItemInstance> item) override;
  // Any item fits any slot of the list.
  [[nodiscard]] bool CanAcceptItem(int index, const ItemInstance* item) const override;
  void OnChanged() override { OnInventoryChanged.Raise(); }
  // Into the first slot holding nothing, else appended past the end. False, with the item left
  // with the caller, when handed nothing or when the list is at kMaxSlots and every slot holds
  // something.
  bool TryAddItem(std::unique_ptr<ItemInstance>& item) override;

  // Takes that very item out of the first slot holding it and hands it back (sold items go to
  // the buyback list; dropping the result destroys the item). nullptr when it is not here.
  std::unique_ptr<ItemInstance> RemoveItem(const ItemInstance* item);

  [[nodiscard]] InventoryData GetSaveData() const;
  // Restores the slots at their saved positions; nothing happens for an absent record (nullptr).
  void ApplySaveData(const InventoryData* data);
  void ApplySaveData(const InventoryData& data) { ApplySaveData(&data); }
  // ApplySaveData a part at a time, so that a long backpack loads over several frames: the records
  // from `from` on, at most `most` of them; the first part (from 0) sizes and empties the backpack.
  // Returns where the next part starts, data.items.size() once done (the change is raised then).
  std::size_t ApplySaveDataPart(const InventoryData& data, std::size_t from, std::size_t most);

 private:
  // Puts the item into the first slot holding nothing, or appends it below kMaxSlots; no notice.
  // False, with `item` untouched, when there is no place.
  bool Place(std::unique_ptr<ItemInstance>& item);
  // Place for the items SetItem has no slot for: callers never get here at the bound.
  void PlaceStray(std::unique_ptr<ItemInstance> item);
};

}  // namespace ash
