/*
 * Keeps, lists, restores and deletes copies of the save that lie beside it in the data folder,
 * with no index but the file names: the name alone gives a backup's time, number and kind. Scan
 * turns one folder listing into entries sorted newest first; KeepCurrent uses it to number and
 * rotate, List to fill the panel. Restore reads a backup whole, keeps the current save through
 * KeepCurrent, then writes over the current files. The pinned names are shared between threads
 * under their own mutex.
 */
#include "persistence/SaveBackups.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "persistence/ExplorationQuickSave.h"
#include "persistence/GameDataJson.h"
#include "persistence/SaveAndLoadManager.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"

namespace ash {

namespace {

constexpr std::string_view kCorruptPrefix = "save.corrupt-";
// The kinds a current name may carry. Unreadable is left out, so a file named with that word is
// not taken for a backup; kept-aside saves are known by their prefix instead.
constexpr BackupKind kNamedKinds[] = {BackupKind::Autosave, BackupKind::NewGame, BackupKind::Restore,
                                      BackupKind::Import};

// Pinned backups (SaveBackups::Pin): the frame thread pins, the writer thread rotates.
std::mutex pinMutex;
// A multiset, since one backup can be pinned twice at once: the panel's Restore holds a pin around
// SaveBackups::Restore, which takes its own. When the inner one goes, one of the two equal names
// is erased and the backup stays pinned.
std::multiset<std::string> pinned;

bool IsPinned(const std::string& saveFile) {
  std::lock_guard lock(pinMutex);
  return pinned.contains(saveFile);
}

// Reads exactly `count` decimal digits from `at`; false when the text is too short, the count is
// zero or another character is among them. The caller bounds the count so that the number fits,
// and ignores `out` after a failure.
bool Digits(std::string_view text, std::size_t at, std::size_t count, std::uint64_t& out) {
  if (at + count > text.size() || count == 0) return false;
  out = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  return true;
}

// "20261230-001501" at the front of `stamp` into a broken-down time.
bool ParseTime(std::string_view stamp, std::tm& tm) {
  if (stamp.size() < 15 || stamp[8] != '-') return false;
  std::uint64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!Digits(stamp, 0, 4, year) || !Digits(stamp, 4, 2, month) || !Digits(stamp, 6, 2, day) ||
      !Digits(stamp, 9, 2, hour) || !Digits(stamp, 11, 2, minute) || !Digits(stamp, 13, 2, second))
    return false;
  tm = {};
  // std::tm counts years from 1900 and months from 0, so 20261230 becomes tm_year 126, tm_mon 11,
  // tm_mday 30. Only digits were checked, not ranges: timegm and mktime carry a month 13 into the
  // next year.
  tm.tm_year = static_cast<int>(year) - 1900;
  tm.tm_mon = static_cast<int>(month) - 1;
  tm.tm_mday = static_cast<int>(day);
  tm.tm_hour = static_cast<int>(hour);
  tm.tm_min = static_cast<int>(minute);
  tm.tm_sec = static_cast<int>(second);
  return true;
}

struct Found {
  SaveBackupEntry entry;
  int attempt = 1;  // older names: the "-N" of a second backup in one second
};

// Today's names: "<prefix>20261230-001501Z-000012-autosave.json", UTC and a sequence number.
bool ParseName(std::string_view stamp, Found& found) {
  std::tm tm{};
  if (!ParseTime(stamp, tm) || stamp.size() < 17 || stamp[15] != 'Z' || stamp[16] != '-') return false;
  // In "20261230-001501Z-000012-autosave" the number starts at index 17 and the next dash is at
  // 23, so six digits are read, giving 12. More than 18 digits are refused, which keeps the value
  // within 64 bits; two dashes in a row give a count of 0, which Digits refuses.
  const std::size_t dash = stamp.find('-', 17);
  if (dash == std::string_view::npos || dash - 17 > 18) return false;
  if (!Digits(stamp, 17, dash - 17, found.entry.sequence)) return false;
  const std::string_view kind = stamp.substr(dash + 1);
  const auto* named = std::find_if(std::begin(kNamedKinds), std::end(kNamedKinds),
                                   [&](BackupKind k) { return SaveBackups::KindName(k) == kind; });
  if (named == std::end(kNamedKinds)) return false;
  found.entry.kind = *named;
  found.entry.when = timegm(&tm);
  return found.entry.when != static_cast<std::time_t>(-1);
}

// Names from before: "<prefix>20261230-001501[-N].json" in local time; rolling backups.
bool ParseOldName(std::string_view stamp, Found& found) {
  std::tm tm{};
  if (!ParseTime(stamp, tm)) return false;
  found.attempt = 1;
  if (stamp.size() > 15) {
    std::uint64_t attempt = 0;
    // At most four digits fit after the dash (indices 16 to 19), so the cast to int below cannot
    // overflow. "-2" gives attempt 2, and a bare dash is refused by Digits.
    if (stamp[15] != '-' || stamp.size() > 20 || !Digits(stamp, 16, stamp.size() - 16, attempt)) return false;
    found.attempt = static_cast<int>(attempt);
  }
  // A negative value tells mktime to work out itself whether daylight saving time applied at that
  // local time.
  tm.tm_isdst = -1;
  found.entry.when = std::mktime(&tm);
  found.entry.kind = BackupKind::Autosave;
  return found.entry.when != static_cast<std::time_t>(-1);
}

bool Parse(std::string_view name, std::string_view prefix, Found& found) {
  if (!name.starts_with(prefix) || !name.ends_with(".json")) return false;
  // The length cannot wrap below zero: both prefixes end in a dash, which ".json" does not
  // contain, so prefix and ending never overlap. "save.backup-.json" gives an empty stamp, which
  // both parsers refuse.
  const std::string_view stamp = name.substr(prefix.size(), name.size() - prefix.size() - 5);
  return ParseName(stamp, found) || ParseOldName(stamp, found);
}

// The names in the data folder, each with whether it is a regular file: one listing serves the
// whole rotation, which runs with every save.
using Names = std::map<std::string, bool>;

// The backups and kept-aside saves by name, newest first; `read` also reads each backup's save
// for its place and class (the list shows them; the rotation needs only the names). `names`, when
// given, receives every name in the folder.
std::vector<Found> Scan(bool read, Names* names = nullptr) {
  std::vector<Found> out;
  Names listed;
  DataStorage& storage = DataStorage::Instance();
  const auto& root = storage.Root();
  std::error_code error;
  if (root.empty()) return out;
  for (const auto& file : std::filesystem::directory_iterator(root, error)) {
    std::error_code kind;
    listed.emplace(file.path().filename().string(), file.is_regular_file(kind));
  }
  for (const auto& [name, regular] : listed) {
    Found found;
    const bool backup = Parse(name, SaveBackups::kSavePrefix, found);
    if (!backup) {
      if (!Parse(name, kCorruptPrefix, found)) continue;
      // Replaces the kind the parser took from the name. With number 0 a kept-aside save sorts
      // after the numbered backups and has no effect on the next number.
      found.entry.kind = BackupKind::Unreadable;
      found.entry.sequence = 0;
    }
    found.entry.saveFile = name;
    if (backup) {
      const std::string snapshot =
          std::string(SaveBackups::kSnapshotPrefix) + name.substr(SaveBackups::kSavePrefix.size());
      // Only a regular file counts as the snapshot; a folder of that name leaves snapshotFile
      // empty.
      if (const auto it = listed.find(snapshot); it != listed.end() && it->second) found.entry.snapshotFile = snapshot;
      if (read) {
        if (auto text = storage.ReadAll(name, SaveAndLoadManager::kMaxFileBytes)) {
          auto parsed = GameDataJson::Read(*text);
          if (parsed.outcome == GameDataJson::ReadResult::Outcome::Read && parsed.data && parsed.data->playerData) {
            found.entry.readable = true;
            found.entry.playerClassKey = parsed.data->playerData->playerClassKey;
            found.entry.locationId = parsed.data->playerData->currentLocationKey;
          }
        }
      }
    }
    out.push_back(std::move(found));
  }
  // By the number that only grows; the older names, which have none, by their time.
  std::sort(out.begin(), out.end(), [](const Found& a, const Found& b) {
    // Each later test only breaks a tie of the one before; the file name comes last and is unique
    // in the folder.
    if (a.entry.sequence != b.entry.sequence) return a.entry.sequence > b.entry.sequence;
    if (a.entry.when != b.entry.when) return a.entry.when > b.entry.when;
    if (a.attempt != b.attempt) return a.attempt > b.attempt;
    return a.entry.saveFile > b.entry.saveFile;
  });
  if (names) *names = std::move(listed);
  return out;
}

std::string UtcStamp(std::time_t when) {
  std::tm tm{};
  gmtime_r(&when, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

// Snapshot backups whose save backup is gone (left by older versions, or by a kill between the two
// deletions) go too: nothing lists or restores them.
void RemoveOrphanSnapshots(const Names& names) {
  DataStorage& storage = DataStorage::Instance();
  for (const auto& [name, regular] : names) {
    if (!name.starts_with(SaveBackups::kSnapshotPrefix) || !name.ends_with(".json")) continue;
    const std::string save = std::string(SaveBackups::kSavePrefix) + name.substr(SaveBackups::kSnapshotPrefix.size());
    // `names` was listed before the rotation, so a backup just rotated out still counts as
    // present: its snapshot is left to Remove, or to the caller who was handed the entry. The
    // snapshot just linked is not in the listing and cannot be taken for an orphan.
    if (!names.contains(save)) storage.Delete(name);
  }
}

void Remove(const SaveBackupEntry& entry) {
  DataStorage& storage = DataStorage::Instance();
  // The save first: a backup whose save is gone is no backup, and the list shows none.
  storage.Delete(entry.saveFile);
  if (!entry.snapshotFile.empty()) storage.Delete(entry.snapshotFile);
}

}  // namespace

std::string_view SaveBackups::KindName(BackupKind kind) {
  switch (kind) {
    case BackupKind::Autosave:
      return "autosave";
    case BackupKind::NewGame:
      return "newgame";
    case BackupKind::Restore:
      return "restore";
    case BackupKind::Import:
      return "import";
    case BackupKind::Unreadable:
      return "unreadable";
  }
  return "autosave";
}

std::string SaveBackups::Stamp(std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

SaveBackups::Pin::Pin(std::string file) : saveFile(std::move(file)) {
  std::lock_guard lock(pinMutex);
  pinned.insert(saveFile);
}

SaveBackups::Pin::~Pin() {
  std::lock_guard lock(pinMutex);
  if (auto it = pinned.find(saveFile); it != pinned.end()) pinned.erase(it);
}

std::optional<std::string> SaveBackups::KeepCurrent(std::time_t now, BackupKind kind,
                                                    std::vector<SaveBackupEntry>* dropped) {
  // A save kept under the word "unreadable" would not be parsed back from its name, and so would
  // vanish from both the list and the rotation.
  if (kind == BackupKind::Unreadable) kind = BackupKind::Autosave;
  DataStorage& storage = DataStorage::Instance();
  if (!storage.Exists(SaveAndLoadManager::kFileName)) return std::nullopt;
  DataStorage::Batch batch(storage);
  Names names;
  const std::vector<Found> before = Scan(false, &names);
  std::uint64_t sequence = 1;
  // One above the highest number found: with backups 9 and 12 the new one gets 13. Names without a
  // number count as 0, and an empty folder starts at 1.
  for (const Found& found : before) sequence = std::max(sequence, found.entry.sequence + 1);
  std::string suffix;
  // The test covers every name in the folder, leftover snapshots too, so a link never lands on a
  // name already listed; each retry takes the next number.
  do {
    suffix = UtcStamp(now) + "Z-" + std::to_string(sequence++) + "-" + std::string(KindName(kind)) + ".json";
  } while (names.contains(std::string(kSavePrefix) + suffix) || names.contains(std::string(kSnapshotPrefix) + suffix));
  const std::string saveName = std::string(kSavePrefix) + suffix;
  const std::string snapshotName = std::string(kSnapshotPrefix) + suffix;
  // The snapshot first: a backup counts once its save is there.
  const auto current = names.find(std::string(ExplorationQuickSave::kFileName));
  const bool snapshot = current != names.end() && current->second;
  // Failure here returns before the rotation, so the earlier backups are all still there.
  if (snapshot && !storage.Link(ExplorationQuickSave::kFileName, snapshotName)) return std::nullopt;
  if (!storage.Link(SaveAndLoadManager::kFileName, saveName)) {
    if (snapshot) storage.Delete(snapshotName);
    return std::nullopt;
  }
  // Rotation, by name alone: the rolling backups beyond kKeep, an earlier backup of a kept kind.
  int rolling = 1;  // the one just made
  // `before` is sorted newest first and lacks the new backup. Autosaves count from 1 for the new
  // one, so with kKeep at 5 the next four stay and the rest go. For the other kinds every earlier
  // backup of that kind goes. Pinned ones are skipped without being counted, so more than kKeep
  // can remain for a time.
  for (const Found& found : before) {
    if (found.entry.kind != kind || IsPinned(found.entry.saveFile)) continue;
    if (kind == BackupKind::Autosave && ++rolling <= kKeep) continue;
    if (dropped) {
      dropped->push_back(found.entry);
    } else {
      Remove(found.entry);
    }
  }
  RemoveOrphanSnapshots(names);
  if (!batch.Commit()) {
    // The backup may not last; the caller must not count on it.
    storage.Delete(saveName);
    if (snapshot) storage.Delete(snapshotName);
    return std::nullopt;
  }
  Log::Info("[SaveBackups] Kept " + saveName);
  return saveName;
}

void SaveBackups::Drop(const std::vector<SaveBackupEntry>& dropped) {
  for (const SaveBackupEntry& entry : dropped) Remove(entry);
}

std::vector<SaveBackupEntry> SaveBackups::List() {
  SaveAndLoadManager::FlushWrites();  // a save under way may be rotating the backups
  std::vector<SaveBackupEntry> out;
  for (auto& found : Scan(true)) out.push_back(std::move(found.entry));
  return out;
}

SaveBackups::RestoreResult SaveBackups::Restore(const SaveBackupEntry& entry, std::time_t now) {
  // Pinned before the flush, because a save still being written can rotate the backups. It also
  // covers KeepCurrent below: restoring a backup of kind Restore would otherwise rotate out that
  // very entry.
  const Pin pin(entry.saveFile);
  SaveAndLoadManager::FlushWrites();
  DataStorage& storage = DataStorage::Instance();
  if (!storage.Occupied(entry.saveFile)) return RestoreResult::Gone;
  if (!entry.readable) return RestoreResult::Unreadable;
  // The entry may come from an older listing, so the file is read and parsed again. Save and
  // snapshot are both in memory before anything is replaced, and an unreadable backup leaves the
  // current game as it was.
  auto save = storage.ReadAll(entry.saveFile, SaveAndLoadManager::kMaxFileBytes);
  if (!save) return RestoreResult::Unreadable;
  auto read = GameDataJson::Read(*save);
  if (read.outcome != GameDataJson::ReadResult::Outcome::Read) return RestoreResult::Unreadable;
  std::optional<std::string> snapshot;
  if (!entry.snapshotFile.empty()) {
    snapshot = storage.ReadAll(entry.snapshotFile, ExplorationQuickSave::kMaxFileBytes);
    if (!snapshot) return RestoreResult::Unreadable;
  }
  // With no current save there is nothing to keep, and the restore goes on. If there is one and
  // its backup fails, the restore stops before overwriting it.
  if (storage.Exists(SaveAndLoadManager::kFileName) && !KeepCurrent(now, BackupKind::Restore))
    return RestoreResult::NotBackedUp;
  DataStorage::Batch batch(storage);
  // The snapshot is settled before the save, so one that cannot be written ends the restore before
  // the current save is touched. A backup without a snapshot removes the current one, which
  // belongs to the game being replaced.
  if (snapshot) {
    if (!storage.WriteAll(ExplorationQuickSave::kFileName, *snapshot)) return RestoreResult::WriteFailed;
  } else {
    storage.Delete(ExplorationQuickSave::kFileName);
  }
  if (!storage.WriteAll(SaveAndLoadManager::kFileName, *save) || !batch.Commit()) return RestoreResult::WriteFailed;
  Log::Info("[SaveBackups] Restored " + entry.saveFile);
  return RestoreResult::Restored;
}

bool SaveBackups::Delete(const SaveBackupEntry& entry) {
  SaveAndLoadManager::FlushWrites();
  DataStorage& storage = DataStorage::Instance();
  // The caller's list may be out of date: a rotation finished by the flush can have removed this
  // backup.
  if (!storage.Occupied(entry.saveFile)) return false;
  Remove(entry);
  Log::Info("[SaveBackups] Deleted " + entry.saveFile);
  return true;
}

std::string_view SaveBackups::MessageKey(RestoreResult result) {
  switch (result) {
    case RestoreResult::Restored:
      return "_ui_backup_restored";
    case RestoreResult::Gone:
      return "_ui_backup_gone";
    case RestoreResult::Unreadable:
      return "_ui_backup_unreadable_now";
    case RestoreResult::NotBackedUp:
      return "_ui_backup_not_backed_up";
    case RestoreResult::WriteFailed:
      return "_ui_backup_write_failed";
  }
  return "_ui_backup_failed";
}

}  // namespace ash
