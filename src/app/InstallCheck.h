#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ash {

// Checks the game's own data before anything uses it: every JSON file (content, layouts, settings)
// must parse and hold something, every content folder must have files, and the localisation
// table must have texts in each language. A damaged install would otherwise load as a world with
// items or places missing, and the next save would drop the player's records of them.
//
// The first problem found, as "<path under the data folder>: <what is wrong>", or none.
std::optional<std::string> FindInstallDamage(const std::filesystem::path& dataRoot);

}  // namespace ash
