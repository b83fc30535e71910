#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/Localization.h"
#include "game/GameManager.h"
#include "persistence/SaveBackups.h"
#include "platform/io/DataStorage.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"

namespace ash::test {
namespace {

std::string SaveAt(int location, const char* playerClass) {
  return std::string(R"({"playerData": {"playerClassKey": ")") + playerClass + R"(", "currentLocationKey": )" +
         std::to_string(location) + "}}";
}

std::time_t At(int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = 11;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

class SaveBackupsTest : public EngineFixture {
 protected:
  DataStorage& Storage() { return DataStorage::Instance(); }
  void WriteGame(int location, const char* playerClass, const std::string& snapshot = "{\"steps\": 1}") {
    ASSERT_TRUE(Storage().WriteAll("save.json", SaveAt(location, playerClass)));
    if (snapshot.empty()) {
      Storage().Delete("exploration_state.json");
    } else {
      ASSERT_TRUE(Storage().WriteAll("exploration_state.json", snapshot));
    }
  }
  std::string Read(const std::string& name) { return Storage().ReadAll(name).value_or("<missing>"); }
  std::vector<std::string> FilesStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& file : std::filesystem::directory_iterator(Storage().Root())) {
      if (file.path().filename().string().starts_with(prefix)) out.push_back(file.path().filename().string());
    }
    return out;
  }
  std::string Text(const std::string& path) { return Find(path)->GetComponent<Label>()->text; }
  bool Shown(const std::string& path) { return Find(path) && Find(path)->IsVisible(); }
};

TEST_F(SaveBackupsTest, BackupsKeepSaveAndSnapshotTogetherAndOnlyTheLastFive) {
  EXPECT_FALSE(SaveBackups::KeepCurrent(At(1, 10, 0)));  // nothing to keep
  // A snapshot backup without its save (an older version's leftover) goes with the first rotation.
  ASSERT_TRUE(Storage().WriteAll("exploration_state.backup-20261101-100000.json", "{}"));
  for (int i = 0; i < 7; ++i) {
    WriteGame(i + 1, "Stalker", "{\"n\": " + std::to_string(i) + "}");
    ASSERT_TRUE(SaveBackups::KeepCurrent(At(2, 10, i)));
  }
  auto list = SaveBackups::List();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list.front().locationId, 7);  // newest first
  EXPECT_EQ(list.back().locationId, 3);
  EXPECT_EQ(Read(list.back().snapshotFile), "{\"n\": 2}");
  // The two oldest went with their snapshots: nothing else is left in the folder.
  EXPECT_EQ(FilesStartingWith("save.backup-").size(), 5u);
  EXPECT_EQ(FilesStartingWith("exploration_state.backup-").size(), 5u);
  // Two in the same second both stay, the later one first.
  WriteGame(9, "Scientist", "");
  ASSERT_TRUE(SaveBackups::KeepCurrent(At(2, 10, 6)));
  list = SaveBackups::List();
  EXPECT_EQ(list[0].locationId, 9);
  EXPECT_EQ(list[0].snapshotFile, "");
  EXPECT_EQ(list[1].locationId, 7);
  EXPECT_EQ(FilesStartingWith("exploration_state.backup-").size(), 4u);  // no orphan of the one that went
}

// A clock or time zone moved back (Tokyo to New York: 14 hours earlier) never makes the newest
// backup look oldest: the order is the sequence, the time only what the row shows.
TEST_F(SaveBackupsTest, TheNewestBackupStaysWhenTheClockGoesBack) {
  const std::time_t tokyo = At(10, 20, 0);
  for (int i = 0; i < SaveBackups::kKeep; ++i) {
    WriteGame(i + 1, "Stalker");
    ASSERT_TRUE(SaveBackups::KeepCurrent(tokyo + i * 60));
  }
  const std::time_t newYork = tokyo - 14 * 3600;
  WriteGame(8, "Medic");
  const auto made = SaveBackups::KeepCurrent(newYork);
  ASSERT_TRUE(made);
  EXPECT_TRUE(Storage().Exists(*made));
  const auto list = SaveBackups::List();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].saveFile, *made);
  EXPECT_EQ(list[0].locationId, 8);
  EXPECT_EQ(list[0].when, newYork);
  EXPECT_EQ(list[4].locationId, 2);  // the first Tokyo one went
}

// Names from before the sequence (local time, "-N" for a second one in a second) are still
// listed and restored; they count as the oldest rolling backups.
TEST_F(SaveBackupsTest, OlderBackupNamesAreReadAndRotatedFirst) {
  ASSERT_TRUE(Storage().WriteAll("save.backup-20261201-100000.json", SaveAt(3, "Scientist")));
  ASSERT_TRUE(Storage().WriteAll("exploration_state.backup-20261201-100000.json", "{\"old\": 1}"));
  ASSERT_TRUE(Storage().WriteAll("save.backup-20261201-100000-2.json", SaveAt(4, "Scientist")));
  WriteGame(5, "Stalker");
  ASSERT_TRUE(SaveBackups::KeepCurrent(At(1, 9, 0)));  // earlier than both, by the clock
  auto list = SaveBackups::List();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].locationId, 5);
  EXPECT_EQ(list[1].locationId, 4);
  EXPECT_EQ(list[2].locationId, 3);
  EXPECT_EQ(list[2].when, At(1, 10, 0));
  EXPECT_EQ(list[2].snapshotFile, "exploration_state.backup-20261201-100000.json");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(SaveBackups::KeepCurrent(At(1, 9, 1 + i)));
  list = SaveBackups::List();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[4].locationId, 4);
  EXPECT_FALSE(Storage().Occupied("exploration_state.backup-20261201-100000.json"));
}

// The game before a New game, a restore or an import stays beside the rolling backups until the
// next one of its kind or the player's delete; each row says which it is.
TEST_F(SaveBackupsTest, KeptKindsOutliveTheAutosavesAndReplaceOnlyTheirOwnKind) {
  const struct {
    BackupKind kind;
    int location;
  } kept[] = {{BackupKind::NewGame, 11}, {BackupKind::Restore, 12}, {BackupKind::Import, 13}};
  for (const auto& k : kept) {
    WriteGame(k.location, "Hunter");
    ASSERT_TRUE(SaveBackups::KeepCurrent(At(3, 8, k.location), k.kind));
  }
  for (int i = 0; i < 8; ++i) {  // eight minutes of autosaves
    WriteGame(20 + i, "Stalker");
    ASSERT_TRUE(SaveBackups::KeepCurrent(At(3, 9, i)));
  }
  auto list = SaveBackups::List();
  ASSERT_EQ(list.size(), 8u);
  for (const auto& k : kept) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const SaveBackupEntry& e) { return e.kind == k.kind; });
    ASSERT_NE(it, list.end()) << SaveBackups::KindName(k.kind);
    EXPECT_EQ(it->locationId, k.location);
  }
  // A second New game replaces the first one's backup only.
  WriteGame(30, "Medic");
  ASSERT_TRUE(SaveBackups::KeepCurrent(At(3, 10, 0), BackupKind::NewGame));
  list = SaveBackups::List();
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(list[0].kind, BackupKind::NewGame);
  EXPECT_EQ(list[0].locationId, 30);
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const auto& e) { return e.kind == BackupKind::NewGame; }), 1);
  ASSERT_TRUE(SaveBackups::Delete(list[0]));
  EXPECT_FALSE(SaveBackups::Delete(list[0]));
  EXPECT_EQ(SaveBackups::List().size(), 7u);
  EXPECT_FALSE(Storage().Occupied(list[0].snapshotFile));
}

// A restore pins its backup: the running game's save just before it rotates the backups, and
// would otherwise take the oldest, the very one being restored.
TEST_F(SaveBackupsTest, APinnedBackupSurvivesRotationAndAGoneOneSaysSo) {
  for (int i = 0; i < SaveBackups::kKeep; ++i) {
    WriteGame(i + 1, "Stalker");
    ASSERT_TRUE(SaveBackups::KeepCurrent(At(4, 8, i)));
  }
  const SaveBackupEntry oldest = SaveBackups::List().back();
  ASSERT_EQ(oldest.locationId, 1);
  {
    const SaveBackups::Pin pin(oldest.saveFile);
    WriteGame(9, "Stalker");
    ASSERT_TRUE(SaveBackups::KeepCurrent(At(4, 9, 0)));
    EXPECT_TRUE(Storage().Exists(oldest.saveFile));
    EXPECT_EQ(SaveBackups::Restore(oldest, At(4, 9, 1)), SaveBackups::RestoreResult::Restored);
  }
  EXPECT_EQ(Read("save.json"), SaveAt(1, "Stalker"));
  WriteGame(10, "Stalker");
  ASSERT_TRUE(SaveBackups::KeepCurrent(At(4, 9, 2)));  // unpinned: now it goes
  EXPECT_FALSE(Storage().Exists(oldest.saveFile));
  EXPECT_EQ(SaveBackups::Restore(oldest, At(4, 9, 3)), SaveBackups::RestoreResult::Gone);
  EXPECT_EQ(Read("save.json"), SaveAt(10, "Stalker"));
}

TEST_F(SaveBackupsTest, AFailedWriteLeavesNoHalfBackup) {
  WriteGame(2, "Stalker");
  // The backup's links are made durable by one sync of the folder; when that fails, they go.
  Storage().faultHook = [](WriteStep step) { return step != WriteStep::SyncDirectory; };
  EXPECT_FALSE(SaveBackups::KeepCurrent(At(3, 9, 0)));
  Storage().faultHook = {};
  EXPECT_TRUE(SaveBackups::List().empty());
}

TEST_F(SaveBackupsTest, RestoreKeepsTheCurrentGameFirstAndRefusesUnreadableSaves) {
  WriteGame(4, "Scientist", "{\"old\": 1}");
  ASSERT_TRUE(SaveBackups::KeepCurrent(At(5, 8, 0)));
  WriteGame(6, "Stalker", "{\"new\": 1}");
  ASSERT_TRUE(Storage().WriteAll("save.corrupt-20261204-120000.json", "{not json"));
  auto list = SaveBackups::List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_TRUE(list[0].readable);
  EXPECT_FALSE(list[1].readable);
  EXPECT_EQ(SaveBackups::Restore(list[1], At(5, 9, 0)), SaveBackups::RestoreResult::Unreadable);
  EXPECT_EQ(Read("save.json"), SaveAt(6, "Stalker"));
  ASSERT_EQ(SaveBackups::Restore(list[0], At(5, 9, 0)), SaveBackups::RestoreResult::Restored);
  EXPECT_EQ(Read("save.json"), SaveAt(4, "Scientist"));
  EXPECT_EQ(Read("exploration_state.json"), "{\"old\": 1}");
  list = SaveBackups::List();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].locationId, 6);  // the game that was replaced
  EXPECT_EQ(list[0].kind, BackupKind::Restore);
  EXPECT_EQ(Read(list[0].snapshotFile), "{\"new\": 1}");
}

TEST_F(SaveBackupsTest, TheTitleScreenContinuesOrStartsOverAfterConfirmation) {
  LoadScene("StartScene");
  Frames(2);
  EXPECT_EQ(Text("**/PlayButton/Caption"), "Грати");
  EXPECT_FALSE(Shown("**/NewGameButton"));
  engine.reset();
  driver.reset();
  WriteGame(3, "Scientist");
  engine = std::make_unique<Engine>();
  driver = std::make_unique<ScriptDriver>(*engine);
  LoadScene("StartScene");
  Frames(2);
  EXPECT_EQ(Text("**/PlayButton/Caption"), "Продовжити");
  Script("click **/NewGameButton\nframes 1");
  EXPECT_EQ(Text("**/ConfirmDialog/**/Message"), Localization::GetLocalisedValue("_ui_new_game_confirm"));
  Script("click **/ConfirmDialog/**/NoButton\nframes 1");
  EXPECT_TRUE(Storage().Exists("save.json"));
  EXPECT_TRUE(SaveBackups::List().empty());
  Script("click **/NewGameButton\nframes 1\nclick **/ConfirmDialog/**/YesButton\nwait 2.6");
  EXPECT_FALSE(Storage().Exists("save.json"));
  auto list = SaveBackups::List();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].locationId, 3);
  EXPECT_EQ(list[0].kind, BackupKind::NewGame);  // kept beside the autosaves, not rolled out by them
  EXPECT_EQ(engine->ActiveSceneName(), "GameScene");
  EXPECT_TRUE(Shown("**/ClassSelectionPanel"));
}

TEST_F(SaveBackupsTest, TheTitleSettingsListBackupsAndRestoreOneAfterConfirmation) {
  WriteGame(2, "Scientist");
  ASSERT_TRUE(SaveBackups::KeepCurrent(At(7, 18, 5)));
  WriteGame(5, "Stalker");
  ASSERT_TRUE(Storage().WriteAll("save.corrupt-20261206-120000.json", "{"));
  LoadScene("StartScene");
  Frames(2);
  Script("click **/TitleMenu/SettingsButton\nframes 2");
  EXPECT_EQ(Text("**/Backups/**/Rows/Backup0/Info"),
            "07.12.2026 18:05 · " + Localization::GetLocalisedValue("_loc_name_2") + " · Дослідник · автозбереження");
  EXPECT_EQ(Text("**/Backups/**/Rows/Backup1/Info"), "06.12.2026 12:00 · пошкоджене збереження, відкладене вбік");
  EXPECT_FALSE(Shown("**/Backups/**/Rows/Backup1/RestoreButton"));
  EXPECT_TRUE(Shown("**/Backups/**/Rows/Backup0/RestoreButton"));
  Script("click **/Backups/**/Rows/Backup0/RestoreButton\nframes 1\nclick **/ConfirmDialog/**/YesButton\nframes 2");
  EXPECT_EQ(Read("save.json"), SaveAt(2, "Scientist"));
  EXPECT_EQ(Text("**/Backups/Status"), "Гру відновлено. Натисніть «Продовжити».");
  const auto list = SaveBackups::List();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].kind, BackupKind::Restore);
  EXPECT_EQ(list[0].locationId, 5);
  EXPECT_EQ(Text("**/Backups/**/Rows/Backup0/Info").substr(Text("**/Backups/**/Rows/Backup0/Info").rfind(' ') + 1),
            "відновленням");
  EXPECT_TRUE(Shown("**/Backups/**/Rows/Backup0/DeleteButton"));
  EXPECT_FALSE(Shown("**/Backups/**/Rows/Backup1/DeleteButton"));  // rolling: it goes by itself
  // Deleting asks first, then the row is gone.
  Script("click **/Backups/**/Rows/Backup0/DeleteButton\nframes 1\nclick **/ConfirmDialog/**/YesButton\nframes 2");
  EXPECT_EQ(SaveBackups::List().size(), 2u);
  EXPECT_EQ(Text("**/Backups/Status"), Localization::GetLocalisedValue("_ui_backup_deleted"));
}

// A long list has rows only for the entries in view, named after their entries; a row scrolled
// into view shows and restores its own backup, not the one it showed before.
TEST_F(SaveBackupsTest, AScrolledListBindsItsRowsToTheBackupsInView) {
  for (int i = 0; i < SaveBackups::kKeep; ++i) {
    WriteGame(1 + i, i % 2 ? "Stalker" : "Scientist");
    ASSERT_TRUE(SaveBackups::KeepCurrent(At(1 + i, 10, 0)));
  }
  WriteGame(9, "Stalker");
  for (int day : {20, 21, 22})
    ASSERT_TRUE(Storage().WriteAll("save.corrupt-202612" + std::to_string(day) + "-120000.json", "{"));
  LoadScene("StartScene");
  Frames(2);
  Script("click **/TitleMenu/SettingsButton\nframes 2");
  const auto list = SaveBackups::List();
  ASSERT_EQ(list.size(), 8u);
  const auto rows = [this] {
    std::vector<std::string> names;
    for (const auto& child : Find("**/Backups/**/Rows")->Children())
      if (child->ActiveSelf()) names.push_back(child->name);
    return names;
  };
  EXPECT_EQ(rows(), (std::vector<std::string>{"Backup0", "Backup1", "Backup2", "Backup3"}));
  auto* scroll = Find("**/Backups/**/BackupsScroll")->GetComponent<ScrollView>();
  GetScene().ApplyLayouts();
  scroll->SetScrollOffset(scroll->MaxOffset());
  Frames(1);
  EXPECT_EQ(rows(), (std::vector<std::string>{"Backup4", "Backup5", "Backup6", "Backup7"}));
  EXPECT_FALSE(Find("**/Backups/**/Rows/Backup0"));
  // The oldest autosave is the last of its kind on the list: location 1.
  const int oldest = 7 - 3;
  ASSERT_EQ(list[oldest].locationId, 1);
  EXPECT_EQ(Text("**/Backups/**/Rows/Backup" + std::to_string(oldest) + "/Info"),
            "01.12.2026 10:00 · " + Localization::GetLocalisedValue("_loc_name_1") + " · Дослідник · автозбереження");
  EXPECT_EQ(Text("**/Backups/**/Rows/Backup7/Info"), "20.12.2026 12:00 · пошкоджене збереження, відкладене вбік");
  EXPECT_FALSE(Shown("**/Backups/**/Rows/Backup7/RestoreButton"));
  Script("click **/Backups/**/Rows/Backup" + std::to_string(oldest) +
         "/RestoreButton\nframes 1\nclick **/ConfirmDialog/**/YesButton\nframes 2");
  EXPECT_EQ(Read("save.json"), SaveAt(1, "Scientist"));
}

// The list follows the files while it shows: a save that rotates a backup away rebuilds it, and
// a row whose backup has gone under it says why it cannot be restored.
TEST_F(SaveBackupsTest, TheListFollowsTheFilesAndAGoneBackupSaysWhy) {
  WriteGame(2, "Scientist");
  ASSERT_TRUE(SaveBackups::KeepCurrent(At(8, 9, 0)));
  WriteGame(3, "Stalker");
  LoadScene("StartScene");
  Frames(2);
  Script("click **/TitleMenu/SettingsButton\nframes 2\nclick **/Backups/**/Rows/Backup0/RestoreButton\nframes 1");
  // Gone while the question is open (another save rotated it away).
  const auto list = SaveBackups::List();
  ASSERT_EQ(list.size(), 1u);
  ASSERT_TRUE(Storage().Delete(list[0].saveFile));
  Script("click **/ConfirmDialog/**/YesButton\nframes 2");
  EXPECT_EQ(Text("**/Backups/Status"), Localization::GetLocalisedValue("_ui_backup_gone"));
  EXPECT_EQ(Read("save.json"), SaveAt(3, "Stalker"));
  EXPECT_FALSE(Find("**/Backups/**/Rows/Backup0"));
  // A backup made while the list shows appears in it once the save is taken in.
  ASSERT_TRUE(SaveBackups::KeepCurrent(At(8, 9, 5)));
  SaveBackups::OnChanged.Raise();
  Frames(1);
  EXPECT_TRUE(Find("**/Backups/**/Rows/Backup0"));
}

TEST_F(SaveBackupsTest, EachSaveThatChangesKeepsTheOneItReplaces) {
  LoadScene("GameScene");
  Frames(2);
  Script("click **/ClassButton_Scientist\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2\npause\nresume");
  const std::string first = Read("save.json");
  Script("pause\nresume");
  EXPECT_TRUE(SaveBackups::List().empty());  // nothing changed: no copy
  GameManager::Instance->Player->AddMoney(1000);
  Script("pause\nresume");
  auto list = SaveBackups::List();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(Read(list[0].saveFile), first);
  EXPECT_FALSE(list[0].snapshotFile.empty());
  EXPECT_NE(Read("save.json"), first);
}

TEST_F(SaveBackupsTest, TheInGameSettingsSwitchTheLanguage) {
  LoadScene("GameScene");
  Frames(2);
  Script(R"(click **/ClassButton_Scientist
            click **/ClassSelectionPanel/**/ContinueButton
            frames 2
            click **/HubButtons/SettingsButton
            frames 1
            click **/SettingsPanel/LanguageRow/LangEN
            frames 1
            expect **/SettingsPanel/Title Settings
            expect **/SettingsPanel/PromoCodeButton Promo code)");
}

}  // namespace
}  // namespace ash::test
