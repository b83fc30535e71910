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

// What the player is told when the game cannot start from its data (`what`: the damage found, or
// the log to read), in Ukrainian, Russian and English: the localisation table itself may be what
// is damaged, so the text is built in.
std::string InstallDamageMessage(const std::string& what);

// Whether that message is shown in a window as well as on stderr: only when the game would have
// opened one (not headless, not a script, and a display is there). Started from a desktop menu,
// stderr goes nowhere anyone reads.
bool TellsInAWindow(bool headless, bool scripted, bool displayAvailable);

}  // namespace ash
