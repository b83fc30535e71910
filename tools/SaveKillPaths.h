#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ash::savekill {

// The paths mode of the kill tool (see SaveKillPaths.cpp): `kills` kills on each named path
// (all when `names` is empty), a line of figures per path; 0 when nothing was lost, given twice
// or replaced by an older game.
int RunPaths(const std::string& binary, const std::vector<std::string>& names, int kills, unsigned seed,
             const std::filesystem::path& dir);

}  // namespace ash::savekill
