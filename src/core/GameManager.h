#pragma once

#include <string>
#include <vector>

#include "core/HotKeyButtonLocker.h"
#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

class PlayerCharacter;
class MapManager;
class ExplorationManager;
class PanelHierarchyController;  // the field of the same name follows the hub's naming

// The hub of the game scene: reaches the player, map, exploration and panels, runs the
// start-up sequence, saves, and counts hot-key locks. The game is saved (the save, then the
// exploration snapshot that belongs to it) when the app is paused or closed, when the game scene
// is left for another scene, and every SaveAndLoadManager::kAutosaveSeconds of play when
// something changed, so that a crash costs at most that much play. The autosave is written on the
// save writer's thread while play goes on; the other moments wait until the files are on disk.
// Layout settings: "hotKeyButtons": [object names of HotKeyButtonLocker buttons].
class GameManager : public Component {
  ASH_COMPONENT(GameManager)
 public:
  static inline GameManager* Instance = nullptr;
  static inline Signal<> OnGameLoaded;
  static constexpr int kTargetFrameRate = 120;

  PlayerCharacter* Player = nullptr;
  MapManager* Map = nullptr;
  ExplorationManager* Exploration = nullptr;
  ash::PanelHierarchyController* PanelHierarchyController = nullptr;
  std::vector<HotKeyButtonLocker*> hotKeyButtons;
  int hotKeyLockCount = 0;

  [[nodiscard]] bool isLocked() const { return hotKeyLockCount > 0; }

  void Configure(const LayoutNode& node);
  [[nodiscard]] int ExecutionOrder() const override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void SetHotKeyLockState(bool locked);

  // Writes the running game now (the save, then its snapshot); true once the save on disk holds
  // it.
  bool SaveNow() { return Save(false); }
  // Whether the start-up sequence has loaded the save (or found none): from then on what the
  // running game is given is not overwritten by the load.
  [[nodiscard]] bool IsGameLoaded() const { return loaded; }
  // The files on disk hold another game from now on (a restore or an import): this running game
  // is never saved again, so nothing writes it over the new one before the scene reloads.
  void StopSaving() { replaced = true; }
  [[nodiscard]] bool SavingStopped() const { return replaced; }

 private:
  // Hands the save and the snapshot that goes with it to the save writer (the snapshot is written
  // once the save is); the autosave (`onlyIfChanged`) does not wait for the disk.
  bool Save(bool onlyIfChanged);
  bool replaced = false;
  bool loaded = false;
  std::vector<std::string> hotKeyButtonNames;
  Signal<>::Token sceneLeavingToken = 0;
  float sinceAutosave = 0.0f;
};

}  // namespace ash
