/*
 * Holds the shared parts of the hub's context: the counted hot-key lock, the log of missing pieces
 * and the question of whether a save reached the disk.
 */
#include "core/GameContext.h"

#include <set>
#include <string>
#include <utility>

#include "core/HotKeyButtonLocker.h"
#include "platform/io/Log.h"

namespace ash {

// Locks are counted, not switched: after two locks and one release the count is 1 and the buttons
// stay locked. A release at 0 changes nothing.
void GameContext::SetHotKeyLockState(bool locked) {
  if (locked) {
    ++hotKeyLockCount;
  } else if (hotKeyLockCount > 0) {
    --hotKeyLockCount;
  }
  for (auto* button : hotKeyButtons) {
    if (button) button->SetLocked(hotKeyLockCount > 0);
  }
}

namespace {

// Once for each pair: a behaviour that asks on every frame would otherwise bury the log.
std::set<std::pair<std::string, std::string>>& Told() {
  static std::set<std::pair<std::string, std::string>> told;
  return told;
}

}  // namespace

void GameContext::Install(GameContext* context) {
  Current = context;
  Told().clear();
}

void GameContext::ReportMissing(std::string_view who, std::string_view piece) {
  // emplace reports false for a pair already in the set, which ends repeated reports here.
  if (!Told().emplace(std::string(who), std::string(piece)).second) return;
  Log::Error("[GameContext] " + std::string(who) + ": немає " + std::string(piece) +
             (Current ? " (гра його не знайшла в сцені)" : " (гра не запущена: немає GameManager)"));
}

std::optional<bool> GameContext::SaveLanded(std::uint64_t count) {
  GameContext* game = Current;
  if (!game || game->SavedSince(count)) return true;
  if (!game->SavesSettled()) return std::nullopt;
  // Asked a second time because a save may have been reported as written since the first check.
  return game->SavedSince(count);
}

}  // namespace ash
