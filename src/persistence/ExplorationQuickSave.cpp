/*
 * Turns the exploration state into a file in the data folder and back. On the way out, Prepare
 * makes the text and StageText and FinishText put it on disk; Save runs the whole chain at once.
 * On the way in, TryLoad reads, parses and bounds the record, and TryLoadForLoadedSave adds the
 * check that it belongs to the loaded save. The two paths share no memory, but writers share
 * lastWritten under its mutex, and whoever fails to write a prepared text must call ForgetWritten.
 */
#include "persistence/ExplorationQuickSave.h"

#include <exception>
#include <mutex>
#include <system_error>
#include <vector>

#include "core/GameNotifier.h"
#include "core/Localization.h"
#include "persistence/ExplorationStateJson.h"
#include "persistence/SaveAndLoadManager.h"
#include "persistence/SaveRanges.h"
#include "platform/io/CorruptFileKeeper.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"

namespace ash {

namespace {

// The snapshot could not be read: keep it aside and tell the player, unless they have just been
// told that the save itself was unreadable (one banner shows at a time, and that one matters more).
void KeepUnreadableSnapshot() {
  const std::optional<std::string> aside = CorruptFileKeeper::MoveAside(ExplorationQuickSave::kFileName);
  // If the move fails, the player gets no message, since nothing was kept; only the log tells of
  // it.
  if (!aside) {
    Log::Warning("[ExplorationQuickSave] Не вдалося відкласти нечитабельний знімок дослідження " +
                 ExplorationQuickSave::FilePath().string() + "; наступне збереження його замінить.");
    return;
  }
  Log::Warning("[ExplorationQuickSave] Нечитабельний знімок дослідження відкладено: " +
               (DataStorage::Instance().Root() / *aside).string());
  const SaveAndLoadManager* saves = SaveAndLoadManager::Instance;
  if (!saves || !saves->KeptUnreadableSave())
    GameNotifier::ShowMessage(LocalText::Of("_exploration_state_unreadable_kept"));
}

}  // namespace

std::filesystem::path ExplorationQuickSave::FilePath() {
  const std::filesystem::path& root = DataStorage::Instance().Root();
  // With no data folder this is the bare file name. Within this class the path only goes into log
  // messages: reads and writes pass kFileName to the storage.
  return root.empty() ? std::filesystem::path(std::string(kFileName)) : root / std::string(kFileName);
}

namespace {
// This run's last snapshot text handed on to be written, for the autosave's "only if changed":
// the save writer's thread and the frame thread both prepare snapshots.
std::mutex lastWrittenMutex;
std::string lastWritten;
}  // namespace

// None means either "unchanged" or "could not be made"; only the second leaves a warning. The mark
// is part of the compared text, so the same state under a new save mark counts as changed and is
// handed on again.
std::optional<std::string> ExplorationQuickSave::Prepare(const ExplorationManagerState& state,
                                                         const std::string& saveMark, bool onlyIfChanged) {
  try {
    std::string text = ExplorationStateJson::Write(state, saveMark);
    const std::lock_guard lock(lastWrittenMutex);
    if (onlyIfChanged && text == lastWritten) return std::nullopt;
    // Remembered before it is written, and also when onlyIfChanged is false. That is why a failed
    // write has to be followed by ForgetWritten: otherwise the next unchanged state would be
    // skipped although the disk does not hold it.
    lastWritten = text;
    return text;
  } catch (const std::exception& e) {
    Log::Warning("[ExplorationQuickSave] Save failed: " + std::string(e.what()));
    return std::nullopt;
  }
}

void ExplorationQuickSave::ForgetWritten() {
  const std::lock_guard lock(lastWrittenMutex);
  // A written text starts with the byte-order mark, so it cannot equal the cleared string and the
  // next Prepare hands it on.
  lastWritten.clear();
}

std::optional<DataStorage::StagedWrite> ExplorationQuickSave::StageText(std::string_view text,
                                                                        std::string_view recycle) {
  DataStorage& storage = DataStorage::Instance();
  if (storage.Root().empty()) {
    Log::Warning("[ExplorationQuickSave] Save failed: no data folder");
    return std::nullopt;
  }
  std::error_code error;
  std::filesystem::create_directories(storage.Root(), error);
  // The error code is tested rather than the return value, because create_directories also returns
  // false when the folder already exists.
  if (error) {
    Log::Warning("[ExplorationQuickSave] Save failed: " + error.message());
    return std::nullopt;
  }
  // Atomic: a failed write leaves the previous snapshot whole (the storage logs the cause).
  auto staged = storage.Stage(kFileName, text, recycle);
  if (!staged) Log::Warning("[ExplorationQuickSave] Save failed: could not write " + FilePath().string());
  return staged;
}

bool ExplorationQuickSave::FinishText(DataStorage::StagedWrite& staged) {
  if (staged.Finish()) return true;
  Log::Warning("[ExplorationQuickSave] Save failed: could not write " + FilePath().string());
  return false;
}

bool ExplorationQuickSave::WriteText(std::string_view text) {
  auto staged = StageText(text);
  // When staging failed, its warning is already logged and FinishText is not reached.
  return staged && FinishText(*staged);
}

void ExplorationQuickSave::Save(const ExplorationManagerState& state, bool onlyIfChanged) {
  try {
    SaveAndLoadManager* saves = SaveAndLoadManager::Instance;
    if (saves) saves->Flush();  // the writer must not be writing the same file
    // Without a manager the mark is empty; Write then leaves the key out, and TryLoadForLoadedSave
    // accepts such a snapshot beside any loaded save.
    const auto text = Prepare(state, saves ? saves->SaveMark() : std::string(), onlyIfChanged);
    if (text && !WriteText(*text)) ForgetWritten();
  } catch (const std::exception& e) {
    Log::Warning("[ExplorationQuickSave] Save failed: " + std::string(e.what()));
  }
}

// The caller's state is emptied first and filled only after parsing and bounding, so a failed load
// cannot leave an older record in it. The caller's saveMark is left untouched on failure.
bool ExplorationQuickSave::TryLoad(std::optional<ExplorationManagerState>& state, std::string* saveMark) {
  state.reset();
  try {
    DataStorage& storage = DataStorage::Instance();
    if (storage.Root().empty() || !storage.Occupied(kFileName)) return false;
    const std::optional<std::string> text = storage.ReadAll(kFileName, kMaxFileBytes);
    if (!text) {
      Log::Warning("[ExplorationQuickSave] Load failed: could not read " + FilePath().string());
      KeepUnreadableSnapshot();
      return false;
    }
    ExplorationStateJson::ReadResult parsed = ExplorationStateJson::Read(*text);
    // Logged before the success check, so the notes of a record that is then refused are reported
    // too.
    for (const std::string& note : parsed.notes) Log::Warning("[ExplorationQuickSave] " + note);
    if (!parsed.state) {
      Log::Warning("[ExplorationQuickSave] Load failed: " + parsed.error);
      KeepUnreadableSnapshot();
      return false;
    }
    std::vector<std::string> bounded;
    SaveRanges::Bound(*parsed.state, bounded);
    for (const std::string& note : bounded) Log::Warning("[ExplorationQuickSave] " + note);
    state = parsed.state;
    if (saveMark) *saveMark = parsed.saveMark;
    return true;
  } catch (const std::exception& e) {
    Log::Warning("[ExplorationQuickSave] Load failed: " + std::string(e.what()));
    // The state may already be filled when copying the mark throws; false must come with no
    // record.
    state.reset();
    return false;
  }
}

bool ExplorationQuickSave::TryLoadForLoadedSave(std::optional<ExplorationManagerState>& state) {
  state.reset();
  const SaveAndLoadManager* saves = SaveAndLoadManager::Instance;
  DataStorage& storage = DataStorage::Instance();
  // No save to match the snapshot against. It is moved aside only if the save itself was;
  // otherwise it stays where it is with a warning.
  if (!saves || !saves->IsSaveLoaded()) {
    if (storage.Root().empty() || !storage.Occupied(kFileName)) return false;
    if (saves && saves->KeptUnreadableSave()) {
      // It belongs to the save that was moved aside; keep the two together.
      if (const auto aside = CorruptFileKeeper::MoveAside(kFileName))
        Log::Warning("[ExplorationQuickSave] The snapshot of the unreadable save is kept beside it: " +
                     (storage.Root() / *aside).string());
    } else {
      Log::Warning("[ExplorationQuickSave] No save was loaded; the snapshot is not applied");
    }
    return false;
  }
  std::string mark;
  if (!TryLoad(state, &mark) || !state) return false;
  // A snapshot marked "a" beside a loaded save marked "b" is dropped from memory but its file is
  // left in place. One without a mark passes.
  if (!mark.empty() && mark != saves->SaveMark()) {
    Log::Warning("[ExplorationQuickSave] The snapshot was written with another save; it is not applied");
    state.reset();
    return false;
  }
  return true;
}

void ExplorationQuickSave::Delete() {
  try {
    // The writer finishes first, so that a snapshot it still holds is not written back after the
    // delete.
    if (SaveAndLoadManager::Instance) SaveAndLoadManager::Instance->Flush();
    DataStorage& storage = DataStorage::Instance();
    if (storage.Root().empty() || !storage.Exists(kFileName)) return;
    if (!storage.Delete(kFileName))
      Log::Warning("[ExplorationQuickSave] Delete failed: could not delete " + FilePath().string());
  } catch (const std::exception& e) {
    Log::Warning("[ExplorationQuickSave] Delete failed: " + std::string(e.what()));
  }
}

}  // namespace ash
