#include <gtest/gtest.h>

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
  std::string Text(const std::string& path) { return Find(path)->GetComponent<Label>()->text; }
  bool Shown(const std::string& path) { return Find(path) && Find(path)->IsVisible(); }
};

TEST_F(SaveBackupsTest, BackupsKeepSaveAndSnapshotTogetherAndOnlyTheLastFive) {
  EXPECT_FALSE(SaveBackups::KeepCurrent(At(1, 10, 0)));  // nothing to keep
  for (int i = 0; i < 7; ++i) {
    WriteGame(i + 1, "Stalker", "{\"n\": " + std::to_string(i) + "}");
    ASSERT_TRUE(SaveBackups::KeepCurrent(At(2, 10, i)));
  }
  auto list = SaveBackups::List();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list.front().locationId, 7);  // newest first
  EXPECT_EQ(list.back().locationId, 3);
  EXPECT_EQ(Read(list.back().snapshotFile), "{\"n\": 2}");
  EXPECT_FALSE(Storage().Exists("save.backup-" + SaveBackups::Stamp(At(2, 10, 0)) + ".json"));
  EXPECT_FALSE(Storage().Exists("exploration_state.backup-" + SaveBackups::Stamp(At(2, 10, 0)) + ".json"));
  // Two in the same second both stay, the later one first.
  WriteGame(9, "Scientist", "");
  ASSERT_TRUE(SaveBackups::KeepCurrent(At(2, 10, 6)));
  list = SaveBackups::List();
  EXPECT_EQ(list[0].locationId, 9);
  EXPECT_EQ(list[0].saveFile, "save.backup-" + SaveBackups::Stamp(At(2, 10, 6)) + "-2.json");
  EXPECT_EQ(list[0].snapshotFile, "");
  EXPECT_EQ(list[1].locationId, 7);
}

TEST_F(SaveBackupsTest, AFailedWriteLeavesNoHalfBackup) {
  WriteGame(2, "Stalker");
  int writes = 0;
  Storage().faultHook = [&writes](WriteStep step) { return !(step == WriteStep::Rename && ++writes == 2); };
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
  EXPECT_FALSE(SaveBackups::Restore(list[1], At(5, 9, 0)));
  EXPECT_EQ(Read("save.json"), SaveAt(6, "Stalker"));
  ASSERT_TRUE(SaveBackups::Restore(list[0], At(5, 9, 0)));
  EXPECT_EQ(Read("save.json"), SaveAt(4, "Scientist"));
  EXPECT_EQ(Read("exploration_state.json"), "{\"old\": 1}");
  list = SaveBackups::List();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].locationId, 6);  // the game that was replaced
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
  EXPECT_EQ(Text("**/Backups/Rows/Backup0/Info"),
            "07.12.2026 18:05 · " + Localization::GetLocalisedValue("_loc_name_2") + " · Дослідник");
  EXPECT_EQ(Text("**/Backups/Rows/Backup1/Info"), "06.12.2026 12:00 · пошкоджене збереження, відкладене вбік");
  EXPECT_FALSE(Shown("**/Backups/Rows/Backup1/RestoreButton"));
  EXPECT_TRUE(Shown("**/Backups/Rows/Backup0/RestoreButton"));
  Script("click **/Backups/Rows/Backup0/RestoreButton\nframes 1\nclick **/ConfirmDialog/**/YesButton\nframes 2");
  EXPECT_EQ(Read("save.json"), SaveAt(2, "Scientist"));
  EXPECT_EQ(Text("**/Backups/Status"), "Гру відновлено. Натисніть «Продовжити».");
  EXPECT_EQ(SaveBackups::List().size(), 3u);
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
