#include "persistence/SaveWriter.h"

#include <exception>
#include <system_error>
#include <utility>

#include "persistence/ExplorationQuickSave.h"
#include "persistence/SaveAndLoadManager.h"
#include "persistence/SaveBackups.h"
#include "platform/io/DataStorage.h"

namespace ash {

SaveWriteOutcome SaveWriter::Run(SaveWrite& write) {
  SaveWriteOutcome outcome;
  outcome.hadSave = write.save.has_value();
  outcome.saveMark = write.saveMark;
  LogDeferral deferral;
  bool saveDone = !write.save;
  try {
    DataStorage& storage = DataStorage::Instance();
    // One commit: the backup's links, the rotation, the save and its snapshot share one sync of
    // the folder; if that fails, both files get their old content back.
    DataStorage::Batch batch(storage);
    if (write.save) {
      // The save it replaces (with its snapshot, not yet rewritten) joins the rotating backups.
      if (const auto previous = storage.ReadAll(SaveAndLoadManager::kFileName); previous && *previous != *write.save)
        SaveBackups::KeepCurrent();
      // Atomic: on any failure the previous file stays whole (the storage logs the cause).
      outcome.saveOk = storage.WriteAll(SaveAndLoadManager::kFileName, *write.save);
    }
    // A snapshot beside a save that failed would belong to a save that is not there. The save's
    // rename comes first, and a snapshot that outlives a lost save is told apart by its mark.
    if (write.snapshot) outcome.snapshotOk = outcome.saveOk && ExplorationQuickSave::WriteText(*write.snapshot);
    if (!batch.Commit()) {
      if (write.save) outcome.saveOk = false;
      if (write.snapshot) outcome.snapshotOk = false;
    }
    saveDone = true;
  } catch (const std::exception& e) {
    Log::Error("[SaveWriter] Failed to save game: " + std::string(e.what()));
    if (!saveDone) outcome.saveOk = false;
    outcome.snapshotOk = !write.snapshot;
  }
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
  // A save still waiting its turn is replaced; what the new one leaves out (an unchanged save)
  // is taken from it, so nothing it carried is lost. A new save never keeps the old snapshot,
  // which carries the old save's mark.
  if (waiting && !write.save) {
    write.save = std::move(waiting->save);
    write.saveMark = std::move(waiting->saveMark);
    if (!write.snapshot) write.snapshot = std::move(waiting->snapshot);
  }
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
