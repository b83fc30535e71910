#pragma once

#include <cstddef>
#include <vector>

#include "items/ItemInstanceData.h"

namespace ash {

// Save record of the backpack: one item record per slot, in slot order. An empty slot is a
// default record (empty baseDataId), so positions survive a save and load.
struct InventoryData {
  // The longest backpack a save may hold: the backpack never grows past it, and a file whose
  // list is longer is refused at load. Far above anything played (a few dozen slots plus what
  // waits past the capacity), and still a save the game writes and reads quickly.
  static constexpr std::size_t kMaxSlots = 20000;
  std::vector<ItemInstanceData> items;
  friend bool operator==(const InventoryData&, const InventoryData&) = default;
};

// Save record of the equipment: one item record per position, in EquipmentSlotType order (15 when
// the game writes it); an empty position is a default record.
struct EquipmentData {
  std::vector<ItemInstanceData> slots;
  friend bool operator==(const EquipmentData&, const EquipmentData&) = default;
};

}  // namespace ash
