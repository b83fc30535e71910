#include "persistence/SaveWriter.h"

#include <ctime>
#include <exception>
#include <system_error>
#include <utility>

#include "persistence/ExplorationQuickSave.h"
#include "persistence/GameDataJson.h"
#include "persistence/SaveAndLoadManager.h"
#include "persistence/SaveBackups.h"
#include "platform/io/DataStorage.h"

namespace ash {

bool SaveWriter::KnownFileUnchanged() const {
  const auto now = DataStorage::Instance().Identity(SaveAndLoadManager::kFileName);
  return now[1] != 0 && now == known.identity;
}

bool SaveWriter::DiskHolds(const std::string& text) const {
  if (!known.text.empty() && KnownFileUnchanged()) return known.text == text;
  const auto previous = DataStorage::Instance().ReadAll(SaveAndLoadManager::kFileName);
  return previous && *previous == text;
}

void SaveWriter::KnowLoaded(std::string text, std::string mark) {
  Flush();
  known.text = std::move(text);
  known.mark = std::move(mark);
  known.durable = false;
  known.identity = DataStorage::Instance().Identity(SaveAndLoadManager::kFileName);
  knownSnapshot = {};
}

SaveWriteOutcome SaveWriter::Run(SaveWrite& write) {
  SaveWriteOutcome outcome;
  LogDeferral deferral;
  bool saveDone = false;
  try {
    DataStorage& storage = DataStorage::Instance();
    std::string text = GameDataJson::Write(write.data, &textCache);
    // An autosave whose text is the one last written or read writes nothing; any other save is
    // not written again only when the disk holds that text from this writer's own synced write.
    const bool same = !known.text.empty() && known.text == text;
    const bool unchanged = same && (write.onlyIfChanged || (known.durable && KnownFileUnchanged()));
    // One commit: the backup's links, the rotation, the save and its snapshot share one sync of
    // the folder; if that fails, both files get their old content back.
    DataStorage::Batch batch(storage);
    // The save it replaces (with its snapshot, not yet rewritten) joins the rotating backups. The
    // files of the backup the rotation lets go of become the new save and snapshot: the disk
    // writes over their blocks rather than freeing them and allocating others.
    std::vector<SaveBackupEntry> dropped;
    if (!unchanged && !DiskHolds(text)) SaveBackups::KeepCurrent(std::time(nullptr), BackupKind::Autosave, &dropped);
    const SaveBackupEntry reused = dropped.empty() ? SaveBackupEntry{} : dropped.front();
    // The save's content goes to the disk first; the mark and the snapshot are made while it does.
    std::optional<DataStorage::StagedWrite> save;
    if (!unchanged) save = storage.Stage(SaveAndLoadManager::kFileName, text, reused.saveFile);
    outcome.saveMark = same ? known.mark : SaveAndLoadManager::ContentMark(text);
    std::optional<std::string> snapshotText;
    if (write.exploration)
      snapshotText = ExplorationQuickSave::Prepare(*write.exploration, outcome.saveMark, write.onlyIfChanged);
    // A snapshot's text carries its save's mark: only beside an unchanged save can it be the one
    // on disk.
    const bool snapshotOnDisk = snapshotText && !knownSnapshot.text.empty() && *snapshotText == knownSnapshot.text &&
                                knownSnapshot.identity[1] != 0 &&
                                storage.Identity(ExplorationQuickSave::kFileName) == knownSnapshot.identity;
    std::optional<DataStorage::StagedWrite> snapshot;
    if (snapshotText && !snapshotOnDisk && (unchanged || save))
      snapshot = ExplorationQuickSave::StageText(*snapshotText, reused.snapshotFile);
    SaveBackups::Drop(dropped);  // what was not taken
    // Both contents are on the disk before either takes its name: one wait for the two.
    if (save) save->Sync();
    if (snapshot) snapshot->Sync();
    if (!unchanged) {
      // Atomic: on any failure the previous file stays whole (the storage logs the cause).
      outcome.saveOk = save && save->Finish();
      outcome.saveWritten = outcome.saveOk;
    }
    // A snapshot beside a save that failed would belong to a save that is not there (a staged one
    // is dropped unfinished). The save's rename comes first, and a snapshot that outlives a lost
    // save is told apart by its mark.
    if (snapshotText)
      outcome.snapshotOk =
          outcome.saveOk && (snapshotOnDisk || (snapshot && ExplorationQuickSave::FinishText(*snapshot)));
    if (!batch.Commit()) {
      if (!unchanged) outcome.saveOk = false;
      if (snapshotText) outcome.snapshotOk = false;
    }
    if (snapshot && outcome.snapshotOk) {
      knownSnapshot = {*snapshotText, storage.Identity(ExplorationQuickSave::kFileName)};
    } else if (!outcome.snapshotOk) {
      knownSnapshot = {};
    }
    saveDone = true;
    if (outcome.saveWritten && outcome.saveOk) {
      known.text = std::move(text);
      known.mark = outcome.saveMark;
      known.durable = true;
      known.identity = DataStorage::Instance().Identity(SaveAndLoadManager::kFileName);
    } else if (!outcome.saveOk) {
      known = {};  // not on disk: the next save writes it again
    }
    outcome.saveWritten = outcome.saveWritten && outcome.saveOk;
  } catch (const std::exception& e) {
    Log::Error("[SaveAndLoadManager] Failed to save game: " + std::string(e.what()));
    if (!saveDone) {
      outcome.saveOk = false;
      known = {};
    }
    outcome.snapshotOk = !write.exploration;
    knownSnapshot = {};
  }
  if (!outcome.snapshotOk) ExplorationQuickSave::ForgetWritten();
  outcome.log = deferral.Take();
  return outcome;
}

#ifdef ASH_WEB

SaveWriter::~SaveWriter() {
  for (const SaveWriteOutcome& outcome : outcomes) Log::Replay(outcome.log);
}

std::uint64_t SaveWriter::Submit(SaveWrite write) {
  SaveWriteOutcome outcome = Run(write);
  outcome.serial = ++submitted;
  outcomes.push_back(std::move(outcome));
  return submitted;
}

void SaveWriter::Flush() {}

bool SaveWriter::Busy() const { return false; }

std::vector<SaveWriteOutcome> SaveWriter::TakeOutcomes() { return std::exchange(outcomes, {}); }

#else

SaveWriter::~SaveWriter() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_one();
  if (thread.joinable()) thread.join();
  // Nobody is left to apply them, but what the last writes logged still belongs in the log.
  for (const SaveWriteOutcome& outcome : outcomes) Log::Replay(outcome.log);
}

std::uint64_t SaveWriter::Submit(SaveWrite write) {
  std::unique_lock lock(mutex);
  const std::uint64_t serial = ++submitted;
  // A save still waiting its turn is replaced by the newer record; one that had to be written
  // even if unchanged keeps that. A new save never keeps the old exploration state, which is older
  // than its record.
  if (waiting) write.onlyIfChanged = write.onlyIfChanged && waiting->onlyIfChanged;
  waiting = std::move(write);
  waitingSerial = serial;
  if (!thread.joinable()) {
    try {
      thread = std::thread([this] { Loop(); });
    } catch (const std::system_error& e) {
      // No thread to be had: this save is written here and now, as the browser build does.
      SaveWrite now = std::move(*waiting);
      waiting.reset();
      lock.unlock();
      SaveWriteOutcome outcome = Run(now);
      outcome.log.insert(outcome.log.begin(),
                         {LogLevel::Warning, "[SaveWriter] No writer thread: " + std::string(e.what())});
      lock.lock();
      outcome.serial = serial;
      outcomes.push_back(std::move(outcome));
      done = serial;
      return serial;
    }
  }
  wake.notify_one();
  return serial;
}

void SaveWriter::Loop() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return waiting.has_value() || stopping; });
    if (!waiting) return;  // stopping, with nothing left to write
    SaveWrite write = std::move(*waiting);
    waiting.reset();
    const std::uint64_t serial = waitingSerial;
    lock.unlock();
    SaveWriteOutcome outcome = Run(write);
    outcome.serial = serial;
    lock.lock();
    outcomes.push_back(std::move(outcome));
    done = serial;
    finished.notify_all();
  }
}

void SaveWriter::Flush() {
  std::unique_lock lock(mutex);
  finished.wait(lock, [this] { return done == submitted; });
}

bool SaveWriter::Busy() const {
  std::lock_guard lock(mutex);
  return done != submitted;
}

std::vector<SaveWriteOutcome> SaveWriter::TakeOutcomes() {
  std::lock_guard lock(mutex);
  return std::exchange(outcomes, {});
}

#endif

}  // namespace ash
