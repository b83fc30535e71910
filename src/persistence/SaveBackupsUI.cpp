/*
 * Puts the backups on screen and lets the player replace the game: a New game button on the title,
 * a panel to export, restore and delete, and an entry point for a dropped file. Restores and
 * in-game imports go through ReplaceRunningGame, which saves the running game, runs the
 * replacement, then stops saving and reloads the game scene. The panel keeps the listed entries
 * and binds rows for the part in view: Refresh reads the files, ShowRows only redraws. Refresh
 * also resets the status line, so outcomes must be shown after it.
 */
#include "persistence/SaveBackupsUI.h"

#include <cctype>
#include <ctime>
#include <map>
#include <utility>

#include "core/GameContext.h"
#include "core/GameNotifier.h"
#include "core/Localization.h"
#include "core/PanelHierarchyController.h"
#include "core/SceneTransition.h"
#include "core/TextLocalaserUI.h"
#include "persistence/ExplorationQuickSave.h"
#include "persistence/SaveAndLoadManager.h"
#include "persistence/SaveBackups.h"
#include "persistence/SaveTransfer.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerFiles.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SingleInstance.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"

namespace ash {

namespace {

std::string L(std::string_view key) { return Localization::GetLocalisedValue(key); }

GameObject* FindInScene(const Component& c, std::string_view name) {
  Scene* scene = c.GetScene();
  return scene ? scene->Root().FindDescendant(name) : nullptr;
}

void SetKey(GameObject* object, std::string_view key) {
  auto* text = object ? object->GetComponent<TextLocalaserUI>() : nullptr;
  if (!text) return;
  text->settings.key = key;
  text->ChangeText();
}

std::string DateText(std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &tm);
  return text;
}

// The banner line of the game the scene reloads into, once it has loaded.
Connection& AfterReload() {
  // Static, because it must outlive the scene that sets it: the handler runs after the switch.
  static Connection connection;
  return connection;
}

std::string ClassName(std::string key) {
  // The cast matters: tolower is undefined for negative values, which a plain char can hold for
  // bytes above 127. "Warrior" gives the key "_class_warrior_name".
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return L("_class_" + key + "_name");
}

}  // namespace

SaveTransfer::Outcome ReplaceRunningGame(const std::function<SaveTransfer::Outcome()>& replace) {
  GameContext* game = GameContext::Current;
  if (game) game->SaveNow();  // on disk before `replace` keeps it as a backup
  SaveTransfer::Outcome outcome = replace();
  // On failure the running game goes on saving as before. With no game running, as on the title,
  // the replacement is all there is to do and nothing reloads.
  if (!outcome.ok || !game) return outcome;
  // From here the files hold another game, and a save made while this scene is being left would
  // overwrite it.
  game->StopSaving();
  Log::Info("[SaveBackupsUI] The running game was replaced; the game scene reloads from the new save");
  AfterReload() = GameContext::OnGameLoaded.Connect([key = outcome.messageKey] {
    const LocalText text = LocalText::Of(key);
    AfterReload().Disconnect();  // once
    GameNotifier::ShowMessage(text);
  });
  SceneSwitcher::SwitchScene("GameScene");
  return outcome;
}

void TitleSaveUI::Configure(const LayoutNode& node) { dialog = layout::String(node, "dialog", dialog); }

void TitleSaveUI::Awake() {
  // A second instance returns here without connecting its button, so one click cannot act twice.
  if (!ClaimSingleInstance(Instance, *this)) return;
  Button* button = nullptr;
  if (Bind(button, "NewGameButton")) {
    newGameClick = button->onClick.Connect(
        [this] { AskToConfirm(*this, dialog, L("_ui_new_game_confirm"), [this] { StartNewGame(); }); });
  }
}

void TitleSaveUI::OnDestroy() { ReleaseSingleInstance(Instance, *this); }

// Without a save the main button is captioned as Play and the New game button is hidden, since
// there is nothing to replace. HandleDroppedFile calls this directly after an import, because a
// save may have appeared while the title was showing.
void TitleSaveUI::OnEnable() {
  const bool saved = DataStorage::Instance().Exists(SaveAndLoadManager::kFileName);
  SetKey(gameObject->FindDescendant("PlayButton") ? gameObject->FindDescendant("PlayButton")->FindChild("Caption")
                                                  : nullptr,
         saved ? "_ui_title_continue" : "_ui_title_play");
  if (GameObject* button = gameObject->FindDescendant("NewGameButton")) button->SetActive(saved);
}

void TitleSaveUI::StartNewGame() {
  // A write still under way could put the old save back after it is deleted below.
  SaveAndLoadManager::FlushWrites();
  auto& storage = DataStorage::Instance();
  if (storage.Exists(SaveAndLoadManager::kFileName) &&
      !SaveBackups::KeepCurrent(std::time(nullptr), BackupKind::NewGame)) {
    // Never start over without a copy of the old game.
    AskToConfirm(*this, dialog, L("_ui_new_game_failed"), {});
    return;
  }
  // Both files go: the snapshot belongs to the old save, and the game scene starts a new game when
  // it finds no save.
  storage.Delete(SaveAndLoadManager::kFileName);
  storage.Delete(ExplorationQuickSave::kFileName);
  Log::Info("[TitleSaveUI] New game; the old save is kept as a backup");
  SceneSwitcher::SwitchScene("GameScene");
}

void SaveBackupsUI::Configure(const LayoutNode& node) { dialog = layout::String(node, "dialog", dialog); }

void SaveBackupsUI::Awake() {
  if (!ClaimSingleInstance(Instance, *this)) return;
  Button* button = nullptr;
  if (Bind(button, "ExportButton")) {
    exportClick = button->onClick.Connect([this] {
      // What is being played, not the last save: the running game is written first.
      if (GameContext* game = GameContext::Current; game && !game->SavingStopped()) {
        game->SaveNow();
        const SaveAndLoadManager* saves = SaveAndLoadManager::Instance;
        // A failed save leaves the older file in place, and exporting that would pass earlier
        // progress off as the game being played.
        if (saves && saves->SavesFailing()) {
          ShowStatus(LocalText::Of("_export_not_saved"));
          return;
        }
      }
      const auto outcome = SaveTransfer::Export();
      // Where the player cannot reach the written file (a browser), it is handed over.
      if (outcome.ok && PlayerFiles::Offer(outcome.path)) {
        ShowStatus(LocalText::Of("_export_offered", {outcome.path.filename().string()}));
        return;
      }
      ShowStatus(outcome.ok ? LocalText::Of(outcome.messageKey, {outcome.path.string()})
                            : LocalText::Of(outcome.messageKey));
    });
  }
  // Nothing can be dropped onto a phone's game: there a button opens the file picker instead.
  if (PlayerFiles::HandedOver()) {
    if (GameObject* hint = gameObject->FindDescendant("ImportHint")) hint->SetActive(false);
    Button* pick = nullptr;
    if (Bind(pick, "ImportButton")) {
      pick->gameObject->SetActive(true);
      importClick = pick->onClick.Connect([] { PlayerFiles::Pick(); });
    }
  }
  rows = gameObject->FindDescendant("Rows");
  rowTemplate = gameObject->FindDescendant("RowTemplate");
  Bind(status, "Status");
  // The template is the pattern for the shown rows and stays hidden itself.
  if (rowTemplate) rowTemplate->SetActive(false);
  shownRows.Attach(rows, rowTemplate);
}

void SaveBackupsUI::OnDestroy() { ReleaseSingleInstance(Instance, *this); }

void SaveBackupsUI::OnEnable() {
  changed = SaveBackups::OnChanged.Connect([this] { Refresh(); });
  // The settings hold the language buttons: the rows and the status read again at once.
  languageChanged = Localization::OnLanguageChanged.Connect([this] {
    // The status is kept as a key with its arguments, so it can be rendered again in the new
    // language. ShowRows redraws the entries already listed, without reading the backups again.
    ShowStatus(statusText);
    if (rows && rowTemplate) ShowRows();
  });
  Refresh();
}

void SaveBackupsUI::OnDisable() {
  changed.Disconnect();
  languageChanged.Disconnect();
}

void SaveBackupsUI::ShowStatus(const LocalText& text) {
  statusText = text;
  if (status) status->text = text.Render();
}

void HandleDroppedFile(const std::string& path) {
  // In a running game the file is checked, the player is asked and the scene reloads. On the title
  // it is imported at once, and the settings panel opens to show the outcome.
  if (GameContext::Current) {
    // Refused before the question, so a wrong file never asks to replace anything.
    const auto checked = SaveTransfer::Check(path);
    if (!checked.ok) {
      GameNotifier::ShowMessage(LocalText::Of(checked.messageKey));
      return;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    PlayerCharacter* player = GameContext::Take(&GameContext::Player, "HandleDroppedFile");
    if (!player) return;
    // The player stands for the running game's scene, where the dialog is.
    AskToConfirm(*player, "ConfirmDialog", FormatIndexed(L("_ui_import_confirm"), {name}), [path] {
      // The path was copied into the action, as the answer may come after this function has
      // returned. On success the message waits for the reloaded scene, so only a failure is shown
      // here.
      const auto outcome = ReplaceRunningGame([&path] { return SaveTransfer::Import(path); });
      if (!outcome.ok) GameNotifier::ShowMessage(LocalText::Of(outcome.messageKey));
    });
    return;
  }
  if (!TitleSaveUI::Instance) return;
  const auto outcome = SaveTransfer::Import(path);
  TitleSaveUI::Instance->OnEnable();  // Continue now, if the import gave a save
  if (PanelHierarchyController::Instance) {
    if (GameObject* settings = FindInScene(*TitleSaveUI::Instance, "SettingsPanel"))
      PanelHierarchyController::Instance->OpenPanel(settings);
  }
  if (SaveBackupsUI::Instance) {
    SaveBackupsUI::Instance->Refresh();
    SaveBackupsUI::Instance->ShowStatus(LocalText::Of(outcome.messageKey));
  }
}

void SaveBackupsUI::Restore(const SaveBackupEntry& entry) {
  // Pinned from before the running game's last save, whose rotation must not take it.
  const SaveBackups::Pin pin(entry.saveFile);
  const auto outcome = ReplaceRunningGame([&entry] {
    SaveTransfer::Outcome restored;
    const SaveBackups::RestoreResult result = SaveBackups::Restore(entry);
    restored.ok = result == SaveBackups::RestoreResult::Restored;
    // With a game running, this key is what ReplaceRunningGame shows after the reload; otherwise
    // it goes to the status line below.
    restored.messageKey =
        restored.ok && GameContext::Current ? "_ui_backup_restored_game" : std::string(SaveBackups::MessageKey(result));
    return restored;
  });
  if (outcome.ok && GameContext::Current) return;  // the scene reloads
  Refresh();
  ShowStatus(LocalText::Of(outcome.messageKey));
}

void SaveBackupsUI::Delete(const SaveBackupEntry& entry) {
  const bool deleted = SaveBackups::Delete(entry);
  Refresh();
  ShowStatus(LocalText::Of(deleted ? "_ui_backup_deleted" : "_ui_backup_gone"));
}

namespace {

// Why the backup was made, for its row.
std::string KindText(BackupKind kind) { return L("_ui_backup_kind_" + std::string(SaveBackups::KindName(kind))); }

// Rolling backups go by themselves; the others stay until the player deletes them.
bool Deletable(const SaveBackupEntry& entry) { return entry.kind != BackupKind::Autosave; }

}  // namespace

void SaveBackupsUI::Refresh() {
  // Leaving early also keeps ShowRows from using a null `rows`. List reads and parses the backups,
  // so this runs on events and not on each frame.
  if (!rows || !rowTemplate) return;
  entries = SaveBackups::List();
  ShowStatus(entries.empty() ? LocalText::Of("_ui_backup_none") : LocalText{});
  ShowRows();
}

void SaveBackupsUI::LateUpdate() {
  // A scroll brings other entries into view: the rows are bound to them.
  auto* grid = rows ? rows->GetComponent<GridLayoutGroup>() : nullptr;
  if (!grid || !rowTemplate) return;
  const GridLayoutGroup::Window now = grid->ScrolledWindow(static_cast<int>(entries.size()));
  // Compared with the window last bound, so a frame without scrolling rebinds nothing.
  if (now.first != window.first || now.count != window.count) ShowRows();
}

void SaveBackupsUI::ShowRows() {
  const int count = static_cast<int>(entries.size());
  auto* grid = rows->GetComponent<GridLayoutGroup>();
  // With 12 entries and a window of first 4, count 6, rows 0 to 5 show entries 4 to 9, named
  // Backup4 to Backup9. Without a grid the window covers all entries.
  window = grid ? grid->ScrolledWindow(count) : GridLayoutGroup::Window{0, count};
  if (grid) {
    grid->virtualCount = count;
    grid->firstIndex = window.first;
  }
  // Grows but never shrinks, so each shown place has its pair of connections before BindRow refers
  // to it.
  if (rowClicks.size() < static_cast<std::size_t>(window.count))
    rowClicks.resize(static_cast<std::size_t>(window.count));
  for (int i = 0; i < window.count; ++i) {
    const int entry = window.first + i;
    if (GameObject* row = shownRows.Show(i, "Backup" + std::to_string(entry)))
      BindRow(*row, static_cast<std::size_t>(i), entries[static_cast<std::size_t>(entry)]);
  }
  // Rows left over from a longer window would still show their old entries.
  shownRows.HideFrom(window.count);
}

void SaveBackupsUI::BindRow(GameObject& row, std::size_t place, const SaveBackupEntry& entry) {
  const std::string date = DateText(entry.when);
  // An entry that cannot be read has no place or class to name, so its row shows the date alone.
  std::string text = entry.readable
                         ? FormatIndexed(L("_ui_backup_row"), {date, L("_loc_name_" + std::to_string(entry.locationId)),
                                                               ClassName(entry.playerClassKey), KindText(entry.kind)})
                         : FormatIndexed(L("_ui_backup_unreadable"), {date});
  Label* info = nullptr;
  if (Bind(info, &row, "Info")) info->text = text;
  auto& [restoreClick, deleteClick] = rowClicks[place];
  // Rows are reused as the list scrolls: a connection left from the entry shown here before would
  // restore or delete that one.
  restoreClick.Disconnect();
  deleteClick.Disconnect();
  if (GameObject* restore = row.FindDescendant("RestoreButton")) {
    restore->SetActive(entry.readable);
    if (auto* button = restore->GetComponent<Button>()) {
      // Entry and date are copied into the handlers, because Refresh replaces `entries` and the
      // dialog may be answered after that.
      restoreClick = button->onClick.Connect([this, entry, date] {
        AskToConfirm(*this, dialog, FormatIndexed(L("_ui_backup_restore_confirm"), {date}),
                     [this, entry] { Restore(entry); });
      });
    }
  }
  if (GameObject* remove = row.FindDescendant("DeleteButton")) {
    // A damaged rolling backup shows neither button and waits for the rotation; a kept-aside save
    // shows Delete alone.
    remove->SetActive(Deletable(entry));
    if (auto* button = remove->GetComponent<Button>()) {
      deleteClick = button->onClick.Connect([this, entry, date] {
        AskToConfirm(*this, dialog, FormatIndexed(L("_ui_backup_delete_confirm"), {date}),
                     [this, entry] { Delete(entry); });
      });
    }
  }
}

}  // namespace ash
