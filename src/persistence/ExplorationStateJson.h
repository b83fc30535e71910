#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/ExplorationManagerState.h"

namespace ash {

// The text of "exploration_state.json": the UTF-8 byte-order mark, then the record as one line of
// JSON, keys in field order, the mode as its integer, and last "saveMark": which save the snapshot
// was written with (SaveAndLoadManager::SaveMark; empty in snapshots from before the mark).
class ExplorationStateJson {
 public:
  // Exploring, a passing state of a step, is written as Idle.
  static std::string Write(const ExplorationManagerState& state, std::string_view saveMark = {});

  struct ReadResult {
    std::optional<ExplorationManagerState> state;
    std::string saveMark;
    std::string error;               // why nothing came out
    std::vector<std::string> notes;  // numbers brought into range
  };
  // Accepts the text with or without the byte-order mark, in any JSON layout; missing keys read
  // as 0. Never throws.
  static ReadResult Read(std::string_view text);
};

}  // namespace ash
