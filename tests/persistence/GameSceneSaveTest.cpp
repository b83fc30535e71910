#include <gtest/gtest.h>

#include <filesystem>

#include "WriterGate.h"
#include "audio/AudioBackend.h"
#include "audio/AudioComponents.h"
#include "core/Localization.h"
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

}  // namespace
}  // namespace ash::test
