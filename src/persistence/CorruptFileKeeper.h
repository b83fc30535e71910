#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace ash {

// Keeps a file of the data folder that the game could not read, so that the next save cannot
// overwrite what may still be the player's only copy of their progress.
class CorruptFileKeeper {
 public:
  // Renames the file within the data folder to its "aside" name for the current local time. The
  // new name, or none when the file could not be moved (the storage logs why).
  static std::optional<std::string> MoveAside(std::string_view name);
  // "save.json" at 2026-12-30 00:15:01 -> "save.corrupt-20261230-001501.json"; a later attempt
  // (the name is taken) adds "-2", "-3", ... before the extension.
  static std::string AsideName(std::string_view name, std::time_t when, int attempt = 1);
};

}  // namespace ash
