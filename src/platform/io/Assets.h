#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ash {

// Read-only authored data under the data root (the repo's data/ folder; the app sets the root).
// Asset paths are relative with '/' between folders; an absolute path, a ".." component, a
// backslash or a NUL byte is refused with an error in the log, as is any read before a root is set.
class Assets {
 public:
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& Root();

  // Finds the data root: first "<dir of the executable>/data" (from argv0, or /proc/self/exe when
  // argv0 is null or has no folder part), then "<dir of the executable>/../share/ashwalker" (an
  // installed game), then the compiled-in ASH_SOURCE_DATA_DIR. Returns the
  // first folder that exists, or an empty path (logged) when neither does.
  static std::filesystem::path FindDefaultRoot(const char* argv0);
  // The checkout's data folder compiled in (empty in the browser build); tests and tools use it.
  static std::filesystem::path SourceDataDir();

  static bool IsValidPath(std::string_view path);
  // True when the exact relative path names a file under the root; never logs, for optional assets.
  static bool Exists(std::string_view path);

  // A text resource by name: "Local" finds data/Local.csv (tries the exact name, then .csv, .txt,
  // .json). A missing resource is logged as an error and gives nullopt.
  static std::optional<std::string> ReadText(std::string_view name);
  // A JSON asset by path without extension: "Configs/AffixChanceConfig" ->
  // data/Configs/AffixChanceConfig.json (a path already ending in ".json" is taken as is).
  // Missing files and parse errors are logged as errors with the file name and give nullopt.
  static std::optional<nlohmann::json> LoadJson(std::string_view path);
  // Every .json asset in a folder (not recursive; "" is the root), sorted by file name, each with
  // its name without extension. Files that fail to parse are logged and left out.
  static std::vector<std::pair<std::string, nlohmann::json>> LoadFolder(std::string_view folder);
};

}  // namespace ash
