/*
 * Copies the player's fields into a plain record for a save and, on load, back onto the live
 * player. Class and location travel as keys, so loading has to look both up again, the location
 * through the map in GameContext.
 */
#include "persistence/PlayerSaveMapping.h"

#include <string>

#include "core/GameContext.h"
#include "player/PlayerCharacter.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"
#include "world/MapManager.h"

namespace ash {

PlayerData PlayerSaveMapping::GetSaveData(const PlayerCharacter& player) {
  PlayerData data;
  data.characterName = player.characterName;
  data.currentHealth = player.currentHealth;
  data.currentStamina = player.currentStamina;
  data.currentMoney = player.currentMoney;
  data.currentRadiation = player.currentRadiation;
  data.upgradeKits = player.upgradeKits.GetSaveData();
  data.playerClassKey = std::string(PlayerClassName(player.playerClass));
  // A player with no location is saved as 1, so the next load looks up place 1 instead of
  // restoring "none".
  data.currentLocationKey = player.currentLocation ? player.currentLocation->id : 1;
  return data;
}

void PlayerSaveMapping::ApplySaveData(PlayerCharacter& player, const PlayerData* data) {
  if (!data) return;
  player.characterName = data->characterName;
  player.currentHealth = data->currentHealth;
  player.currentStamina = data->currentStamina;
  player.currentMoney = data->currentMoney;
  player.currentRadiation = data->currentRadiation;
  player.upgradeKits.ApplySaveData(data->upgradeKits ? &*data->upgradeKits : nullptr);
  // The save manager keeps an unknown key and puts it back into later saves, which would otherwise
  // carry the current class.
  if (auto cls = ParsePlayerClass(data->playerClassKey)) player.playerClass = *cls;

  MapManager* map = GameContext::Take(&GameContext::Map, "PlayerSaveMapping");
  // With no map the old location is cleared, not kept, and the exploration manager is handed that
  // null too.
  player.currentLocation = map ? map->GetLocationById(data->currentLocationKey) : nullptr;
  if (auto* exploration = GameContext::Take(&GameContext::Exploration, "PlayerSaveMapping"))
    exploration->SetLocation(player.currentLocation);
}

}  // namespace ash
