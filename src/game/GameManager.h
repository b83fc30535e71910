#pragma once

#include <string>
#include <vector>

#include "core/GameContext.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

// The hub of the game scene: finds the player, map, exploration and panels and hands them out as
// the scene's GameContext (the folders below reach them through core, never through the hub), runs the
// start-up sequence, saves, and counts hot-key locks. The game is saved (the save, then the
// exploration snapshot that belongs to it) when the app is paused or closed, when the game scene
// is left for another scene, and every SaveAndLoadManager::kAutosaveSeconds of play when
// something changed, so that a crash costs at most that much play. The autosave is written on the
// save writer's thread while play goes on; the other moments wait until the files are on disk.
// Layout settings: "hotKeyButtons": [object names of HotKeyButtonLocker buttons].
class GameManager : public Component, public GameContext {
  ASH_COMPONENT(GameManager)
 public:
  static inline GameManager* Instance = nullptr;
  static constexpr int kTargetFrameRate = 120;
  // A long backpack is put back this many items a frame (a few ms of a frame), so that loading
  // it never stalls the loading screen; smaller saves load in the scene's first frame.
  static constexpr std::size_t kLoadItemsPerFrame = 1000;

  void Configure(const LayoutNode& node);
  [[nodiscard]] int ExecutionOrder() const override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Writes the running game now (the save, then its snapshot) and waits for the disk.
  bool SaveNow() override;
  bool SaveInBackground() override;
  [[nodiscard]] bool SavesSettled() override;
  [[nodiscard]] bool IsGameLoaded() const override { return loaded; }
  [[nodiscard]] float LoadProgress() const override;
  [[nodiscard]] std::uint64_t SavesHandedOn() const override;
  [[nodiscard]] bool SavedSince(std::uint64_t count) const override;
  [[nodiscard]] std::optional<std::string> SaveMarkOnDisk() override;
  // The files on disk hold another game from now on (a restore or an import): this running game
  // is never saved again, so nothing writes it over the new one before the scene reloads.
  void StopSaving() override { replaced = true; }
  [[nodiscard]] bool SavingStopped() const override { return replaced; }

 private:
  // Hands the save and the snapshot that goes with it to the save writer (the snapshot is written
  // once the save is); the autosave (`onlyIfChanged`) does not wait for the disk.
  bool Save(bool onlyIfChanged);
  bool Save(bool onlyIfChanged, bool wait);
  void ContinueLoading();
  bool replaced = false;
  bool loaded = false;
  std::vector<std::string> hotKeyButtonNames;
  Connection sceneLeaving;
  float sinceAutosave = 0.0f;
};

}  // namespace ash
