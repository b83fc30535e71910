#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Signal.h"
#include "platform/scene/Component.h"

namespace ash {

class PlayerCharacter;
class MapManager;
class ExplorationManager;
class PanelHierarchyController;
class HotKeyButtonLocker;

// What the game scene's hub hands to the behaviours below it: the player, the map, exploration
// and the panels, the hot-key lock and the moments of saving. The hub (game/GameManager) fills
// it in its creation step and is it; core knows the pieces only by name, so no game folder has
// to include the hub. Behaviours take a piece with `Take`, which names what is missing.
class GameContext {
 public:
  // The running hub's context; null where no hub runs (the title scene, small tests). Set with
  // `Install`, which starts the reports of missing pieces afresh.
  static inline GameContext* Current = nullptr;
  static void Install(GameContext* context);
  static inline Signal<> OnGameLoaded;

  PlayerCharacter* Player = nullptr;
  MapManager* Map = nullptr;
  ExplorationManager* Exploration = nullptr;
  ash::PanelHierarchyController* PanelHierarchyController = nullptr;
  std::vector<HotKeyButtonLocker*> hotKeyButtons;
  int hotKeyLockCount = 0;

  GameContext() = default;
  GameContext(const GameContext&) = default;
  GameContext& operator=(const GameContext&) = default;
  virtual ~GameContext() = default;

  [[nodiscard]] bool isLocked() const { return hotKeyLockCount > 0; }
  // Adds (true) or releases (false) one lock request; the buttons are locked while any is out.
  void SetHotKeyLockState(bool locked);

  // Writes the running game now; true once the save on disk holds it (or nothing in this scene
  // is ever saved: a bare context, a hub without a save manager). The hub does.
  virtual bool SaveNow() { return true; }
  // Hands the running game to the save writer and returns at once: false when nothing was handed
  // on (the class still to be chosen, saving off for the session). SavedSince tells when it is
  // on disk.
  virtual bool SaveInBackground() { return true; }
  // Whether every save handed on so far is written or has failed, what the writer reported
  // taken in (SavedSince then answers for good).
  [[nodiscard]] virtual bool SavesSettled() { return true; }
  // Whether the start-up sequence has loaded the save (or found none): from then on what the
  // running game is given is not written over by the load.
  [[nodiscard]] virtual bool IsGameLoaded() const { return true; }
  // How far the load is, 0 to 1 (the loading screen shows it).
  [[nodiscard]] virtual float LoadProgress() const { return 1.0f; }
  // Saves handed on so far, by number: a change made now is in every save handed on after this
  // count; SavedSince(count) says whether one of those is on disk.
  [[nodiscard]] virtual std::uint64_t SavesHandedOn() const { return 0; }
  [[nodiscard]] virtual bool SavedSince(std::uint64_t /*count*/) const { return true; }
  // What became of the saves handed on after `count` (SavesHandedOn before they were): true once
  // one is on disk, false once they are all settled and none made it, nothing while on their way.
  // With no context nothing is ever saved, so there is nothing to wait for.
  [[nodiscard]] static std::optional<bool> SaveLanded(std::uint64_t count);
  // The mark of the save on disk once every save handed on is written (empty with no save file);
  // none where nothing is saved.
  [[nodiscard]] virtual std::optional<std::string> SaveMarkOnDisk() { return std::nullopt; }
  // The files on disk hold another game from now on: this running game is never saved again.
  virtual void StopSaving() {}
  [[nodiscard]] virtual bool SavingStopped() const { return false; }

  // The running game's piece for `who` (a behaviour's kind name): the player, say, as
  // `GameContext::Take(&GameContext::Player, KindName())`. A required piece that is missing (no
  // hub runs, or the hub found none in the scene) is logged as an error naming `who` and the
  // piece, once for each pair while one context is installed, instead of a quiet null far from
  // the cause.
  template <typename T>
  static T* Take(T* GameContext::*piece, std::string_view who, Need need = Need::Required) {
    T* found = Current ? Current->*piece : nullptr;
    if (!found && need == Need::Required) ReportMissing(who, T::StaticKind);
    return found;
  }

 private:
  static void ReportMissing(std::string_view who, std::string_view piece);
};

}  // namespace ash
