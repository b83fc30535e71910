#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/ConfirmQuestion.h"
#include "core/LocalText.h"
#include "persistence/SaveBackups.h"
#include "persistence/SaveTransfer.h"
#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/RecycledRows.h"
#include "platform/ui/Widgets.h"

namespace ash {

class GameObject;
class Label;

// The title screen's save buttons: Play reads "Continue" when a save exists, and "NewGameButton"
// (shown only then) asks in "ConfirmDialog" before it keeps the old save as a backup and starts
// over. Lives on the title menu.
class TitleSaveUI : public Component {
  ASH_COMPONENT(TitleSaveUI)
 public:
  static inline TitleSaveUI* Instance = nullptr;
  std::string dialog = "ConfirmDialog";
  void Configure(const LayoutNode& node);
  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void StartNewGame();

 private:
  Connection newGameClick;
};

// The backups section of the settings (the title screen's, and the game's backups panel): one row
// per backup (date, place, class and why it was made; a restore button asking for confirmation
// first) and per save kept aside as unreadable. Backups kept until deleted (the game before a New
// game, a restore or an import) and kept-aside saves have a delete button, also confirmed. Rows
// are copies of the hidden "RowTemplate" under "Rows" (a one-column GridLayoutGroup in a scroll
// view): only the rows in view have one, named "Backup<entry>", bound again as the list scrolls.
// The list is read again whenever backups may have changed while it shows. A refused restore says why.
// Its "ExportButton" saves the running game, writes it to the documents folder and says where.
class SaveBackupsUI : public Component {
  ASH_COMPONENT(SaveBackupsUI)
 public:
  static inline SaveBackupsUI* Instance = nullptr;
  std::string dialog = "ConfirmDialog";
  void Configure(const LayoutNode& node);
  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Refresh();
  void ShowStatus(const LocalText& text);

 private:
  void Restore(const SaveBackupEntry& entry);
  void Delete(const SaveBackupEntry& entry);
  // Binds the rows in view to their entries.
  void ShowRows();
  void BindRow(GameObject& row, std::size_t place, const SaveBackupEntry& entry);

  Connection changed;  // follows the files while shown
  Connection languageChanged;
  Connection exportClick;
  Connection importClick;
  GameObject* rows = nullptr;
  GameObject* rowTemplate = nullptr;
  Label* status = nullptr;
  LocalText statusText;  // what `status` says, read again on a language switch
  RecycledRows shownRows;
  std::vector<std::array<Connection, 2>> rowClicks;  // restore and delete, by row
  std::vector<SaveBackupEntry> entries;              // as read last
  GridLayoutGroup::Window window;                    // the entries the rows show
};

// What a file dropped onto the window does: on the title screen it is imported (the settings
// open on the backups, with the outcome); during a game it is checked, and after a confirmation
// it replaces the running game (ReplaceRunningGame). A refused file changes nothing and says why.
void HandleDroppedFile(const std::string& path);

// Puts another game (a backup, an import) in place of the save on disk through `replace`. During
// a game the running game is saved first, so the backup `replace` keeps holds its latest play;
// once replaced it is never saved again, and the game scene reloads from the new save, whose
// banner shows the outcome's message. On the title screen only `replace` runs.
SaveTransfer::Outcome ReplaceRunningGame(const std::function<SaveTransfer::Outcome()>& replace);

}  // namespace ash
