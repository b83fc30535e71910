#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Signal.h"

namespace ash {

// Why a backup was made. Saves of the running game roll (the last kKeep stay); the game a New
// game, a restore or an import replaces is kept until the player deletes it or a later backup of
// the same kind takes its place.
enum class BackupKind { Autosave, NewGame, Restore, Import, Unreadable };

// One backup of the game, or a save that could not be read and was kept aside.
struct SaveBackupEntry {
  std::string saveFile;        // "save.backup-20261230-001501Z-000012-autosave.json", "save.corrupt-....json"
  std::string snapshotFile;    // its exploration snapshot; empty when there was none
  std::time_t when = 0;        // when it was made
  std::uint64_t sequence = 0;  // grows with every backup; 0 for names from before it
  BackupKind kind = BackupKind::Autosave;
  bool readable = false;  // false for kept-aside saves and damaged backups
  std::string playerClassKey;
  int locationId = 0;
};

// Backups beside the save in the data folder. A backup is the save and its exploration snapshot
// under one name; it is made by linking the files (a replaced save is renamed away, so the link
// keeps the old text), or by copying where links are not possible. Backups are named by the UTC
// time and a sequence number that only grows, and ordered by the number: a clock or time zone
// moved back can never make a new backup look old. Names of older versions (local time, no
// number) are still read; they count as the oldest rolling backups.
class SaveBackups {
 public:
  static constexpr int kKeep = 5;
  static constexpr std::string_view kSavePrefix = "save.backup-";
  static constexpr std::string_view kSnapshotPrefix = "exploration_state.backup-";
  // Raised on the frame thread when backups may have come or gone (a save was written, one was
  // deleted), so that a list on screen follows the files.
  static inline Signal<> OnChanged;

  // Keeps the current save (and snapshot) as a backup of `kind`, then rotates: the rolling
  // backups beyond kKeep, or the earlier backup of a kept kind, go with their snapshots; the one
  // just made and a pinned one never do. The backup's save name, or none when there is no save or
  // the backup failed (logged; nothing half-made stays). The save writer calls it on its own
  // thread inside its batch, so it does not flush; callers on the frame thread flush first
  // (SaveAndLoadManager::FlushWrites). With `dropped`, the backups the rotation lets go of are
  // handed to the caller instead of deleted, for their files to be reused; the caller deletes
  // them (Drop) in the same batch.
  static std::optional<std::string> KeepCurrent(std::time_t now = std::time(nullptr),
                                                BackupKind kind = BackupKind::Autosave,
                                                std::vector<SaveBackupEntry>* dropped = nullptr);
  // Deletes what is left of backups the rotation let go of, each save before its snapshot.
  static void Drop(const std::vector<SaveBackupEntry>& dropped);
  // Backups and kept-aside saves, newest first.
  static std::vector<SaveBackupEntry> List();
  // Why a restore did not happen, for the player.
  enum class RestoreResult { Restored, Gone, Unreadable, NotBackedUp, WriteFailed };
  // Keeps the current save as a Restore backup, then puts the entry's save and snapshot in place
  // (a backup without a snapshot removes the current one). The entry stays pinned throughout.
  // The game must not be running a game scene, whose next save would overwrite the restored one.
  static RestoreResult Restore(const SaveBackupEntry& entry, std::time_t now = std::time(nullptr));
  // Deletes a backup (or kept-aside save) with its snapshot; false when it was already gone.
  static bool Delete(const SaveBackupEntry& entry);
  // The localisation key of a restore's outcome.
  static std::string_view MessageKey(RestoreResult result);

  // While a Pin lives, no rotation removes that backup (a restore reads it after the running
  // game's last save, which rotates).
  class Pin {
   public:
    explicit Pin(std::string saveFile);
    ~Pin();
    Pin(const Pin&) = delete;
    Pin& operator=(const Pin&) = delete;

   private:
    std::string saveFile;
  };

  // "20261230-001501" for that local time (the export's file name).
  static std::string Stamp(std::time_t when);
  // The kind's word in backup names: "autosave", "newgame", "restore", "import".
  static std::string_view KindName(BackupKind kind);
};

}  // namespace ash
