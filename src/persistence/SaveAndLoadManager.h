#pragma once

#include <string>
#include <string_view>

#include "persistence/SaveRecords.h"
#include "platform/scene/Component.h"

namespace ash {

// Writes and reads "save.json": the player, the backpack, the equipment and the map. The game
// manager loads it once at start-up and saves when the app is paused or closed; while no save
// manager is in the scene, nothing is saved or loaded. The first manager survives scene changes;
// later ones destroy themselves.
//
// Beyond the file format, three guards keep progress from being lost:
// - every write replaces the file atomically (a failed write leaves the old file whole);
// - a file that cannot be read is moved aside under a time-stamped name before anything can
//   overwrite it, and the player is told;
// - numbers out of range and absurdly long lists are brought into bounds while reading, so a
//   damaged file cannot take the game down.
class SaveAndLoadManager : public Component {
  ASH_COMPONENT(SaveAndLoadManager)
 public:
  static constexpr std::string_view kFileName = "save.json";
  // What one item may add to the backpack's size ("Slot"), from its own roll and from each of its
  // affixes: the shipped items add a few slots at most, so this only stops a damaged file from
  // asking for millions of slots.
  static constexpr int kMaxSlotBonus = 100;

  static inline SaveAndLoadManager* Instance = nullptr;
  std::string savePath;  // the full path, for the log and tools; reads and writes go by name

  void Awake() override;
  void OnDestroy() override;

  // Neither throws; failures are logged and play goes on.
  void SaveGame();
  void LoadGame();
  void DeleteSave();

  // Whether this run loaded a save (the file was read; its sections were applied as far as they
  // went). A game without one is a new game.
  [[nodiscard]] bool IsSaveLoaded() const { return saveLoaded; }
  // Whether this run found an unreadable save and moved it aside (the player has been told).
  [[nodiscard]] bool KeptUnreadableSave() const { return keptUnreadableSave; }

  // The record of the running game: what SaveGame writes. Sections whose owner is missing are
  // absent.
  [[nodiscard]] static GameData GatherGameData();
  // Puts a record into the running game in the fixed order: player, equipment, backpack, map.
  static void ApplyGameData(const GameData& data);
  // Brings each item's share of the backpack size into +-kMaxSlotBonus, with a note in the log.
  static void BoundSlotBonuses(GameData& data);

 private:
  void KeepUnreadableFile();
  [[nodiscard]] static bool ClassStillToBeChosen();

  bool saveLoaded = false;
  bool keptUnreadableSave = false;
};

}  // namespace ash
