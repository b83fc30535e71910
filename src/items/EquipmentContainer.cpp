/*
 * Owns the worn items, one pointer per equipment position, and moves them between those positions
 * and the backpack. Equip and Unequip check their conditions first, then move the pointers, then
 * call OnChanged, and only afterwards place the item that came off, because the new totals may
 * have resized the backpack. OnChanged refreshes the player's bonuses, then the backpack's size,
 * then tells the listeners. An item left without a place goes through Keep, which tries the
 * backpack and then a free position of a fitting type. Saving and loading match records to
 * positions by index.
 */
#include "items/EquipmentContainer.h"

#include <cstdint>

#include <string>

#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "platform/Invariant.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/text/TextFormat.h"
#include "player/PlayerCharacter.h"

namespace ash {

namespace {

std::string_view BoolText(bool value) { return value ? "true" : "false"; }

}  // namespace

EquipmentContainer::EquipmentContainer() { PadSlots(); }

// Tops the list up with empty positions and never shrinks it, so the repeated calls from Awake and
// ApplySaveData leave worn items alone.
void EquipmentContainer::PadSlots() {
  while (SlotCount() < EquipmentSlotIndexMap::SlotCount) slots.emplace_back();
}

void EquipmentContainer::Awake() {
  PadSlots();
  if (!ASH_INVARIANT(gameObject, "the scene wakes a component on its object")) return;
  // A player or backpack that is already set is kept; the search only fills a gap.
  if (!player) player = gameObject->GetComponentInParent<PlayerCharacter>();
  // The backpack hangs under the same player; a container without a player looks only below
  // itself.
  if (!inventory) inventory = (player ? player->gameObject : gameObject)->GetComponentInChildren<Inventory>(true);
}

// --- slots --------------------------------------------------------------------------------------

ItemInstance* EquipmentContainer::GetItem(int index) const {
  return InRange(index) ? slots[static_cast<std::size_t>(index)].get() : nullptr;
}

// Ownership passes to the caller. A bad index or an empty position gives null and does not run the
// change chain.
std::unique_ptr<ItemInstance> EquipmentContainer::TakeItem(int index) {
  if (!InRange(index) || !slots[static_cast<std::size_t>(index)]) return nullptr;
  auto item = std::move(slots[static_cast<std::size_t>(index)]);
  // The item is already out of its position here, so the new totals no longer include it.
  OnChanged();
  return item;
}

// Takes ownership whatever happens and makes no type test, so callers check with CanAcceptItem
// first where the type matters. A null item empties the position, and what was worn there still
// goes to Keep.
void EquipmentContainer::SetItem(int index, std::unique_ptr<ItemInstance> item) {
  if (!InRange(index)) {
    if (item) {
      Log::Warning(FormatIndexed("[EquipmentContainer] SetItem: index {0} поза межами; предмет відправлено до рюкзака.",
                                 {index}));
      Keep(std::move(item));
    }
    // Keep may have filled another position, so the chain runs on this path too.
    OnChanged();
    return;
  }
  auto& slot = slots[static_cast<std::size_t>(index)];
  std::unique_ptr<ItemInstance> displaced = std::move(slot);
  // The new item goes in before Keep is called, so Keep sees this position as taken and cannot put
  // the old item back into it.
  slot = std::move(item);
  if (displaced) {
    // Overwriting would destroy what was worn there.
    Log::Warning(FormatIndexed(
        "[EquipmentContainer] SetItem: слот {0} був зайнятий; попередній предмет відправлено до рюкзака.", {index}));
    Keep(std::move(displaced));
  }
  OnChanged();
}

void EquipmentContainer::Keep(std::unique_ptr<ItemInstance> item) {
  if (!item) return;
  // A backpack at its bound refuses; another free position that fits may still take it.
  if (inventory && inventory->TryAddItem(item)) return;
  // The type comes from the definition, so an item without one cannot be matched to a position and
  // skips the search.
  if (item->baseData) {
    for (int i = 0; i < SlotCount(); ++i) {
      auto& slot = slots[static_cast<std::size_t>(i)];
      if (!slot &&
          EquipmentSlotUtils::IsCompatible(item->baseData->itemType, EquipmentSlotIndexMap::GetSlotTypeByIndex(i))) {
        slot = std::move(item);
        return;
      }
    }
  }
  // Only a scene without a backpack, or a caller putting onto a worn item with the backpack at
  // its bound, gets here; the game's callers put only into free positions.
  Log::Error("[EquipmentContainer] Немає рюкзака і вільного слота: предмет " +
             (item->baseData ? item->baseData->uniqueId : std::string("?")) + " втрачено.");
}

// Judges the item's type against the position and does not look at whether the position is taken.
// Equip relies on that to allow a swap onto a worn item.
bool EquipmentContainer::CanAcceptItem(int index, const ItemInstance* item) const {
  if (!item) {
    Log::Warning(FormatIndexed("[EquipmentContainer] CanAcceptItem: index={0} → Відмовлено (item == null)", {index}));
    return false;
  }
  if (!item->baseData) {
    Log::Warning(FormatIndexed("[EquipmentContainer] CanAcceptItem: index={0}, item без baseData → {1}",
                               {index, BoolText(false)}));
    return false;
  }
  if (!InRange(index)) {
    Log::Warning(FormatIndexed("[EquipmentContainer] CanAcceptItem: index={0} поза межами ({1} слотів) → {2}",
                               {index, SlotCount(), BoolText(false)}));
    return false;
  }
  const EquipmentSlotType slotType = EquipmentSlotIndexMap::GetSlotTypeByIndex(index);
  const bool compatible = EquipmentSlotUtils::IsCompatible(item->baseData->itemType, slotType);
  Log::Info(FormatIndexed(
      "[EquipmentContainer] CanAcceptItem: index={0}, slotType={1}, itemType={2}, compatible={3}",
      {index, EquipmentSlotTypeName(slotType), ItemTypeName(item->baseData->itemType), BoolText(compatible)}));
  return compatible;
}

// Uses the first free position that fits, in index order. The pointer is moved from only on
// success; after false the caller still owns the item.
bool EquipmentContainer::TryAddItem(std::unique_ptr<ItemInstance>& item) {
  if (!item) return false;
  for (int i = 0; i < SlotCount(); ++i) {
    // A position holding an item without a definition is not free here.
    if (slots[static_cast<std::size_t>(i)]) continue;
    if (!CanAcceptItem(i, item.get())) continue;
    slots[static_cast<std::size_t>(i)] = std::move(item);
    OnChanged();
    return true;
  }
  return false;
}

void EquipmentContainer::OnChanged() {
  // Totals first: the backpack sizes itself from the new "Slot" total.
  if (player) player->RecalculateBonusesFromEquipment();
  if (inventory) inventory->EnsureSlotCount();
  OnEquipmentChanged.Raise();
  AfterEquipmentChanged.Raise();
}

// --- equipping ----------------------------------------------------------------------------------

bool EquipmentContainer::Equip(Inventory& from, int fromIndex, int slotIndex) {
  ItemInstance* incoming = from.GetItem(fromIndex);
  if (!incoming) {
    Log::Warning(FormatIndexed("[EquipmentContainer] Equip: у слоті рюкзака {0} немає предмета.", {fromIndex}));
    return false;
  }
  if (!CanAcceptItem(slotIndex, incoming)) return false;
  // A worn item turns this into a swap, so the backpack slot being vacated must accept it. Both
  // refusals come before anything has moved.
  const ItemInstance* worn = GetItem(slotIndex);
  if (worn && !from.CanAcceptItem(fromIndex, worn)) {
    Log::Warning("[EquipmentContainer] Equip: обмін заблоковано, рюкзак не приймає знятий предмет.");
    return false;
  }

  // From here until it is placed below, the old item is held by takenOff alone, so a return in
  // between would destroy it.
  std::unique_ptr<ItemInstance> takenOff = std::move(slots[static_cast<std::size_t>(slotIndex)]);
  slots[static_cast<std::size_t>(slotIndex)] = from.TakeItem(fromIndex);
  // The chain may resize the backpack before the old item goes back, so its slot is looked at
  // afterwards.
  OnChanged();
  if (takenOff) {
    // If the item came from slot 30 and the backpack now has 24 slots, the first test fails and
    // PutBack looks for room elsewhere.
    if (fromIndex < from.SlotCount() && !from.GetItem(fromIndex)) {
      from.SetItem(fromIndex, std::move(takenOff));
    } else {
      PutBack(from, std::move(takenOff));
    }
  }
  return true;
}

// Chooses the position itself: the first free one that fits, otherwise the first occupied one,
// which becomes a swap. If positions 4 and 5 fit and only 4 is taken, the item goes to 5; if both
// are taken, it replaces the one in 4.
bool EquipmentContainer::Equip(int backpackIndex) {
  if (!inventory) {
    Log::Warning("[EquipmentContainer] Equip: рюкзак не знайдено.");
    return false;
  }
  const ItemInstance* item = inventory->GetItem(backpackIndex);
  // The loop below reads the item's definition without a test of its own and depends on this
  // check.
  if (IsEmptySlot(item)) {
    Log::Warning(FormatIndexed("[EquipmentContainer] Equip: у слоті рюкзака {0} немає предмета.", {backpackIndex}));
    return false;
  }
  int target = -1;
  int occupied = -1;
  for (int i = 0; i < SlotCount(); ++i) {
    if (!EquipmentSlotUtils::IsCompatible(item->baseData->itemType, EquipmentSlotIndexMap::GetSlotTypeByIndex(i)))
      continue;
    if (!slots[static_cast<std::size_t>(i)]) {
      target = i;
      break;
    }
    if (occupied < 0) occupied = i;
  }
  if (target < 0) target = occupied;
  if (target < 0) {
    Log::Warning("[EquipmentContainer] Equip: немає слота для типу " +
                 std::string(ItemTypeName(item->baseData->itemType)));
    return false;
  }
  return Equip(*inventory, backpackIndex, target);
}

bool EquipmentContainer::Unequip(int slotIndex, Inventory& to, int toIndex) {
  const ItemInstance* leaving = GetItem(slotIndex);
  if (!leaving) {
    Log::Warning(FormatIndexed("[EquipmentContainer] Unequip: слот {0} порожній.", {slotIndex}));
    return false;
  }
  if (!to.CanAcceptItem(toIndex, leaving)) {
    Log::Warning(FormatIndexed("[EquipmentContainer] Unequip: рюкзак не приймає предмет у слот {0}.", {toIndex}));
    return false;
  }
  // An item in the target slot makes this a swap, so it must fit the position being vacated; an
  // empty slot needs no such test.
  const ItemInstance* waiting = to.GetItem(toIndex);
  if (waiting && !CanAcceptItem(slotIndex, waiting)) {
    Log::Warning("[EquipmentContainer] Unequip: обмін заблоковано, предмет зі слота рюкзака сюди не підходить.");
    return false;
  }

  std::unique_ptr<ItemInstance> takenOff = std::move(slots[static_cast<std::size_t>(slotIndex)]);
  // Without a waiting item the position simply stays empty after the move above.
  if (waiting) slots[static_cast<std::size_t>(slotIndex)] = to.TakeItem(toIndex);
  // Taking off a backpack or a vest can shrink the backpack; the item is placed afterwards.
  OnChanged();
  if (toIndex < to.SlotCount() && !to.GetItem(toIndex)) {
    to.SetItem(toIndex, std::move(takenOff));
  } else {
    PutBack(to, std::move(takenOff));
  }
  return true;
}

bool EquipmentContainer::Unequip(int slotIndex) {
  if (!inventory) {
    Log::Warning("[EquipmentContainer] Unequip: рюкзак не знайдено.");
    return false;
  }
  if (!GetItem(slotIndex)) {
    Log::Warning(FormatIndexed("[EquipmentContainer] Unequip: слот {0} порожній.", {slotIndex}));
    return false;
  }
  // Checked before anything moves: a refused take-off leaves the item worn.
  if (inventory->RoomLeft() == 0) {
    Log::Warning(FormatIndexed("[EquipmentContainer] Unequip: рюкзак повний до межі ({0}); слот {1} не знято.",
                               {Inventory::kMaxSlots, slotIndex}));
    return false;
  }
  // The item leaves its position before OnChanged, so the backpack is sized without its bonus, and
  // it is put away once that size is settled.
  std::unique_ptr<ItemInstance> takenOff = std::move(slots[static_cast<std::size_t>(slotIndex)]);
  OnChanged();
  PutBack(*inventory, std::move(takenOff));
  return true;
}

void EquipmentContainer::PutBack(Inventory& to, std::unique_ptr<ItemInstance> item) {
  // A swap hands the backpack no more items than it gave, and a take-off asks for room first, so
  // the backpack never refuses here; were it to, the item goes back on rather than being lost.
  if (to.TryAddItem(item)) return;
  ASH_INVARIANT(!item, "a swap or a checked take-off always finds room in the backpack");
  Keep(std::move(item));
}

// --- queries ------------------------------------------------------------------------------------

std::vector<ItemInstance*> EquipmentContainer::GetEquippedItems() const {
  std::vector<ItemInstance*> out;
  for (const auto& slot : slots) {
    if (slot) out.push_back(slot.get());
  }
  return out;
}

// Two worn items of the same type give the one at the lower index. The container keeps ownership
// of what it returns.
ItemInstance* EquipmentContainer::GetEquippedItemOfType(ItemType type) const {
  for (const auto& slot : slots) {
    if (slot && slot->baseData && slot->baseData->itemType == type) return slot.get();
  }
  return nullptr;
}

std::vector<ItemInstance*> EquipmentContainer::GetDurableEquippedItems() {
  std::vector<ItemInstance*> out;
  for (const auto& slot : slots) {
    if (slot && slot->HasDurability()) out.push_back(slot.get());
  }
  return out;
}

// Compares addresses, not contents: a separate item with equal values does not count as worn.
bool EquipmentContainer::HasEquipped(const ItemInstance* item) const {
  if (!item) return false;
  for (const auto& slot : slots) {
    if (slot.get() == item) return true;
  }
  return false;
}

// Empty positions count as level 0. With 15 positions and three items of level 10, the result is
// 30 / 15 = 2, not 10.
float EquipmentContainer::GetAverageEquippedItemLevel() const {
  if (slots.empty()) return 0.0f;
  // Summed wide: levels near the int limit must not wrap into a negative average.
  std::int64_t sum = 0;
  for (const auto& slot : slots) {
    if (slot) sum += slot->itemLvl;
  }
  return static_cast<float>(static_cast<double>(sum) / static_cast<double>(SlotCount()));
}

// --- save mapping -------------------------------------------------------------------------------

EquipmentData EquipmentContainer::GetSaveData() const {
  EquipmentData data;
  data.slots.reserve(slots.size());
  // An empty position still gets a record, because dropping it would shift each later item to
  // another position on load.
  for (const auto& slot : slots)
    data.slots.push_back(IsEmptySlot(slot.get()) ? ItemInstanceData{} : slot->ToSaveData());
  return data;
}

// Null data changes nothing. Surplus records are ignored, and positions past the end of a short
// list keep their items: with 15 positions and 12 records, 12 to 14 stay as they were.
void EquipmentContainer::ApplySaveData(const EquipmentData* data) {
  if (!data) return;
  PadSlots();
  // No compatibility test: a record goes back to the position it was saved from.
  for (std::size_t i = 0; i < slots.size() && i < data->slots.size(); ++i) {
    const ItemInstanceData& record = data->slots[i];
    // Cleared before the record is examined, so an empty record or an unknown id leaves the
    // position empty instead of keeping the old item.
    slots[i].reset();
    if (record.baseDataId.empty()) continue;
    const ItemBase* definition = ItemDatabase::GetById(record.baseDataId);
    if (!definition) {
      Log::Warning(FormatIndexed("[Equipment] Base item not found for ID: {0}. Slot {1} залишено порожнім.",
                                 {record.baseDataId, static_cast<int>(i)}));
      continue;
    }
    auto item = std::make_unique<ItemInstance>(definition);
    item->ApplySaveData(record);
    // Written straight into the position; SetItem would send displaced items to the backpack and
    // run the chain for every record.
    slots[i] = std::move(item);
  }
  // Runs once after the loop, so the totals are worked out from the complete set.
  OnChanged();
}

}  // namespace ash
