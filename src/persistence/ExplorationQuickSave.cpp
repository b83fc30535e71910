#include "persistence/ExplorationQuickSave.h"

#include <exception>
#include <system_error>

#include "core/GameNotifier.h"
#include "core/Localization.h"
#include "persistence/CorruptFileKeeper.h"
#include "persistence/ExplorationStateJson.h"
#include "persistence/SaveAndLoadManager.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"

namespace ash {

namespace {

// The snapshot could not be read: keep it aside and tell the player, unless they have just been
// told that the save itself was unreadable (one banner shows at a time, and that one matters more).
void KeepUnreadableSnapshot() {
  const std::optional<std::string> aside = CorruptFileKeeper::MoveAside(ExplorationQuickSave::kFileName);
  if (!aside) {
    Log::Warning("[ExplorationQuickSave] Не вдалося відкласти нечитабельний знімок дослідження " +
                 ExplorationQuickSave::FilePath().string() + "; наступне збереження його замінить.");
    return;
  }
  Log::Warning("[ExplorationQuickSave] Нечитабельний знімок дослідження відкладено: " +
               (DataStorage::Instance().Root() / *aside).string());
  const SaveAndLoadManager* saves = SaveAndLoadManager::Instance;
  if (!saves || !saves->KeptUnreadableSave())
    GameNotifier::ShowMessage(Localization::GetLocalisedValue("_exploration_state_unreadable_kept"));
}

}  // namespace

std::filesystem::path ExplorationQuickSave::FilePath() {
  const std::filesystem::path& root = DataStorage::Instance().Root();
  return root.empty() ? std::filesystem::path(std::string(kFileName)) : root / std::string(kFileName);
}

void ExplorationQuickSave::Save(const ExplorationManagerState& state) {
  try {
    DataStorage& storage = DataStorage::Instance();
    if (storage.Root().empty()) {
      Log::Warning("[ExplorationQuickSave] Save failed: no data folder");
      return;
    }
    std::error_code error;
    std::filesystem::create_directories(storage.Root(), error);
    if (error) {
      Log::Warning("[ExplorationQuickSave] Save failed: " + error.message());
      return;
    }
    // Atomic: a failed write leaves the previous snapshot whole (the storage logs the cause).
    if (!storage.WriteAll(kFileName, ExplorationStateJson::Write(state)))
      Log::Warning("[ExplorationQuickSave] Save failed: could not write " + FilePath().string());
  } catch (const std::exception& e) {
    Log::Warning("[ExplorationQuickSave] Save failed: " + std::string(e.what()));
  }
}

bool ExplorationQuickSave::TryLoad(std::optional<ExplorationManagerState>& state) {
  state.reset();
  try {
    DataStorage& storage = DataStorage::Instance();
    if (storage.Root().empty() || !storage.Exists(kFileName)) return false;
    const std::optional<std::string> text = storage.ReadAll(kFileName);
    if (!text) {
      Log::Warning("[ExplorationQuickSave] Load failed: could not read " + FilePath().string());
      return false;
    }
    ExplorationStateJson::ReadResult parsed = ExplorationStateJson::Read(*text);
    for (const std::string& note : parsed.notes) Log::Warning("[ExplorationQuickSave] " + note);
    if (!parsed.state) {
      Log::Warning("[ExplorationQuickSave] Load failed: " + parsed.error);
      KeepUnreadableSnapshot();
      return false;
    }
    state = parsed.state;
    return true;
  } catch (const std::exception& e) {
    Log::Warning("[ExplorationQuickSave] Load failed: " + std::string(e.what()));
    state.reset();
    return false;
  }
}

void ExplorationQuickSave::Delete() {
  try {
    DataStorage& storage = DataStorage::Instance();
    if (storage.Root().empty() || !storage.Exists(kFileName)) return;
    if (!storage.Delete(kFileName))
      Log::Warning("[ExplorationQuickSave] Delete failed: could not delete " + FilePath().string());
  } catch (const std::exception& e) {
    Log::Warning("[ExplorationQuickSave] Delete failed: " + std::string(e.what()));
  }
}

}  // namespace ash
