#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/Localization.h"
#include "game/GameManager.h"
#include "persistence/SaveAndLoadManager.h"
#include "persistence/SaveBackups.h"
#include "persistence/SaveExportFile.h"
#include "platform/io/DataStorage.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"
#include "world/MapManager.h"

namespace ash::test {
namespace {

// Restoring a backup or importing a file from inside a running game: the game on screen is
// replaced by the one on disk, and nothing the old game still does writes it back.
class InGameReplaceTest : public EngineFixture {
 protected:
  DataStorage& Storage() { return DataStorage::Instance(); }
  PlayerCharacter* Player() { return GameManager::Instance ? GameManager::Instance->Player : nullptr; }
  std::string Text(const std::string& path) { return Find(path)->GetComponent<Label>()->text; }
  bool Shown(const std::string& path) { return Find(path) && Find(path)->ActiveInHierarchy(); }
  static float MoneyIn(const std::string& saveText) {
    return nlohmann::json::parse(saveText)["playerData"]["currentMoney"].get<float>();
  }
  // A new game saved with `money`, then played on to `later` (saved as well, so the first is a
  // backup), then to `unsaved` without a save.
  void PlayThrough(float money, float later, float unsaved) {
    LoadScene("GameScene");
    Frames(2);
    Script("click **/ClassButton_Scientist\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2");
    ASSERT_NE(Player(), nullptr);
    Player()->currentMoney = money;
    Script("pause\nresume");
    Player()->currentMoney = later;
    Script("pause\nresume\nframes 1");
    Player()->currentMoney = unsaved;
  }
  // The backup row of the one whose save holds `money`.
  std::optional<int> RowOf(float money) {
    const auto list = SaveBackups::List();
    for (size_t i = 0; i < list.size(); ++i) {
      if (MoneyIn(Storage().ReadAll(list[i].saveFile).value_or("{}")) == money) return static_cast<int>(i);
    }
    return std::nullopt;
  }
  bool HasBackupWith(float money) { return RowOf(money).has_value(); }
  // The scene switch: the closing cover, the loading, then the new scene's game loaded (counted
  // by its signal, since the new game manager may take the old one's address).
  void AwaitReload() {
    int loads = 0;
    Connection counting = GameManager::OnGameLoaded.Connect([&loads] { ++loads; });
    for (int i = 0; i < 600 && loads == 0; ++i) Frames(1);
    ASSERT_EQ(loads, 1);
    Frames(1);
  }
  void Restart() {
    NewProcess();
    LoadScene("GameScene");
    Frames(3);
  }
};

TEST_F(InGameReplaceTest, ARestoreReplacesTheRunningGameAndSurvivesTheAutosaveAndARestart) {
  PlayThrough(1111.0f, 2222.0f, 3333.0f);
  const auto row = RowOf(1111.0f);
  ASSERT_TRUE(row);
  Script("click **/HubButtons/SettingsButton\nframes 1\nclick **/SettingsPanel/BackupsButton\nframes 1");
  EXPECT_EQ(Text("**/BackupsPanel/Hint"),
            "Відновлення чи імпорт замінить гру, яку ви зараз граєте; її спершу буде збережено як резервну копію.");
  const std::string restore = "**/BackupsPanel/**/Backup" + std::to_string(*row) + "/RestoreButton";
  // No: nothing changes, and the game goes on saving.
  Script("click " + restore + "\nframes 1\nclick **/ConfirmDialog/**/NoButton\nframes 1");
  EXPECT_FLOAT_EQ(Player()->currentMoney, 3333.0f);
  Script("click " + restore + "\nframes 1");
  EXPECT_TRUE(Text("**/ConfirmDialog/**/Message").starts_with("Відновити гру від "));
  Script("click **/ConfirmDialog/**/YesButton\nframes 1");
  // The game on screen was kept first, with its latest play.
  EXPECT_TRUE(HasBackupWith(3333.0f));
  EXPECT_FLOAT_EQ(MoneyIn(*Storage().ReadAll("save.json")), 1111.0f);
  AwaitReload();
  ASSERT_NE(Player(), nullptr);
  EXPECT_FLOAT_EQ(Player()->currentMoney, 1111.0f);
  EXPECT_EQ(Text("**/Banner/MessageText"), "Гру відновлено з резервної копії.");
  EXPECT_TRUE(Shown("**/MainMenuPanel"));
  // The next autosave writes the restored game, now played on.
  Player()->currentMoney += 1.0f;
  Script("wait 61");
  SaveAndLoadManager::FlushWrites();  // the autosave is written in the background
  EXPECT_FLOAT_EQ(MoneyIn(*Storage().ReadAll("save.json")), 1112.0f);
  Restart();
  ASSERT_NE(Player(), nullptr);
  EXPECT_FLOAT_EQ(Player()->currentMoney, 1112.0f);
}

TEST_F(InGameReplaceTest, AFileDroppedDuringAGameIsCheckedAskedAboutThenPlayed) {
  PlayThrough(1111.0f, 2222.0f, 3333.0f);
  auto save = nlohmann::json::parse(*Storage().ReadAll("save.json"));
  save["playerData"]["currentMoney"] = 4444.0f;
  auto write = [this](const std::string& name, const std::string& text) {
    const auto path = dataDir.Path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  };
  const std::string good = write("friend.ashsave", *SaveExportFile::Write(save.dump(), std::nullopt));
  // A wrong file is refused at once, without a question, and changes nothing.
  Script("drop " + write("notes.ashsave", "{}") + "\nframes 1");
  EXPECT_EQ(Text("**/Banner/MessageText"), "Це не експортована гра Ashwalker або файл пошкоджено; нічого не змінено.");
  EXPECT_FALSE(Shown("**/ConfirmDialog"));
  const struct {
    Localization::Language language;
    const char* question;
  } languages[] = {
      {Localization::Language::Russ,
       "Импортировать игру из файла friend.ashsave? Текущая игра будет сохранена как резервная копия."},
      {Localization::Language::English, "Import the game from friend.ashsave? The current game is kept as a backup."},
      {Localization::Language::Ukraine,
       "Імпортувати гру з файлу friend.ashsave? Поточну гру буде збережено як резервну копію."},
  };
  for (const auto& c : languages) {
    Localization::SetLanguage(c.language);
    Script("drop " + good + "\nframes 1");
    EXPECT_EQ(Text("**/ConfirmDialog/**/Message"), c.question);
    Script("key Escape\nframes 1");  // No
    EXPECT_FALSE(Shown("**/ConfirmDialog"));
  }
  EXPECT_FLOAT_EQ(MoneyIn(*Storage().ReadAll("save.json")), 2222.0f);
  Script("drop " + good + "\nframes 1\nclick **/ConfirmDialog/**/YesButton");
  AwaitReload();
  EXPECT_FLOAT_EQ(Player()->currentMoney, 4444.0f);
  EXPECT_EQ(Text("**/Banner/MessageText"), "Гру імпортовано; попередню збережено як резервну копію.");
  EXPECT_TRUE(HasBackupWith(3333.0f));
  Script("pause\nresume");
  Restart();
  EXPECT_FLOAT_EQ(Player()->currentMoney, 4444.0f);
}

// Restoring the oldest backup during a game: the running game's save first rotates the backups,
// and the one being restored must not be the one that goes.
TEST_F(InGameReplaceTest, TheOldestBackupRestoresDuringAGame) {
  LoadScene("GameScene");
  Frames(2);
  Script("click **/ClassButton_Scientist\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2");
  for (int i = 1; i <= SaveBackups::kKeep + 1; ++i) {
    Player()->currentMoney = 100.0f * static_cast<float>(i);
    Script("pause\nresume");
  }
  const auto list = SaveBackups::List();
  ASSERT_EQ(list.size(), static_cast<std::size_t>(SaveBackups::kKeep));
  const float oldest = MoneyIn(*Storage().ReadAll(list.back().saveFile));
  EXPECT_FLOAT_EQ(oldest, 100.0f);
  Player()->currentMoney = 999.0f;  // unsaved play: its save rotates the oldest out, but for the pin
  Script("click **/HubButtons/SettingsButton\nframes 1\nclick **/SettingsPanel/BackupsButton\nframes 1");
  // The oldest is the last row, below the ones in view: scrolled to first.
  auto* scroll = Find("**/BackupsPanel/**/BackupsScroll")->GetComponent<ScrollView>();
  GetScene().ApplyLayouts();
  scroll->SetScrollOffset(scroll->MaxOffset());
  Frames(1);
  Script("click **/BackupsPanel/**/Backup" + std::to_string(SaveBackups::kKeep - 1) +
         "/RestoreButton\nframes 1\nclick **/ConfirmDialog/**/YesButton\nframes 1");
  AwaitReload();
  ASSERT_NE(Player(), nullptr);
  EXPECT_FLOAT_EQ(Player()->currentMoney, oldest);
  EXPECT_EQ(Text("**/Banner/MessageText"), "Гру відновлено з резервної копії.");
  EXPECT_TRUE(HasBackupWith(999.0f));
}

// Export during a game writes the game as played (not the last save), with the trip under way,
// and importing that file brings the trip back too: the snapshot still belongs to its save.
TEST_F(InGameReplaceTest, AnExportDuringAGameHoldsThePlayedGameAndItsTrip) {
  const auto documents = dataDir.Path() / "Documents";
  setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  PlayThrough(1111.0f, 2222.0f, 3333.0f);
  ExplorationManager* exploration = GameManager::Instance->Exploration;
  ASSERT_NE(exploration, nullptr);
  Location* target = nullptr;
  for (Location* place : GameManager::Instance->Map->locations) {
    if (place && place != exploration->currentLocation) target = place;
  }
  ASSERT_NE(target, nullptr);
  const int targetId = target->id;  // the scene and its places are rebuilt by the reload
  exploration->SetTargetLocation(target, 7);
  Script("click **/HubButtons/SettingsButton\nframes 1\nclick **/SettingsPanel/BackupsButton\nframes 1");
  Script("click **/BackupsPanel/**/ExportButton\nframes 1");
  EXPECT_TRUE(Text("**/BackupsPanel/**/Status").starts_with("Гру експортовано: "));
  std::filesystem::path file;
  for (const auto& entry : std::filesystem::directory_iterator(documents)) file = entry.path();
  ASSERT_FALSE(file.empty());
  std::ifstream in(file);
  const auto read = SaveExportFile::Read(std::string(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_FLOAT_EQ(MoneyIn(read.save), 3333.0f);
  // Played on, then the file is imported: the game and its trip come back.
  Player()->currentMoney = 5555.0f;
  exploration->CancelTravel();
  Script("key Escape\nframes 1\nkey Escape\nframes 1\ndrop " + file.string() +
         "\nframes 1\nclick **/ConfirmDialog/**/YesButton");
  AwaitReload();
  ASSERT_NE(Player(), nullptr);
  EXPECT_FLOAT_EQ(Player()->currentMoney, 3333.0f);
  ASSERT_NE(GameManager::Instance->Exploration, nullptr);
  EXPECT_EQ(
      GameManager::Instance->Exploration->targetLocation ? GameManager::Instance->Exploration->targetLocation->id : -1,
      targetId);
  Restart();
  EXPECT_EQ(
      GameManager::Instance->Exploration->targetLocation ? GameManager::Instance->Exploration->targetLocation->id : -1,
      targetId);
  unsetenv("XDG_DOCUMENTS_DIR");
}

}  // namespace
}  // namespace ash::test
