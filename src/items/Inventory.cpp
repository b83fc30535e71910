#include "items/Inventory.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameContext.h"
#include "items/ItemDatabase.h"
#include "platform/Invariant.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/text/TextFormat.h"
#include "player/PlayerCharacter.h"

namespace ash {

void Inventory::Configure(const LayoutNode& node) {
  settings.baseSlotCount = layout::Int(node, "baseSlotCount", settings.baseSlotCount);
}

void Inventory::Start() {
  if (PlayerCharacter* player = GameContext::Take(&GameContext::Player, KindName(), Need::Optional)) {
    ownerCharacter = player;
  } else if (!ownerCharacter && gameObject) {
    // A scene without the hub (tools, small test worlds): the player this backpack hangs under.
    ownerCharacter = gameObject->GetComponentInParent<PlayerCharacter>();
  }
  EnsureSlotCount();
}

int Inventory::UpdateSlotCount() const {
  if (!ownerCharacter) return std::clamp(settings.baseSlotCount, 0, kMaxSlots);
  // A negative "Slot" total could ask for fewer than no slots; a huge one for more than a save
  // holds (summed wide: a float past the int range would not convert).
  const double slots = static_cast<double>(settings.baseSlotCount) + std::floor(ownerCharacter->TotalStats().Slot);
  if (!(slots > 0.0)) return 0;
  return slots >= kMaxSlots ? kMaxSlots : static_cast<int>(slots);
}

void Inventory::EnsureSlotCount() { EnsureSlotCount(UpdateSlotCount()); }

void Inventory::EnsureSlotCount(int capacity) {
  // The surplus only moves, so a list within the bound stays within it.
  capacity = std::clamp(capacity, 0, kMaxSlots);
  std::vector<std::unique_ptr<ItemInstance>> surplus;
  if (SlotCount() > capacity) {
    // Everything held past the capacity is kept, even an item without a definition: cutting the
    // list must never destroy what it holds.
    for (std::size_t i = static_cast<std::size_t>(capacity); i < items.size(); ++i) {
      if (items[i]) surplus.push_back(std::move(items[i]));
    }
    items.resize(static_cast<std::size_t>(capacity));
  }
  while (SlotCount() < capacity) items.emplace_back();
  // Each goes to the first slot holding nothing, as Place would put it; the search goes on from
  // the last one filled, since a long backpack (thousands past the capacity) would otherwise be
  // searched from the start for each.
  std::size_t hole = 0;
  for (auto& item : surplus) {
    while (hole < items.size() && items[hole]) ++hole;
    if (hole < items.size()) {
      items[hole] = std::move(item);
    } else {
      items.push_back(std::move(item));
    }
  }
  OnInventoryChanged.Raise();
}

int Inventory::FilledSlotCount() const {
  return static_cast<int>(
      std::count_if(items.begin(), items.end(), [](const auto& i) { return !IsEmptySlot(i.get()); }));
}

bool Inventory::HasFreeSlot() const { return FilledSlotCount() < UpdateSlotCount(); }

int Inventory::RoomLeft() const {
  const auto held = std::count_if(items.begin(), items.end(), [](const auto& i) { return i != nullptr; });
  return std::max(0, kMaxSlots - static_cast<int>(held));
}

ItemInstance* Inventory::GetItem(int index) const {
  if (index < 0 || index >= SlotCount()) return nullptr;
  return items[static_cast<std::size_t>(index)].get();
}

std::unique_ptr<ItemInstance> Inventory::TakeItem(int index) {
  if (index < 0 || index >= SlotCount() || !items[static_cast<std::size_t>(index)]) return nullptr;
  auto item = std::move(items[static_cast<std::size_t>(index)]);
  OnInventoryChanged.Raise();
  return item;
}

void Inventory::SetItem(int index, std::unique_ptr<ItemInstance> item) {
  if (index < 0 || index >= SlotCount()) {
    if (item) {
      Log::Warning(FormatIndexed(
          "[Inventory] SetItem: index {0} поза межами рюкзака ({1}); предмет додано в перший вільний слот.",
          {index, SlotCount()}));
      PlaceStray(std::move(item));
    }
    OnInventoryChanged.Raise();
    return;
  }
  auto& slot = items[static_cast<std::size_t>(index)];
  std::unique_ptr<ItemInstance> displaced = std::move(slot);
  slot = std::move(item);
  if (displaced) {
    // Overwriting would destroy the item that was there; it moves to a free slot instead.
    Log::Warning(FormatIndexed("[Inventory] SetItem: слот {0} був зайнятий; попередній предмет переміщено.", {index}));
    PlaceStray(std::move(displaced));
  }
  OnInventoryChanged.Raise();
}

bool Inventory::CanAcceptItem(int index, const ItemInstance* item) const {
  return index >= 0 && index < SlotCount() && item != nullptr;
}

bool Inventory::TryAddItem(std::unique_ptr<ItemInstance>& item) {
  if (!item) return false;
  if (!Place(item)) {
    Log::Warning(
        FormatIndexed("[Inventory] TryAddItem: рюкзак має {0} слотів, більше не вміщує; предмет {1} не додано.",
                      {kMaxSlots, item->baseData ? item->baseData->uniqueId : std::string("?")}));
    return false;
  }
  OnInventoryChanged.Raise();
  return true;
}

bool Inventory::Place(std::unique_ptr<ItemInstance>& item) {
  if (!item) return false;
  // Only a slot holding nothing receives the item. A slot holding an item without a definition
  // counts as empty for the capacity, but putting an item there would destroy that one.
  for (auto& slot : items) {
    if (!slot) {
      slot = std::move(item);
      return true;
    }
  }
  // Past the bound the save would be refused whole at the next start.
  if (SlotCount() >= kMaxSlots) return false;
  items.push_back(std::move(item));
  return true;
}

void Inventory::PlaceStray(std::unique_ptr<ItemInstance> item) {
  if (Place(item)) return;
  ASH_INVARIANT(!item, "SetItem is handed only items for a slot of the list that holds nothing");
  Log::Error("[Inventory] SetItem: рюкзак повний до межі; предмет " +
             (item && item->baseData ? item->baseData->uniqueId : std::string("?")) + " втрачено.");
}

std::unique_ptr<ItemInstance> Inventory::RemoveItem(const ItemInstance* item) {
  if (!item) return nullptr;
  for (auto& slot : items) {
    if (slot.get() == item) {
      auto owned = std::move(slot);
      OnInventoryChanged.Raise();
      return owned;
    }
  }
  return nullptr;
}

InventoryData Inventory::GetSaveData() const {
  InventoryData data;
  data.items.reserve(items.size());
  for (const auto& item : items)
    data.items.push_back(IsEmptySlot(item.get()) ? ItemInstanceData{} : item->ToSaveData());
  return data;
}

void Inventory::ApplySaveData(const InventoryData* data) {
  if (!data) return;
  (void)ApplySaveDataPart(*data, 0, data->items.size());  // the whole list as one part
}

std::size_t Inventory::ApplySaveDataPart(const InventoryData& data, std::size_t from, std::size_t most) {
  // Items past the capacity are kept; empty records past it carry nothing and are not.
  std::size_t used = data.items.size();
  while (used > 0 && data.items[used - 1].baseDataId.empty()) --used;
  if (from == 0) {
    const std::size_t length = std::max(static_cast<std::size_t>(UpdateSlotCount()), used);
    if (items.size() < length) items.resize(length);
    for (auto& slot : items) slot.reset();
  }
  const std::size_t end = std::min({used, items.size(), from + most});
  for (std::size_t i = from; i < end; ++i) {
    const ItemInstanceData& record = data.items[i];
    if (record.baseDataId.empty()) continue;
    const ItemBase* definition = ItemDatabase::GetById(record.baseDataId);
    if (!definition) {
      Log::Warning("Base item not found for ID: " + record.baseDataId);
      continue;
    }
    auto item = std::make_unique<ItemInstance>(definition);
    item->ApplySaveData(record);
    items[i] = std::move(item);
  }
  if (end < std::min(used, items.size())) return end;
  OnInventoryChanged.Raise();
  return data.items.size();
}

}  // namespace ash
