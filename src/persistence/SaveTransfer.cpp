/*
 * Export packs the stored save, and the exploration snapshot if there is one, into a single
 * stamped file in the documents folder. Check and Import share one reading step, so both refuse
 * the same files for the same reasons. Import then lets pending writes finish, backs up the
 * current game and replaces snapshot and save in one batch.
 */
#include "persistence/SaveTransfer.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "persistence/ExplorationQuickSave.h"
#include "persistence/SaveAndLoadManager.h"
#include "persistence/SaveBackups.h"
#include "persistence/SaveExportFile.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"

namespace ash {

namespace fs = std::filesystem;

namespace {

// The value of XDG_DOCUMENTS_DIR="$HOME/..." in user-dirs.dirs, or empty.
fs::path FromUserDirs(const fs::path& home) {
  // A missing file just ends the loop at once and gives the empty path.
  std::ifstream file(home / ".config" / "user-dirs.dirs");
  std::string line;
  while (std::getline(file, line)) {
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    // The key itself ends in a quote, so the size test keeps a line that is only the key from
    // having its opening quote taken for the closing one.
    if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // "$HOME/Papers" skips 6 characters and gives home / "Papers". With the slash kept, "/Papers"
    // would be an absolute path, and joining it would discard `home`.
    if (value.starts_with("$HOME")) return home / fs::path(value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5));
    if (value.starts_with("/")) return value;
  }
  return {};
}

}  // namespace

fs::path SaveTransfer::DocumentsFolder() {
  // Only an absolute value counts; an empty or relative one falls through to the next source.
  if (const char* dir = std::getenv("XDG_DOCUMENTS_DIR"); dir && *dir == '/') return dir;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return fs::current_path();
  if (fs::path fromFile = FromUserDirs(home); !fromFile.empty()) return fromFile;
  return fs::path(home) / "Documents";
}

SaveTransfer::Outcome SaveTransfer::Export(std::time_t now) {
  Outcome outcome;
  SaveAndLoadManager::FlushWrites();  // the files as the last save left them
  auto& storage = DataStorage::Instance();
  const auto save = storage.ReadAll(SaveAndLoadManager::kFileName);
  if (!save) {
    outcome.messageKey = "_export_no_save";
    return outcome;
  }
  const auto snapshot = storage.ReadAll(ExplorationQuickSave::kFileName);
  const auto text = SaveExportFile::Write(*save, snapshot ? std::optional<std::string_view>(*snapshot) : std::nullopt);
  const fs::path folder = DocumentsFolder();
  outcome.path = folder / ("ashwalker-" + SaveBackups::Stamp(now) + std::string(SaveExportFile::kExtension));
  // The error is not looked at here: a folder that could not be made shows up as a failed write
  // below.
  std::error_code error;
  fs::create_directories(folder, error);
  if (!text || !AtomicWriteFile(outcome.path, *text)) {
    outcome.messageKey = "_export_failed";
    outcome.error = text ? "cannot write " + outcome.path.string() : "the save is not JSON";
    Log::Error("[SaveTransfer] Export failed: " + outcome.error);
    return outcome;
  }
  Log::Info("[SaveTransfer] Exported to " + outcome.path.string());
  outcome.ok = true;
  outcome.messageKey = "_export_done";
  return outcome;
}

namespace {

SaveTransfer::Outcome& Refuse(SaveTransfer::Outcome& outcome, std::string key, std::string why) {
  // Import gets here with `ok` already set by the file check, so it has to be cleared.
  outcome.ok = false;
  outcome.messageKey = std::move(key);
  outcome.error = std::move(why);
  Log::Error("[SaveTransfer] Import of " + outcome.path.string() + " refused: " + outcome.error);
  return outcome;
}

// Reads and checks an exported file; `outcome` says why when it is refused.
std::optional<SaveExportFile::ReadResult> ReadChecked(const fs::path& file, SaveTransfer::Outcome& outcome) {
  outcome.path = file;
  std::error_code error;
  // On failure the size is a huge meaningless number, so `error` is tested before the size is
  // used.
  const auto size = fs::file_size(file, error);
  if (error || !fs::is_regular_file(file, error)) {
    Refuse(outcome, "_import_unreadable", "not a readable file");
    return std::nullopt;
  }
  // Tested before reading, so an oversized file is never loaded into memory.
  if (size > SaveExportFile::kMaxBytes) {
    Refuse(outcome, "_import_too_large", "too large");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    Refuse(outcome, "_import_unreadable", "read error");
    return std::nullopt;
  }
  auto read = SaveExportFile::Read(text.str());
  if (!read.ok) {
    Refuse(outcome, "_import_refused", read.error);
    return std::nullopt;
  }
  outcome.ok = true;
  return read;
}

}  // namespace

SaveTransfer::Outcome SaveTransfer::Check(const fs::path& file) {
  Outcome outcome;
  ReadChecked(file, outcome);
  return outcome;
}

SaveTransfer::Outcome SaveTransfer::Import(const fs::path& file, std::time_t now) {
  Outcome outcome;
  const auto read = ReadChecked(file, outcome);
  if (!read) return outcome;
  SaveAndLoadManager::FlushWrites();
  auto& storage = DataStorage::Instance();
  // With no save in place there is nothing to back up and the import goes on; a failed backup
  // stops it before either file is touched.
  if (storage.Exists(SaveAndLoadManager::kFileName) && !SaveBackups::KeepCurrent(now, BackupKind::Import))
    return Refuse(outcome, "_import_not_backed_up", "the current game could not be backed up");
  DataStorage::Batch batch(storage);
  // A file without a snapshot deletes the present one, which belongs to the game being replaced;
  // the comma makes that branch true whatever Delete returns. A failed snapshot write skips both
  // the save and the commit.
  const bool written = (read->snapshot ? storage.WriteAll(ExplorationQuickSave::kFileName, *read->snapshot)
                                       : (storage.Delete(ExplorationQuickSave::kFileName), true)) &&
                       storage.WriteAll(SaveAndLoadManager::kFileName, read->save) && batch.Commit();
  if (!written) return Refuse(outcome, "_import_write_failed", "the data folder could not be written");
  Log::Info("[SaveTransfer] Imported " + file.string());
  outcome.messageKey = "_import_done";
  return outcome;
}

}  // namespace ash
