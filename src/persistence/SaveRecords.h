#pragma once

#include <optional>
#include <string>

#include "items/ContainerData.h"
#include "items/ItemInstanceData.h"
#include "player/UpgradeKitStorage.h"
#include "world/MapData.h"

namespace ash {

// Save record of the player. The class is kept by its name ("Stalker"), the location by its id.
struct PlayerData {
  std::string characterName;
  float currentHealth = 0.0f;
  float currentStamina = 0.0f;
  float currentMoney = 0.0f;
  float currentRadiation = 0.0f;
  std::optional<UpgradeKitStorageData> upgradeKits;  // absent only in a hand-edited file
  std::string playerClassKey;
  int currentLocationKey = 0;
  friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

// The whole save file. A section is absent when its owner was missing at save time (it is then
// written as a record of defaults) or when a hand-edited file leaves it out (its owner then keeps
// the scene's values).
struct GameData {
  std::optional<PlayerData> playerData;
  std::optional<InventoryData> inventoryData;
  std::optional<EquipmentData> equipmentData;
  std::optional<MapData> mapData;
};

}  // namespace ash
