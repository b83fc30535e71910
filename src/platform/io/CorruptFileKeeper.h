#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ash {

// Keeps a file the game could not read, so that the next write cannot overwrite what may still be
// the player's only copy of their progress or settings. Whatever stands under the name is moved,
// a folder or a pipe as well as a damaged file.
class CorruptFileKeeper {
 public:
  // Renames the file within the data folder to its "aside" name for the current local time. The
  // new name, or none when the file could not be moved (the storage logs why).
  static std::optional<std::string> MoveAside(std::string_view name);
  // The same for a file anywhere, kept in its own folder: the new path, or none (logged).
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file);
  // "save.json" at 2026-12-30 00:15:01 -> "save.corrupt-20261230-001501.json"; a later attempt
  // (the name is taken) adds "-2", "-3", ... before the extension.
  static std::string AsideName(std::string_view name, std::time_t when, int attempt = 1);
};

}  // namespace ash
