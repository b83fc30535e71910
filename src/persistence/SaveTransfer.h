#pragma once

#include <ctime>
#include <filesystem>
#include <string>

namespace ash {

// Moves a whole game in and out of the data folder as one exported file (SaveExportFile).
class SaveTransfer {
 public:
  struct Outcome {
    bool ok = false;
    std::string messageKey;  // what to tell the player
    std::filesystem::path path;
    std::string error;  // for the log
  };
  // $XDG_DOCUMENTS_DIR, else XDG_DOCUMENTS_DIR of ~/.config/user-dirs.dirs, else ~/Documents.
  static std::filesystem::path DocumentsFolder();
  // Writes "ashwalker-YYYYMMDD-HHMMSS.ashsave" (atomically) to the documents folder.
  static Outcome Export(std::time_t now = std::time(nullptr));
  // Checks the file fully and changes nothing: ok when Import would take it.
  static Outcome Check(const std::filesystem::path& file);
  // Checks the file fully; only then keeps the current game as a backup and puts the imported
  // save and snapshot in place. A wrong or damaged file changes nothing. During a game, go through
  // ReplaceRunningGame (SaveBackupsUI), which keeps the running game from saving over the import.
  static Outcome Import(const std::filesystem::path& file, std::time_t now = std::time(nullptr));
};

}  // namespace ash
