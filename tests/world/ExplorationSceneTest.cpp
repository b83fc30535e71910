#include <gtest/gtest.h>

#include "audio/AudioBackend.h"
#include "audio/AudioComponents.h"
#include "combat/MutantDatabase.h"
#include "core/Localization.h"
#include "game/GameManager.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"
#include "world/MapComponents.h"
#include "world/MapManager.h"
#include "world/WorldComponents.h"

namespace ash::test {
namespace {

// The shipped game scene with its real exploration screen, reached from the hub.
class ExplorationSceneTest : public EngineFixture {
 protected:
  void SetUp() override {
    AudioBackend::UseSilent();
    EngineFixture::SetUp();
    RegisterAudioComponents();
    RegisterWorldComponents();
    RegisterMapComponents();
    LoadScene("GameScene");
    Frames(1);
    manager = GameManager::Instance ? GameManager::Instance->Exploration : nullptr;
    ASSERT_NE(manager, nullptr);
    player = GameManager::Instance->Player;
    // Until the start-up places the player, the player stands at the map's first location (or
    // at one made here when the scene has no map locations).
    if (MapManager* map = GameManager::Instance->Map) location = map->StartingLocation();
    if (!location) {
      GameObject* place =
          BuildLayout(GetScene(), R"({"name":"TestPlace","Location":{"id":2,"subLocationName":"_ui_hub_map"}})");
      location = place->GetComponent<Location>();
    }
    player->currentLocation = location;
    manager->SetLocation(location);
    // These tests are about the step and its displays: no mutant is around to start a fight.
    MutantDatabase::Clear();
    Frames(1);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    AudioBackend::UseSilent();
  }
  std::string ScreenText(const std::string& name) {
    return Find("**/ExplorationPanel/**/" + name)->GetComponent<Label>()->text;
  }

  ExplorationManager* manager = nullptr;
  PlayerCharacter* player = nullptr;
  Location* location = nullptr;
};

TEST_F(ExplorationSceneTest, TheHubOpensTheScreenAndOneStepShowsOnTheStatusDisplay) {
  Script("click **/MainMenuPanel/**/ExploreButton");
  ASSERT_TRUE(Find("**/ExplorationPanel")->IsVisible());
  EXPECT_FALSE(Find("**/ExplorationPanel/**/TravelStatus/Root")->ActiveSelf());
  EXPECT_FALSE(Find("**/ExplorationPanel/**/AnomalyStartButton")->ActiveSelf());
  EXPECT_EQ(ScreenText("StaminaText"), "50/50");
  const std::string perLevel = std::to_string(location->requiredStepsForLevel);
  EXPECT_EQ(ScreenText("SteplText"), "0/" + perLevel);
  EXPECT_EQ(ScreenText("NameText"), location->LocalisedPlaceName());

  Script(R"(click **/ExplorationPanel/**/ExploreButton
            frames 1)");
  EXPECT_FALSE(Find("**/MainMenuPanel/**/MapButton")->GetComponent<Button>()->interactable);  // hot keys locked
  EXPECT_GT(Find("**/ExplorationPanel/**/ExplorationFill")->GetComponent<Image>()->fillAmount, 0.0f);
  Script("wait 1\nexpect **/ExplorationPanel/**/SteplText 1/" + perLevel);
  EXPECT_EQ(location->explorationSteps, 1);
  EXPECT_TRUE(Find("**/MainMenuPanel/**/MapButton")->GetComponent<Button>()->interactable);
}

TEST_F(ExplorationSceneTest, TheAutoButtonRunsStepsAndItsCaptionFollows) {
  Script("click **/MainMenuPanel/**/ExploreButton");
  Script("click **/ExplorationPanel/**/AutoExploreButton");
  EXPECT_EQ(ScreenText("AutoExploreButton/Caption"), Localization::GetLocalisedValue("_ui_auto_explore_stop"));
  Script(R"(wait 2
            frames 1)");  // the read-out follows on the next frame
  EXPECT_EQ(location->explorationSteps, 2);
  EXPECT_EQ(ScreenText("StaminaText"), "48.5/50");  // 50 (capped) - 1, then + 0.5 - 1
  Script("click **/ExplorationPanel/**/AutoExploreButton");
  EXPECT_EQ(ScreenText("AutoExploreButton/Caption"), Localization::GetLocalisedValue("_ui_auto_explore_start"));
  Script("wait 1");
  EXPECT_EQ(ScreenText("AutoExploreButton/Caption"), "Авто");
  EXPECT_FALSE(manager->HasAutoExplorationRoutine());
  EXPECT_EQ(location->explorationSteps, 3);
  // The caption is in the player's language, whichever state it shows.
  Localization::SetLanguage(Localization::Language::English);
  EXPECT_EQ(ScreenText("AutoExploreButton/Caption"), "Auto");
  Script("click **/ExplorationPanel/**/AutoExploreButton");
  Localization::SetLanguage(Localization::Language::Russ);
  EXPECT_EQ(ScreenText("AutoExploreButton/Caption"), "Остановить авто");
}

// A language switch during play changes the status box and the trip's lines at once, not at the
// next step.
TEST_F(ExplorationSceneTest, EveryTextOnTheScreenFollowsALanguageSwitchAtOnce) {
  Script("click **/MainMenuPanel/**/ExploreButton");
  Location* target = nullptr;
  for (Location* place : GetScene().FindObjectsOfType<Location>(true)) {
    if (place != location && !target) target = place;
  }
  ASSERT_NE(target, nullptr);
  manager->SetTargetLocation(target, 5);
  Frames(1);
  for (auto language :
       {Localization::Language::English, Localization::Language::Russ, Localization::Language::Ukraine}) {
    Localization::SetLanguage(language);
    SCOPED_TRACE(Localization::GetLocalisedValue("_traveling_to"));
    EXPECT_EQ(ScreenText("NameText"), location->LocalisedPlaceName());
    EXPECT_EQ(ScreenText("SafetyText"),
              Localization::GetLocalisedValue(std::string(SafetyLevelName(location->safetyLevel))));
    EXPECT_EQ(ScreenText("LevelText").rfind(Localization::GetLocalisedValue("exploration_level"), 0), 0u);
    EXPECT_NE(ScreenText("ToText").find(target->LocalisedPlaceName()), std::string::npos);
    EXPECT_EQ(ScreenText("StatusText"), Localization::GetLocalisedValue("_traveling_to"));
  }
}

// A full backpack does not leave the auto button saying "stop" without a word: the notice says
// why, and the step button, which cannot search now, becomes the way to the trader.
TEST_F(ExplorationSceneTest, AFullBackpackSaysWhyAutoWaitsAndLeadsToTheTrader) {
  Localization::SetLanguage(Localization::Language::Russ);
  while (player->inventory->HasFreeSlot()) {
    auto item = std::make_unique<ItemInstance>(ItemDatabase::GetById("helmet_felt_hood"), 1);
    ASSERT_TRUE(player->inventory->TryAddItem(item));
  }
  Script("click **/MainMenuPanel/**/ExploreButton\nclick **/ExplorationPanel/**/AutoExploreButton\nframes 2");
  EXPECT_EQ(ScreenText("NoticeText"), Localization::GetLocalisedValue("_action_auto_inventory_full"));
  for (auto language :
       {Localization::Language::Ukraine, Localization::Language::English, Localization::Language::Russ}) {
    Localization::SetLanguage(language);
    EXPECT_EQ(ScreenText("ExploreButton/Caption"), Localization::GetLocalisedValue("_ui_explore_to_dealer"));
  }
  Script("click **/ExplorationPanel/**/ExploreButton\nframes 2");
  EXPECT_TRUE(Find("**/TradersPanel/**/TraderPanel")->IsVisible());
  EXPECT_FALSE(Find("**/TradersPanel/**/MedicPanel")->IsVisible());
  // Room again: the step button searches once more.
  player->inventory->TakeItem(0);
  Script("key Escape\nframes 1\nclick **/MainMenuPanel/**/ExploreButton\nframes 1");
  EXPECT_EQ(ScreenText("ExploreButton/Caption"), Localization::GetLocalisedValue("_ui_explore_step"));
}

}  // namespace
}  // namespace ash::test
