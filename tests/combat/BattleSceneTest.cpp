#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>

#include "combat/ActiveMutant.h"
#include "combat/BattleSystem.h"
#include "core/Localization.h"
#include "game/GameManager.h"
#include "items/Inventory.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Renderer.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Widgets.h"
#include "player/ClassManager.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"

namespace ash::test {
namespace {

// The shipped game scene with its real battle screen, after a new game has chosen a class.
class BattleSceneTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    LoadScene("GameScene");
    Frames(2);
    Script(R"(click **/ClassButton_Scientist
              click **/ClassSelectionPanel/**/ContinueButton
              frames 2)");
    ASSERT_NE(GameManager::Instance, nullptr);
    player = GameManager::Instance->Player;
    exploration = GameManager::Instance->Exploration;
    battle = GetScene().FindObjectOfType<BattleSystem>(true);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(exploration, nullptr);
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(player->currentLocation, nullptr);
  }
  bool PanelVisible() { return Find("**/BattlePanel")->IsVisible(); }
  bool HotKeysOpen() { return Find("**/MainMenuPanel/**/MapButton")->GetComponent<Button>()->interactable; }

  PlayerCharacter* player = nullptr;
  ExplorationManager* exploration = nullptr;
  BattleSystem* battle = nullptr;
};

TEST_F(BattleSceneTest, AFightStartedByScriptIsWonWithTheAttackButtonAndPaysOut) {
  Location* place = player->currentLocation;
  const int ratingBefore = place->safetyRating;
  const int carriedBefore = player->inventory->FilledSlotCount();
  // Bare hands crit only on a roll of exactly 0: four such strikes fell the hound of the first
  // place, and its armour drop (chance 0.3) passes on 0. The rest of the loot rolls freely.
  auto& draws = Draws();
  for (int i = 0; i < 4; ++i) draws.Float(0).Float(0);
  draws.Float(0);

  Script("fight ash_hound");
  EXPECT_TRUE(PanelVisible());
  EXPECT_TRUE(HasAny(exploration->pauseReasons, PauseReason::Battle));
  EXPECT_FALSE(HotKeysOpen());
  EXPECT_EQ(Find("**/BattlePanel/**/PlayerIcon")->GetComponent<Image>()->sprite,
            ClassManager::Instance->GetClassInfo(PlayerClass::Scientist)->sprite);
  EXPECT_EQ(Find("**/BattlePanel/**/EnemyIcon")->GetComponent<Image>()->sprite, "mutant_hound");

  // The back key does not close a running fight away.
  Script("key Space\nframes 2");
  EXPECT_TRUE(PanelVisible());

  // Every attack hits (the draws above, critically at most as hard as three plain hits): the
  // mutant answers every attack but the last.
  const ActiveMutant& foe = *battle->currentMutant;
  const float hit = std::max(player->TotalStats().damage - foe.scaledArmor, 1.0f);
  const int mostPresses = static_cast<int>(std::ceil(foe.scaledMaxHealth / hit));
  const float answer = std::max(foe.scaledDamage - player->TotalStats().ProtectionVsMutants, 1.0f);
  int presses = 0;
  while (battle->isBattleActive && presses < 20) {
    Script("click **/BattlePanel/**/AttackButton\nwait 0.15");
    ++presses;
  }
  ASSERT_FALSE(battle->isBattleActive);
  EXPECT_GE(presses, 2);
  EXPECT_LE(presses, mostPresses);
  Frames(1);
  EXPECT_FALSE(PanelVisible());
  EXPECT_GT(player->inventory->FilledSlotCount(), carriedBefore);
  const int delta = place->safetyRating - ratingBefore;
  EXPECT_GE(delta, 3);
  EXPECT_LE(delta, 7);
  Script("expect **/Banner/MessageText " +
         FormatIndexed(Localization::GetLocalisedValue("_action_victory_safety"), {delta}));
  EXPECT_FALSE(exploration->IsPaused());
  EXPECT_TRUE(HotKeysOpen());
  EXPECT_FLOAT_EQ(player->currentHealth, 100.0f - static_cast<float>(presses - 1) * answer);
}

TEST_F(BattleSceneTest, TheFightCommandChecksWhatItIsGiven) {
  struct Case {
    const char* line;
    const char* error;
  };
  for (Case c :
       {Case{"fight", "usage: fight MUTANT_ID [LEVEL]"}, Case{"fight no_such_mutant", "no such mutant: no_such_mutant"},
        Case{"fight ash_hound two", "bad level: two"}, Case{"fight ash_hound -3", "bad level: -3"},
        Case{"fight ash_hound 2 3", "usage: fight MUTANT_ID [LEVEL]"}}) {
    const auto result = driver->Run(c.line);
    EXPECT_FALSE(result.ok) << c.line;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.line << ": " << result.error;
    EXPECT_FALSE(battle->isBattleActive);
    EXPECT_FALSE(exploration->IsPaused());
  }

  Script("fight ash_hound 5");
  EXPECT_EQ(battle->currentMutant->level, 5);
  const auto again = driver->Run("fight ash_hound");
  EXPECT_FALSE(again.ok);
  EXPECT_NE(again.error.find("a fight is already running"), std::string::npos) << again.error;
  EXPECT_EQ(GameManager::Instance->hotKeyLockCount, 1);

  // An escape lifts the battle pause as well.
  player->currentStamina = 50;
  Script("click **/BattlePanel/**/EscapeButton");
  EXPECT_FALSE(battle->isBattleActive);
  EXPECT_FALSE(exploration->IsPaused());
  EXPECT_EQ(GameManager::Instance->hotKeyLockCount, 0);
}

// The fight's screen is made ahead (its pictures and texts, in the frame the fight starts and a
// few more at most) and then drawn from that: the same picture, pixel for pixel, as one that
// paints everything as it draws.
TEST_F(BattleSceneTest, TheFightScreenMadeAheadIsTheSamePictureAsOneDrawnOnDemand) {
  Renderer ahead(GetScene());
  ahead.Render();  // the hub, before the fight
  const std::vector<Uint32> hub = Pixels(ahead.Surface());
  Script("fight ash_hound");
  int held = 0;
  Renderer::CacheSizes made;
  for (ahead.Render(); ahead.Damage().empty() && held <= Renderer::kMostHeldAheadFrames; ahead.Render()) {
    EXPECT_EQ(Pixels(ahead.Surface()), hub) << "the frames that make the fight's screen keep the last picture";
    made = ahead.Caches();
    ++held;
  }
  EXPECT_GE(held, 1);
  EXPECT_LE(held, Renderer::kMostHeldAheadFrames);
  EXPECT_FALSE(ahead.Damage().empty());
  // Each held frame makes a few milliseconds' worth: on a slow build (sanitizers, a loaded
  // machine) the last held frame may end with more to make, which the drawing frame paints.
  if (held < Renderer::kMostHeldAheadFrames) {
    EXPECT_EQ(ahead.Caches().pictures, made.pictures) << "every picture of the fight's screen was made ahead";
    EXPECT_EQ(ahead.Caches().glyphs, made.glyphs) << "and every text";
  }
  Renderer onDemand(GetScene());
  onDemand.RenderAll();
  EXPECT_EQ(Pixels(ahead.Surface()), Pixels(onDemand.Surface()));
}

}  // namespace
}  // namespace ash::test
