#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "audio/AudioBackend.h"
#include "audio/AudioComponents.h"
#include "core/Localization.h"
#include "core/SceneTransition.h"
#include "game/GameManager.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "persistence/SaveAndLoadManager.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "world/MapComponents.h"
#include "world/WorldComponents.h"

namespace ash::test {
namespace {

// The title's Play with a save too long to load in one frame: the loading screen, what the player
// can do meanwhile, a restart in the middle, a damaged save.
class SaveLoading : public EngineFixture {
 protected:
  // More than two frames' worth of items, so that a load takes three frames.
  static constexpr int kItems = static_cast<int>(2 * GameManager::kLoadItemsPerFrame) + 500;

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
