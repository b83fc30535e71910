#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "audio/AudioBackend.h"
#include "core/Localization.h"
#include "game/GameManager.h"
#include "items/Inventory.h"
#include "items/ItemUtils.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "world/ExplorationEventSystem.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"

namespace ash::test {
namespace {

// The shipped game scene and its event content: two steps on the exploration screen, the
// first with nothing but the air, the second with a find.
class ExplorationEventSceneTest : public EngineFixture {
 protected:
  void SetUp() override {
    AudioBackend::UseSilent();
    EngineFixture::SetUp();
    LoadScene("GameScene");
    Frames(2);
    ASSERT_NE(GameManager::Instance, nullptr);
    manager = GameManager::Instance->Exploration;
    player = GameManager::Instance->Player;
    ASSERT_NE(manager, nullptr);
    events = GetScene().FindObjectOfType<ExplorationEventSystem>();
    ASSERT_NE(events, nullptr);
    ASSERT_EQ(manager->eventSystem, events);
    ASSERT_NE(manager->currentLocation, nullptr);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    AudioBackend::UseSilent();
  }
  static std::string L(const std::string& key) { return Localization::GetLocalisedValue(key); }

  ExplorationManager* manager = nullptr;
  PlayerCharacter* player = nullptr;
  ExplorationEventSystem* events = nullptr;
};

TEST_F(ExplorationEventSceneTest, AStepShowsTheAirAndTheNextOneAFindOnTheNoticeLine) {
  Script("click **/MainMenuPanel/**/ExploreButton");
  ASSERT_EQ(manager->currentLocation->id, 1);
  // What this test is about is the line; a fight or kits after the find would take it over.
  events->fightEvents.clear();
  events->upgradeKitEvents.clear();

  // The sixth line of the air; hint, loot, fight and kit all missed.
  Draws().Int(5).Float(0.99f).Float(0.99f).Float(0.99f).Float(0.99f);
  Script(R"(click **/ExplorationPanel/**/ExploreButton
            wait 1.1)");
  Script("expect **/NoticeText " + L("_event_atmo_06"));

  std::set<const ItemInstance*> before;
  for (const auto& item : player->inventory->Items()) before.insert(item.get());
  // The air, a missed hint, then the first loot event (a small find) and the first place of
  // the first armour kind (a level-1 helmet); the item's own rolls follow from the fallback.
  Draws().Int(0).Float(0.99f).Float(0.0f).Float(0.0f).Int(0).Int(0).Int(0);
  Script(R"(click **/ExplorationPanel/**/ExploreButton
            wait 1.1)");
  const ItemInstance* found = nullptr;
  for (const auto& item : player->inventory->Items()) {
    if (item && !before.contains(item.get())) found = item.get();
  }
  ASSERT_NE(found, nullptr);
  ASSERT_NE(found->baseData, nullptr);
  EXPECT_EQ(found->baseData->uniqueId, "helmet_felt_hood");
  // The line reads the plain text; the name itself is in the colour of the item's rarity.
  const std::string shown = FormatIndexed(L("_action_loot_found_item"),
                                          {ItemUtils::GetRarityHex(found->rarity), L("_item_helmet_felt_hood") + " I"});
  Script("expect **/NoticeText " + std::regex_replace(shown, std::regex("<[^>]*>"), ""));
  EXPECT_EQ(Find("**/NoticeText")->GetComponent<Label>()->text, shown);
}

}  // namespace
}  // namespace ash::test
