#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "WriterGate.h"
#include "audio/AudioBackend.h"
#include "audio/AudioComponents.h"
#include "core/Localization.h"
#include "core/SceneTransition.h"
#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "persistence/ExplorationStateJson.h"
#include "persistence/GameDataJson.h"
#include "persistence/SaveAndLoadManager.h"
#include "platform/io/DataStorage.h"
#include "platform/ui/Widgets.h"
#include "player/ClassManager.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "support/GameReset.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"
#include "world/MapComponents.h"
#include "world/MapManager.h"
#include "world/WorldComponents.h"

namespace ash::test {
namespace {

// The shipped game scene: a game played, the app sent to the background, the process gone, and
// the game started again on the same data folder.
class GameSceneSave : public EngineFixture {
 protected:
  void SetUp() override {
    AudioBackend::UseSilent();
    EngineFixture::SetUp();
    RegisterAudioComponents();
    RegisterWorldComponents();
    RegisterMapComponents();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    AudioBackend::UseSilent();
  }
  void StartGame() {
    LoadScene("GameScene");
    Frames(3);
    gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(SaveAndLoadManager::Instance, nullptr);
    player = gm->Player;
    ASSERT_NE(player, nullptr);
    ASSERT_NE(gm->Map, nullptr);
    ASSERT_NE(gm->Exploration, nullptr);
  }
  static std::unique_ptr<ItemInstance> Item(const char* id, int level) {
    const ItemBase* definition = ItemDatabase::GetById(id);
    EXPECT_NE(definition, nullptr) << id;
    return std::make_unique<ItemInstance>(definition, level);
  }

  GameManager* gm = nullptr;
  PlayerCharacter* player = nullptr;
};

TEST_F(GameSceneSave, EverythingTheGameSavesIsBackAfterARestart) {
  StartGame();
  ASSERT_TRUE(ClassManager::Instance->IsNewGame());
  Script("click **/ClassSelectionPanel/ContinueButton\nframes 1");
  ASSERT_FALSE(ClassManager::Instance->IsNewGame());

  // A little of everything: numbers, kits, a backpack with gaps, worn gear, places, a trip.
  MapManager& map = *gm->Map;
  ASSERT_GE(map.locations.size(), 3u);
  player->characterName = "Tester";
  player->currentMoney = 4321.5f;
  player->currentRadiation = 12.5f;
  player->currentHealth = 61.25f;
  player->upgradeKits.AddKit(ItemRarity::Rare, 2);
  player->upgradeKits.AddKit(ItemRarity::Legendary, 1);
  const int backpackSize = player->inventory->SlotCount();
  ASSERT_GE(backpackSize, 8);
  player->inventory->SetItem(backpackSize - 1, Item("rifle_heron", 6));
  auto detector = Item("detector_tin_clicker", 3);
  detector->AddAffix("AddPower", RolledAffix(0.5f, "I"));
  player->inventory->SetItem(backpackSize - 3, std::move(detector));
  player->equipment->SetItem(static_cast<int>(EquipmentSlotType::TacticalVest), Item("vest_fishing", 2));
  player->equipment->SetItem(static_cast<int>(EquipmentSlotType::Amulet), Item("amulet_bone_charm", 1));
  map.locations[0]->ApplySaveData({map.locations[0]->id, 777, Faction::Scientists, true, 3, 12});
  map.locations[2]->ApplySaveData({map.locations[2]->id, -333, Faction::Bandits, true, 0, 5});
  gm->Exploration->SetTargetLocation(map.locations[2], 6);
  gm->Exploration->safeStepCounter = 3;

  engine->Pause(true);
  const nlohmann::ordered_json saved = GameDataJson::ToJson(SaveAndLoadManager::GatherGameData());
  const ExplorationManagerState trip = gm->Exploration->GetState();
  ASSERT_EQ(trip.mode, ExplorationMode::Traveling);

  NewProcess();
  StartGame();
  EXPECT_TRUE(log->Contains(LogLevel::Info, "[SaveAndLoadManager] Game loaded."));
  EXPECT_FALSE(ClassManager::Instance->IsNewGame());
  EXPECT_FALSE(Find("**/ClassSelectionPanel")->IsVisible());  // a loaded game skips the choice
  EXPECT_EQ(GameDataJson::ToJson(SaveAndLoadManager::GatherGameData()).dump(1), saved.dump(1));
  EXPECT_EQ(gm->Exploration->GetState(), trip);
  EXPECT_EQ(gm->Exploration->targetLocation, gm->Map->locations[2]);
  EXPECT_EQ(player->upgradeKits.GetCount(ItemRarity::Legendary), 1.0f);
  EXPECT_EQ(player->inventory->GetItem(backpackSize - 3)->affixes.Count(), 1);
  EXPECT_EQ(player->currentLocation, gm->Map->locations[0]);
}

// Leaving the game scene (the hub's menu button, the way to a language change) saves, so
// the play since the last pause is there on return; while the class is still to be chosen,
// neither the save nor the snapshot is written.
TEST_F(GameSceneSave, LeavingTheGameSceneSavesButNeverBeforeTheClassChoice) {
  StartGame();
  ASSERT_TRUE(ClassManager::Instance->IsNewGame());
  Script("click **/MenuButton\nwait 2.2");
  ASSERT_EQ(engine->ActiveSceneName(), "StartScene");
  EXPECT_FALSE(std::filesystem::exists(dataDir / "save.json"));
  EXPECT_FALSE(std::filesystem::exists(dataDir / "exploration_state.json"));

  Script("click **/PlayButton\nwait 2.2\nframes 3\nclick **/ClassSelectionPanel/ContinueButton\nframes 1");
  ASSERT_EQ(engine->ActiveSceneName(), "GameScene");
  player = GameManager::Instance->Player;
  ASSERT_FALSE(ClassManager::Instance->IsNewGame());
  player->currentMoney = 777;
  GameManager::Instance->Map->locations[0]->explorationSteps = 3;
  Script("click **/MenuButton\nwait 2.2");
  ASSERT_EQ(engine->ActiveSceneName(), "StartScene");
  ASSERT_TRUE(std::filesystem::exists(dataDir / "save.json"));
  EXPECT_TRUE(std::filesystem::exists(dataDir / "exploration_state.json"));

  Script("click **/PlayButton\nwait 2.2\nframes 3");
  ASSERT_EQ(engine->ActiveSceneName(), "GameScene");
  EXPECT_FALSE(ClassManager::Instance->IsNewGame());
  EXPECT_FALSE(Find("**/ClassSelectionPanel")->IsVisible());
  EXPECT_EQ(GameManager::Instance->Player->currentMoney, 777.0f);
  EXPECT_EQ(GameManager::Instance->Map->locations[0]->explorationSteps, 3);
}

// A new game is on disk as soon as its class is chosen: a browser tab closed right after (no
// pause, no quit reaches the game) starts again on that game, not on the class choice.
TEST_F(GameSceneSave, TheChosenClassIsOnDiskBeforeAnythingElseHappens) {
  StartGame();
  ASSERT_TRUE(ClassManager::Instance->IsNewGame());
  Script("click **/ClassSelectionPanel/ContinueButton\nframes 1");
  ASSERT_FALSE(ClassManager::Instance->IsNewGame());
  NewProcess();
  StartGame();
  EXPECT_FALSE(ClassManager::Instance->IsNewGame());
  EXPECT_FALSE(Find("**/ClassSelectionPanel")->IsVisible());
}

// While saves fail, the hub shows a lasting warning in the player's language; the next save that
// goes through takes it away.
TEST_F(GameSceneSave, FailingSavesShowALastingWarningUntilOneGoesThrough) {
  StartGame();
  Script("click **/ClassSelectionPanel/ContinueButton\nframes 1");
  GameObject* warning = engine->GetScene().Root().FindDescendant("SaveWarning")->FindDescendant("Content");
  ASSERT_NE(warning, nullptr);
  EXPECT_FALSE(warning->ActiveInHierarchy());
  DataStorage::Instance().faultHook = [](WriteStep step) { return step != WriteStep::Sync; };
  // Something to save: a save the disk already holds is not written again.
  GameManager::Instance->Player->currentMoney += 5;
  engine->Pause(true);
  engine->Pause(false);
  Frames(2);
  EXPECT_TRUE(warning->ActiveInHierarchy());
  // It reads in the language the player switches to, at once.
  for (auto language :
       {Localization::Language::Russ, Localization::Language::English, Localization::Language::Ukraine}) {
    Localization::SetLanguage(language);
    EXPECT_EQ(Find("**/SaveWarning/**/Text")->GetComponent<Label>()->text,
              Localization::GetLocalisedValue("_save_failing_warning"));
  }
  Wait(SaveAndLoadManager::kAutosaveSeconds + 1);  // the autosave tries again, still in vain
  SaveAndLoadManager::FlushWrites();               // the writer is done with the hook
  EXPECT_TRUE(warning->ActiveInHierarchy());
  DataStorage::Instance().faultHook = nullptr;
  Wait(SaveAndLoadManager::kAutosaveSeconds + 1);
  SaveAndLoadManager::FlushWrites();
  EXPECT_FALSE(warning->ActiveInHierarchy());
  EXPECT_TRUE(std::filesystem::exists(dataDir / "save.json"));
}

// An autosave that fails on the writer thread reaches the frame thread as the same lasting
// warning: not while the write is under way, and on the first frame after it failed.
TEST_F(GameSceneSave, AnAutosaveThatFailsOnTheWriterShowsTheWarningOnTheNextFrame) {
  StartGame();
  Script("click **/ClassSelectionPanel/ContinueButton\nframes 1");
  GameObject* warning = engine->GetScene().Root().FindDescendant("SaveWarning")->FindDescendant("Content");
  ASSERT_NE(warning, nullptr);
  SaveAndLoadManager& saves = *SaveAndLoadManager::Instance;
  {
    WriterGate gate(WriteStep::Sync);
    player->currentMoney += 5;
    Wait(SaveAndLoadManager::kAutosaveSeconds + 0.5f);
    gate.AwaitHeld();
    EXPECT_TRUE(saves.Writing());
    EXPECT_FALSE(warning->ActiveInHierarchy()) << "a failure was shown before the write ended";
    gate.Open();
    while (saves.Writing()) std::this_thread::yield();
    EXPECT_FALSE(saves.SavesFailing()) << "taken in only on a frame";
    Frames(1);
    EXPECT_TRUE(saves.SavesFailing());
    EXPECT_TRUE(warning->ActiveInHierarchy());
    EXPECT_EQ(Find("**/SaveWarning/**/Text")->GetComponent<Label>()->text,
              Localization::GetLocalisedValue("_save_failing_warning"));
  }
  // Nothing changed since, but the failed save is written again at the next autosave.
  Wait(SaveAndLoadManager::kAutosaveSeconds + 0.5f);
  SaveAndLoadManager::FlushWrites();
  EXPECT_FALSE(warning->ActiveInHierarchy());
  ASSERT_TRUE(std::filesystem::exists(dataDir / "save.json"));
  EXPECT_EQ(GameDataJson::Read(dataDir.Read("save.json")).data->playerData->currentMoney, player->currentMoney);
}

// Going to the background, quitting and leaving the scene wait for the writer, even with an
// autosave still under way: right after them the files on disk hold the running game, paired.
TEST_F(GameSceneSave, BackgroundQuitAndLeavingFindTheGameOnDiskAtOnce) {
  struct Files {
    std::string save, snapshot;
  };
  // Read past the game: nothing here waits for the writer.
  const auto read = [this] { return Files{dataDir.Read("save.json"), dataDir.Read("exploration_state.json")}; };
  struct Case {
    const char* moment;
    std::function<Files()> act;  // the files right after the moment
  };
  const Case cases[] = {
      {"going to the background",
       [&] {
         engine->Pause(true);
         return read();
       }},
      {"quitting",
       [&] {
         engine->Quit();
         return read();
       }},
      {"leaving the scene",
       [&] {
         Files files;  // read as the scene is left, after the game manager's save
         const auto token = Engine::OnSceneLeaving.Subscribe([&] { files = read(); });
         Script("click **/MenuButton\nwait 2.2");
         Engine::OnSceneLeaving.Unsubscribe(token);
         return files;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    NewProcess();
    std::filesystem::remove(dataDir / "save.json");
    std::filesystem::remove(dataDir / "exploration_state.json");
    StartGame();
    Script("click **/ClassSelectionPanel/ContinueButton\nframes 1");
    SlowWriter slow(std::chrono::milliseconds(60));
    player->currentMoney = 111;
    Wait(SaveAndLoadManager::kAutosaveSeconds + 0.1f);  // the autosave, slow to finish
    player->currentMoney = 222;
    gm->Exploration->safeStepCounter = 9;
    const Files files = c.act();
    const auto save = GameDataJson::Read(files.save);
    ASSERT_TRUE(save.data && save.data->playerData);
    EXPECT_EQ(save.data->playerData->currentMoney, 222.0f);
    const auto snapshot = ExplorationStateJson::Read(files.snapshot);
    ASSERT_TRUE(snapshot.state);
    EXPECT_EQ(snapshot.state->safeStepCounter, 9);
    EXPECT_EQ(snapshot.saveMark, SaveAndLoadManager::ContentMark(files.save));
  }
}

// The title's Play with a save too long to load in one frame: the loading screen, what the player
// can do meanwhile, a restart in the middle, a damaged save.
class SaveLoading : public GameSceneSave {
 protected:
  // More than two frames' worth of items, so that a load takes three frames.
  static constexpr int kItems = static_cast<int>(2 * GameManager::kLoadItemsPerFrame) + 500;

  // A game with kItems in the backpack, on disk; the process gone.
  void SaveALongGame() {
    LoadScene("GameScene");
    Frames(3);
    Script("click **/ClassSelectionPanel/ContinueButton\nframes 1");
    Inventory* backpack = GameManager::Instance->Player->inventory;
    const auto& all = ItemDatabase::GetAll();
    for (int i = backpack->FilledSlotCount(); i < kItems; ++i) {
      auto item = std::make_unique<ItemInstance>(all[static_cast<std::size_t>(i) % all.size()], 1);
      ASSERT_TRUE(backpack->TryAddItem(item));
    }
    ASSERT_TRUE(GameManager::Instance->SaveNow());
    NewProcess();
  }

  // From the title, Play, then frames until the game scene is there.
  void PlayFromTheTitle() {
    LoadScene("StartScene");
    Frames(2);
    Script("click **/PlayButton");
    for (int i = 0; i < 2000 && engine->ActiveSceneName() != "GameScene"; ++i) Frames(1);
    ASSERT_EQ(engine->ActiveSceneName(), "GameScene");
    Frames(1);  // the scene's starts
  }

  // Frames until the game is loaded, one at a time, each checked while it is not.
  int FramesUntilLoaded(const std::function<void()>& whileLoading) {
    int frames = 0;
    for (; frames < 2000 && !GameManager::Instance->IsGameLoaded(); ++frames) {
      whileLoading();
      Frames(1);
    }
    return frames;
  }

  std::string Percentage() { return Find("**/SceneTransition/LoadingPercentage")->GetComponent<Label>()->text; }
  [[nodiscard]] bool Covered() {
    const auto* cover = Find("**/SceneTransition")->GetComponent<FadeGroup>();
    return cover->alpha == 1.0f && cover->blocksRaycasts;
  }
};

// The cover shows the load's progress in whole percents, growing, and stays until every item is
// back; keys and taps reach nothing beneath it; then it opens on the whole game.
TEST_F(SaveLoading, ALongBackpackLoadsBehindTheCoverOverSeveralFrames) {
  SaveALongGame();
  PlayFromTheTitle();
  ASSERT_FALSE(GameManager::Instance->IsGameLoaded()) << "the whole backpack was put back in the scene's first frame";
  std::vector<std::string> shown;
  const int frames = FramesUntilLoaded([&] {
    EXPECT_TRUE(Covered());
    shown.push_back(Percentage());
    Script("key Escape\nkey F\ntap 540 1700");  // the hub's menu and map keys, a tap on its buttons
  });
  EXPECT_GE(frames, 1);
  ASSERT_FALSE(shown.empty());
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LE(std::stoi(shown[i - 1]), std::stoi(shown[i]));
  EXPECT_EQ(shown.back().back(), '%');
  EXPECT_EQ(GameManager::Instance->Player->inventory->FilledSlotCount(), kItems);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "[SaveAndLoadManager] Game loaded."));
  Wait(1);
  EXPECT_FALSE(Find("**/SceneTransition")->GetComponent<FadeGroup>()->blocksRaycasts);
  EXPECT_EQ(engine->ActiveSceneName(), "GameScene") << "a key or tap during the load left the game";
  EXPECT_FALSE(Find("**/MapPanel")->IsVisible());
}

// Closing, pausing or leaving while the load is under way saves nothing (the scene holds only part
// of the game), so a restart then finds the whole game again.
TEST_F(SaveLoading, ARestartInTheMiddleOfTheLoadLosesNothing) {
  SaveALongGame();
  const std::string before = dataDir.Read("save.json");
  for (const char* how : {"paused", "quit", "killed"}) {
    SCOPED_TRACE(how);
    PlayFromTheTitle();
    ASSERT_FALSE(GameManager::Instance->IsGameLoaded());
    EXPECT_FALSE(GameManager::Instance->SaveNow());
    engine->Pause(true);
    engine->Pause(false);
    if (std::string(how) == "quit") engine->Quit();
    if (std::string(how) == "killed") {
      Kill();
    } else {
      NewProcess();
    }
    EXPECT_EQ(dataDir.Read("save.json"), before);
  }
  PlayFromTheTitle();
  FramesUntilLoaded([] {});
  EXPECT_EQ(GameManager::Instance->Player->inventory->FilledSlotCount(), kItems);
}

// A save that cannot be read, read ahead at the title's Play, takes the path it always took: kept
// aside, the player told, a new game.
TEST_F(SaveLoading, ADamagedSaveReadAheadIsKeptAsideAndANewGameBegins) {
  dataDir.Write("save.json", "{\"playerData\": {\"currentMoney\": ");
  PlayFromTheTitle();
  FramesUntilLoaded([] {});
  bool refused = false;
  for (const std::string& line : log->Texts())
    refused = refused || line.starts_with("[SaveAndLoadManager] Failed to load save: [json.exception.parse_error");
  EXPECT_TRUE(refused);
  EXPECT_TRUE(SaveAndLoadManager::Instance->KeptUnreadableSave());
  EXPECT_FALSE(std::filesystem::exists(dataDir / "save.json"));
  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir.Path()))
    kept = kept || entry.path().filename().string().starts_with("save.corrupt-");
  EXPECT_TRUE(kept);
  Wait(1);
  EXPECT_TRUE(Find("**/ClassSelectionPanel")->IsVisible());
}

}  // namespace
}  // namespace ash::test
