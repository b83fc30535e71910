#pragma once

#include "persistence/SaveRecords.h"

namespace ash {

class PlayerCharacter;

// The player's save record and back: name, the four numbers, kits, class and location.
class PlayerSaveMapping {
 public:
  // The class by its name; the location by its id, 1 when the player has none.
  static PlayerData GetSaveData(const PlayerCharacter& player);
  // The numbers are copied as they are (no clamping); the kits of the saved rarities are set; a
  // class name that is no class keeps the player's class; the location is looked up on the map
  // (none when it is not there; the map warns) and handed to the exploration manager. An absent
  // record changes nothing.
  static void ApplySaveData(PlayerCharacter& player, const PlayerData* data);
};

}  // namespace ash
