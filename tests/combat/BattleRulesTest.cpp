/*
 * Checks the rules that keep a fight consistent while it runs and after it ends: it holds one
 * hot-key lock, takes one action per press, runs alone and leaves nothing pending. Most tests
 * start a fight, strike so that an enemy answer is on its way, end the fight early, and then let
 * time pass to see that nothing more happens. The strike's damage is fixed at 4 by the queued
 * rolls, so health left over shows exactly how many actions took effect.
 */
#include <gtest/gtest.h>

#include "combat/BattleFixture.h"

namespace ash::test {
namespace {

// --- the hot-key lock ---------------------------------------------------------------------------

TEST_F(BattleTest, AFightHoldsOneHotKeyLockAndGivesItBackOnce) {
  // Someone else (an exploration step, say) already holds one.
  GameManager::Instance->SetHotKeyLockState(true);
  // The button shows the lock's effect: it cannot be pressed while the count is above zero.
  auto* mapButton = Find("World/MapButton")->GetComponent<Button>();
  ASSERT_TRUE(Start(hound));
  EXPECT_EQ(LockCount(), 2);
  EXPECT_TRUE(battle->HoldsHotKeyLock());
  EXPECT_FALSE(mapButton->interactable);

  // Two answers in flight; the first one ends the fight.
  SetMutant(1000.0f, 60.0f, 0.0f);
  // Two floats for each of the two strikes, then the defeat's safety roll and one more integer for
  // what the defeat takes.
  Draws().Float(50).Float(50).Float(50).Float(50).Int(5).Int(1);
  battle->PlayerAttack();
  battle->PlayerAttack();
  // Below the answer's 60 damage, so the first answer ends the fight while the second is still
  // waiting.
  player->currentHealth = 50;
  LetAnswersLand();
  ASSERT_FALSE(battle->isBattleActive);
  // The fight returned its own lock and left the other holder's in place. A second return would
  // make this 0 and open the hot keys too early.
  EXPECT_EQ(LockCount(), 1);
  EXPECT_FALSE(battle->HoldsHotKeyLock());

  // Ending again, or more answers, give nothing back twice.
  battle->EndBattle(true, false);
  battle->EnemyAttack();
  EXPECT_EQ(LockCount(), 1);
  EXPECT_EQ(finishedCalls, 1);
  // Releasing the outside lock brings the count to zero, so the button works again.
  GameManager::Instance->SetHotKeyLockState(false);
  EXPECT_TRUE(mapButton->interactable);
}

// --- a finished fight takes no more damage ------------------------------------------------------

struct LateAnswerCase {
  const char* name;
  Outcome ending;  // how the fight ends inside the answer's tenth of a second
};

class BattleLateAnswerTest : public BattleTest, public ::testing::WithParamInterface<LateAnswerCase> {};

TEST_P(BattleLateAnswerTest, AnAnswerStillPendingWhenTheFightEndsIsDropped) {
  WearGrenade(1, 1, 1, 100);
  ASSERT_TRUE(Start(hound));
  SetMutant(50.0f, 30.0f, 0.0f);
  auto& draws = Draws();
  draws.Float(50).Float(50);  // a strike that leaves the mutant standing
  draws.Int(4);               // the end's safety roll
  battle->PlayerAttack();
  ASSERT_EQ(battle->PendingEnemyAttacks(), 1);

  // Half of the answer's delay, so the answer is still on its way when the fight ends.
  Wait(0.05f);
  if (GetParam().ending == Outcome::Escape) {
    battle->AttemptEscape();
  } else {
    battle->ThrowGrenade();  // 100 against the 46 left
  }
  ASSERT_FALSE(battle->isBattleActive);
  // Ending the fight empties the queue at once; the answer is not left to be ignored when its time
  // comes.
  EXPECT_EQ(battle->PendingEnemyAttacks(), 0);

  LetAnswersLand();
  EXPECT_FLOAT_EQ(player->currentHealth, 100.0f);
  EXPECT_TRUE(PlayerPopups().empty());
  // With a start position of 0, rfind can match only at the beginning, so this asks that no line
  // starts with the tag.
  for (const auto& line : log->Texts()) EXPECT_EQ(line.rfind("[EnemyAttack]", 0), std::string::npos) << line;
  EXPECT_TRUE(draws.Exhausted());
}

INSTANTIATE_TEST_SUITE_P(Endings, BattleLateAnswerTest,
                         ::testing::Values(LateAnswerCase{"Escape", Outcome::Escape},
                                           LateAnswerCase{"GrenadeKill", Outcome::Victory}),
                         [](const ::testing::TestParamInfo<LateAnswerCase>& p) { return std::string(p.param.name); });

TEST_F(BattleTest, AnAnswerFromTheLastFightNeverLandsInTheNextOne) {
  ASSERT_TRUE(Start(hound));
  SetMutant(1000.0f, 30.0f, 0.0f);
  Draws().Float(50).Float(50).Int(2);
  battle->PlayerAttack();
  battle->AttemptEscape();
  ASSERT_TRUE(Start(hound));  // at once, inside the old answer's tenth of a second
  SetMutant(1000.0f, 30.0f, 0.0f);
  // The new fight is active by now, so a test of that flag alone would let the old answer through.
  // It has to be dropped when its own fight ends.
  LetAnswersLand();
  EXPECT_FLOAT_EQ(player->currentHealth, 100.0f);
  EXPECT_TRUE(battle->isBattleActive);
  EXPECT_EQ(battle->PendingEnemyAttacks(), 0);
}

// --- one press, one action; nothing after the end -----------------------------------------------

TEST_F(BattleTest, OnePressActsOnceEvenInALaterFight) {
  // Several fights in a row reveal a click handler that is added at each start and not removed:
  // the second fight's press would then strike twice and leave 992 instead of 996.
  for (int fight = 0; fight < 3; ++fight) {
    SCOPED_TRACE(fight);
    ASSERT_TRUE(Start(hound));
    SetMutant(1000.0f, 1.0f, 0.0f);
    auto& draws = Draws();
    draws.Float(50).Float(50);
    // Health carries over between the fights, one point lower each time, so the loss is measured
    // from here.
    const float health = player->currentHealth;
    Script("click **/BattlePanel/**/AttackButton");
    EXPECT_FLOAT_EQ(MutantHp(), 996.0f);
    EXPECT_EQ(battle->PendingEnemyAttacks(), 1);
    LetAnswersLand();
    EXPECT_FLOAT_EQ(player->currentHealth, health - 1.0f);
    EXPECT_TRUE(draws.Exhausted());
    Draws().Int(2);
    Script("click **/BattlePanel/**/EscapeButton");
    ASSERT_FALSE(battle->isBattleActive);
    // An escape costs 4 stamina. Without the refill 10 would fall to 6 and then 2, and the third
    // escape button would be closed.
    player->currentStamina = 10;
  }
  EXPECT_EQ(finishedCalls, 3);
  EXPECT_EQ(log->Count("Втеча вдалася!"), 3);
}

TEST_F(BattleTest, NothingActsAfterTheFightHasEnded) {
  WearGrenade(2, 1, 2, 10);
  ItemInstance* medkit = WearMedkit(2, 1, 2, 10);
  ASSERT_TRUE(Start(hound));
  SetMutant(1000.0f, 30.0f, 0.0f);
  Draws().Int(2);
  battle->AttemptEscape();
  ASSERT_FALSE(battle->isBattleActive);

  const float stamina = player->currentStamina;
  const float hp = MutantHp();
  const int rating = here->safetyRating;
  // Below the maximum, so that a medkit that still worked would visibly heal.
  player->currentHealth = 40;
  // Records whatever is asked for, so even a roll whose result went unused would show up.
  auto& draws = Recorded();
  // Actions after the end must be silent as well, so the log's length is compared afterwards.
  const std::size_t lines = log->Lines().size();
  battle->PlayerAttack();
  battle->ThrowGrenade();
  battle->UseMedkit();
  battle->AttemptEscape();
  battle->EnemyAttack();
  battle->EndBattle(false, false);
  LetAnswersLand();

  EXPECT_FLOAT_EQ(player->currentStamina, stamina);
  EXPECT_FLOAT_EQ(player->currentHealth, 40.0f);
  EXPECT_FLOAT_EQ(MutantHp(), hp);
  EXPECT_FLOAT_EQ(medkit->medkitCharge, 2.0f);
  EXPECT_EQ(here->safetyRating, rating);
  EXPECT_EQ(finishedCalls, 1);
  EXPECT_EQ(LockCount(), 0);
  EXPECT_EQ(log->Lines().size(), lines);
  EXPECT_TRUE(draws.asked.empty());
  EXPECT_EQ(Plays("Heartbeat"), 1);
}

// --- one fight at a time ------------------------------------------------------------------------

TEST_F(BattleTest, ASecondFightCannotStartWhileOneRuns) {
  // A separate copy, so the address tells which definition the running fight uses.
  MutantDefinition other = hound;
  other.id = "other";
  other.mutantSprite = "mutant_crow";
  int otherFinished = 0;
  bool labXCalled = false;
  ASSERT_TRUE(Start(hound));
  EXPECT_FALSE(battle->StartBattle(
      &other, [&] { ++otherFinished; }, 0));
  EXPECT_FALSE(battle->StartLabXBattle(
      &other, [&](bool) { labXCalled = true; }, 3));
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "[BattleSystem] Бій уже триває: новий не розпочато."));
  EXPECT_EQ(battle->mutant, &hound);
  EXPECT_FALSE(battle->IsLabXMode());
  EXPECT_EQ(LockCount(), 1);
  Draws().Int(2);
  // Ending the first fight calls its own callback and neither of the refused ones, so a refused
  // start keeps nothing.
  battle->AttemptEscape();
  EXPECT_EQ(finishedCalls, 1);
  EXPECT_EQ(otherFinished, 0);
  EXPECT_FALSE(labXCalled);
  EXPECT_EQ(LockCount(), 0);
}

TEST_F(BattleTest, NoFightWithoutAMutant) {
  EXPECT_FALSE(battle->StartBattle(
      nullptr, [this] { ++finishedCalls; }, 0));
  // The refusal comes before anything is taken: no panel, no lock, no active fight.
  EXPECT_FALSE(battle->isBattleActive);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(LockCount(), 0);
}

// The panel is one of the level-3 panels that the back key closes; a running fight shows again.
TEST_F(BattleTest, TheFightPanelCannotBeClosedAwayMidFight) {
  ASSERT_TRUE(Start(hound));
  Find("World/BattlePanel")->SetActive(false);
  // One frame is enough for the running fight to show its panel again.
  Frames(1);
  EXPECT_TRUE(PanelShown());
  Draws().Int(2);
  battle->AttemptEscape();
  // After the end the same frame step must not bring the panel back.
  Frames(1);
  EXPECT_FALSE(PanelShown());
}

}  // namespace
}  // namespace ash::test
