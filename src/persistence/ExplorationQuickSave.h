#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "world/ExplorationManagerState.h"

namespace ash {

// The exploration snapshot "exploration_state.json": where the player explores, the trip under
// way and the safe-step count (the text is ExplorationStateJson's). Written with the save when
// the app is left, read once after the save is loaded. Every operation catches its own errors and
// reports them as warnings; a snapshot that cannot be read is moved aside (so the next write
// cannot destroy it) and the player is told.
class ExplorationQuickSave {
 public:
  static constexpr std::string_view kFileName = "exploration_state.json";

  // The data folder joined with the file name. Looked up on each use: the folder is fixed for a
  // run of the game, but tests give every case a folder of its own.
  static std::filesystem::path FilePath();

  static void Save(const ExplorationManagerState& state);
  // `state` is none unless a record came out. A missing file is no snapshot (false, no warning).
  static bool TryLoad(std::optional<ExplorationManagerState>& state);
  static void Delete();
};

}  // namespace ash
