#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

// One backup of the game, or a save that could not be read and was kept aside.
struct SaveBackupEntry {
  std::string saveFile;      // "save.backup-20261230-001501.json", "save.corrupt-....json"
  std::string snapshotFile;  // its exploration snapshot; empty when there was none
  std::time_t when = 0;      // from the name, local time
  bool readable = false;     // false for kept-aside saves and damaged backups
  std::string playerClassKey;
  int locationId = 0;
};

// The last few saves, kept beside the save in the data folder. A backup is the save and its
// exploration snapshot copied under one time stamp, each written atomically; the oldest go once
// there are more than kKeep.
class SaveBackups {
 public:
  static constexpr int kKeep = 5;
  static constexpr std::string_view kSavePrefix = "save.backup-";
  static constexpr std::string_view kSnapshotPrefix = "exploration_state.backup-";

  // Copies the current save (and snapshot) into a new backup. The backup's save name, or none
  // when there is no save or a write failed (logged; nothing half-written stays). The save
  // writer calls it on its own thread, so it does not flush; callers on the frame thread flush
  // first (SaveAndLoadManager::FlushWrites).
  static std::optional<std::string> KeepCurrent(std::time_t now = std::time(nullptr));
  // Backups and kept-aside saves, newest first.
  static std::vector<SaveBackupEntry> List();
  // Keeps the current save as a backup, then puts the entry's save and snapshot in place (a
  // backup without a snapshot removes the current one). Refuses unreadable entries. The game
  // must not be running a game scene, whose next save would overwrite the restored one.
  static bool Restore(const SaveBackupEntry& entry, std::time_t now = std::time(nullptr));
  // "20261230-001501" for that local time.
  static std::string Stamp(std::time_t when);
};

}  // namespace ash
