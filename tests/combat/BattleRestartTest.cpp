#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "combat/BattleSystem.h"
#include "core/Localization.h"
#include "game/GameManager.h"
#include "persistence/SaveAndLoadManager.h"
#include "platform/io/Preferences.h"
#include "platform/text/TextFormat.h"
#include "player/PlayerCharacter.h"
#include "support/GameSceneTest.h"
#include "world/Location.h"
#include "world/MapManager.h"

namespace ash::test {
namespace {

// Leaving in the middle of a fight costs what an escape costs, settled at the next start from
// the files on disk: the process is gone and every file (the save, the preferences) is read again.
class BattleRestartTest : public RestartGameTest {
 protected:
  void SetUp() override {
    RestartGameTest::SetUp();
    Bind();
  }
  void Bind() {
    ASSERT_NE(GameManager::Instance, nullptr);
    player = GameManager::Instance->Player;
    battle = GetScene().FindObjectOfType<BattleSystem>(true);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(battle, nullptr);
  }
  // The game stops (killed: nothing more is written; or closed: it saves as it quits) and starts
  // again on the same folder.
  void Restart(bool closedByWindow) {
    RestartGameTest::Restart(closedByWindow);
    Bind();
  }
  Location* Place(int id) { return GameManager::Instance->Map->GetLocationById(id); }
  // Stamina, place and its safety as saved on disk, then a fight at that place.
  void SaveThenFight() {
    player->currentStamina = 40;
    engine->Pause(true);  // writes the save
    engine->Pause(false);
    placeId = player->currentLocation->id;
    safetyBefore = player->currentLocation->safetyRating;
    Script("fight ash_hound");
    ASSERT_TRUE(battle->isBattleActive);
    need = battle->escapeNeed;
    ASSERT_GT(need, 0);
  }

  PlayerCharacter* player = nullptr;
  BattleSystem* battle = nullptr;
  int placeId = 0;
  int safetyBefore = 0;
  int need = 0;
};

TEST_F(BattleRestartTest, LeavingMidFightCostsAnEscapeOnceWhetherClosedOrKilled) {
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "the window closed" : "the game killed");
    SaveThenFight();
    Restart(closed);
    EXPECT_FALSE(battle->isBattleActive);
    EXPECT_FLOAT_EQ(player->currentStamina, 40.0f - static_cast<float>(need));
    const int lost = safetyBefore - Place(placeId)->safetyRating;
    EXPECT_GE(lost, 2);
    EXPECT_LE(lost, 6);
    Script("expect **/Banner/MessageText " +
           FormatIndexed(Localization::GetLocalisedValue("_action_loss_safety"), {-lost}));
    EXPECT_FALSE(Preferences::Instance().HasKey(BattleSystem::kLeftFightNeedKey));
    // Settled once: the next start (the cost saved with the game) takes nothing more.
    engine->Pause(true);
    engine->Pause(false);
    const int safetyAfter = Place(placeId)->safetyRating;
    Restart(false);
    EXPECT_FLOAT_EQ(player->currentStamina, 40.0f - static_cast<float>(need));
    EXPECT_EQ(Place(placeId)->safetyRating, safetyAfter);
  }
}

TEST_F(BattleRestartTest, AFightThatEndedOrAGameThatIsNewPaysNothingAtTheNextStart) {
  // Escaped for real: the escape's own cost, once.
  SaveThenFight();
  battle->AttemptEscape();
  ASSERT_FALSE(battle->isBattleActive);
  engine->Pause(true);
  const float stamina = player->currentStamina;
  const int safety = Place(placeId)->safetyRating;
  Restart(false);
  EXPECT_FLOAT_EQ(player->currentStamina, stamina);
  EXPECT_EQ(Place(placeId)->safetyRating, safety);

  // Killed mid-fight, then the save is gone (a new game): the old game's fight is dropped unpaid.
  SaveThenFight();
  NewProcess();
  std::filesystem::remove(dataDir.Path() / SaveAndLoadManager::kFileName);
  Preferences::Instance().Reset();
  Preferences::Instance().Open(dataDir.Path() / "preferences.json");
  Boot();
  EXPECT_FALSE(Preferences::Instance().HasKey(BattleSystem::kLeftFightNeedKey));
  EXPECT_TRUE(log->Contains("[BattleSystem] Незавершений бій належав іншій грі: не зараховано."));
}

}  // namespace
}  // namespace ash::test
