#include "persistence/SaveBackups.h"

#include <algorithm>
#include <filesystem>

#include "persistence/ExplorationQuickSave.h"
#include "persistence/GameDataJson.h"
#include "persistence/SaveAndLoadManager.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"

namespace ash {

namespace {

constexpr std::string_view kCorruptPrefix = "save.corrupt-";

// "20261230-001501" (optionally "-N") between prefix and ".json": the time and the attempt.
bool ParseStamp(std::string_view name, std::string_view prefix, std::time_t& when, int& attempt) {
  if (!name.starts_with(prefix) || !name.ends_with(".json")) return false;
  std::string_view stamp = name.substr(prefix.size(), name.size() - prefix.size() - 5);
  if (stamp.size() < 15 || stamp[8] != '-') return false;
  std::tm tm{};
  auto digits = [&](size_t at, size_t count, int& out) {
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
      if (stamp[i] < '0' || stamp[i] > '9') return false;
      out = out * 10 + (stamp[i] - '0');
    }
    return true;
  };
  int year = 0, month = 0;
  if (!digits(0, 4, year) || !digits(4, 2, month) || !digits(6, 2, tm.tm_mday) || !digits(9, 2, tm.tm_hour) ||
      !digits(11, 2, tm.tm_min) || !digits(13, 2, tm.tm_sec))
    return false;
  attempt = 1;
  if (stamp.size() > 15) {
    if (stamp[15] != '-' || stamp.size() > 20) return false;
    if (!digits(16, stamp.size() - 16, attempt)) return false;
  }
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_isdst = -1;
  when = std::mktime(&tm);
  return when != static_cast<std::time_t>(-1);
}

struct Found {
  SaveBackupEntry entry;
  int attempt = 1;
};

std::vector<Found> Scan() {
  std::vector<Found> out;
  const auto& root = DataStorage::Instance().Root();
  std::error_code error;
  if (root.empty()) return out;
  for (const auto& file : std::filesystem::directory_iterator(root, error)) {
    const std::string name = file.path().filename().string();
    Found found;
    const bool backup = ParseStamp(name, SaveBackups::kSavePrefix, found.entry.when, found.attempt);
    if (!backup && !ParseStamp(name, kCorruptPrefix, found.entry.when, found.attempt)) continue;
    found.entry.saveFile = name;
    if (backup) {
      const std::string snapshot =
          std::string(SaveBackups::kSnapshotPrefix) + name.substr(SaveBackups::kSavePrefix.size());
      if (DataStorage::Instance().Exists(snapshot)) found.entry.snapshotFile = snapshot;
      if (auto text = DataStorage::Instance().ReadAll(name)) {
        auto read = GameDataJson::Read(*text);
        if (read.outcome == GameDataJson::ReadResult::Outcome::Read && read.data && read.data->playerData) {
          found.entry.readable = true;
          found.entry.playerClassKey = read.data->playerData->playerClassKey;
          found.entry.locationId = read.data->playerData->currentLocationKey;
        }
      }
    }
    out.push_back(std::move(found));
  }
  std::sort(out.begin(), out.end(), [](const Found& a, const Found& b) {
    if (a.entry.when != b.entry.when) return a.entry.when > b.entry.when;
    if (a.attempt != b.attempt) return a.attempt > b.attempt;
    return a.entry.saveFile > b.entry.saveFile;
  });
  return out;
}

}  // namespace

std::string SaveBackups::Stamp(std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

std::optional<std::string> SaveBackups::KeepCurrent(std::time_t now) {
  auto& storage = DataStorage::Instance();
  auto save = storage.ReadAll(SaveAndLoadManager::kFileName);
  if (!save) return std::nullopt;
  const auto snapshot = storage.ReadAll(ExplorationQuickSave::kFileName);
  std::string stamp = Stamp(now);
  for (int attempt = 2; storage.Exists(std::string(kSavePrefix) + stamp + ".json"); ++attempt)
    stamp = Stamp(now) + "-" + std::to_string(attempt);
  const std::string saveName = std::string(kSavePrefix) + stamp + ".json";
  const std::string snapshotName = std::string(kSnapshotPrefix) + stamp + ".json";
  // The snapshot first: a backup counts once its save is there.
  if (snapshot && !storage.WriteAll(snapshotName, *snapshot)) return std::nullopt;
  if (!storage.WriteAll(saveName, *save)) {
    storage.Delete(snapshotName);
    return std::nullopt;
  }
  Log::Info("[SaveBackups] Kept " + saveName);
  int kept = 0;
  for (const auto& found : Scan()) {
    if (!found.entry.saveFile.starts_with(kSavePrefix)) continue;
    if (++kept <= kKeep) continue;
    storage.Delete(found.entry.saveFile);
    if (!found.entry.snapshotFile.empty()) storage.Delete(found.entry.snapshotFile);
  }
  return saveName;
}

std::vector<SaveBackupEntry> SaveBackups::List() {
  SaveAndLoadManager::FlushWrites();  // a save under way may be rotating the backups
  std::vector<SaveBackupEntry> out;
  for (auto& found : Scan()) out.push_back(std::move(found.entry));
  return out;
}

bool SaveBackups::Restore(const SaveBackupEntry& entry, std::time_t now) {
  SaveAndLoadManager::FlushWrites();
  auto& storage = DataStorage::Instance();
  if (!entry.readable) return false;
  auto save = storage.ReadAll(entry.saveFile);
  if (!save) return false;
  auto read = GameDataJson::Read(*save);
  if (read.outcome != GameDataJson::ReadResult::Outcome::Read) return false;
  std::optional<std::string> snapshot;
  if (!entry.snapshotFile.empty()) {
    snapshot = storage.ReadAll(entry.snapshotFile);
    if (!snapshot) return false;
  }
  if (storage.Exists(SaveAndLoadManager::kFileName) && !KeepCurrent(now)) return false;
  if (snapshot) {
    if (!storage.WriteAll(ExplorationQuickSave::kFileName, *snapshot)) return false;
  } else {
    storage.Delete(ExplorationQuickSave::kFileName);
  }
  if (!storage.WriteAll(SaveAndLoadManager::kFileName, *save)) return false;
  Log::Info("[SaveBackups] Restored " + entry.saveFile);
  return true;
}

}  // namespace ash
