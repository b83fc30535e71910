#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ash::savekill {

// One start of the game: its arguments after the binary, the time zone, and the documents
// folder an export writes to (the user's own when empty).
struct Run {
  std::vector<std::string> args;
  std::string zone = "UTC";
  std::filesystem::path documents;
};
// Runs the game with its output silenced; SIGKILL after `killAfterMs` (never when negative).
// Returns the wall time in ms; `exitStatus` gets waitpid's status.
long RunGame(const std::string& binary, const Run& run, int killAfterMs, int* exitStatus = nullptr);
// A whole file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// The paths mode of the kill tool (see SaveKillPaths.cpp): `kills` kills on each named path
// (all when `names` is empty), a line of figures per path; 0 when nothing was lost, given twice
// or replaced by an older game.
int RunPaths(const std::string& binary, const std::vector<std::string>& names, int kills, unsigned seed,
             const std::filesystem::path& dir);

}  // namespace ash::savekill
