/*
 * Checks manual steps and automatic runs at one location: timing, the hot-key lock, stamina,
 * pauses, radiation and level-up. A step takes one second either way, so the tests move the clock
 * in halves and wholes of a second and look at the state before and after a step lands. A step
 * gives 0.5 stamina back, and an automatic one then pays 1. Two signs of an automatic run are kept
 * apart: isAutoExploring is false during a pause, while HasAutoExplorationRoutine stays true as
 * long as the routine exists.
 */
#include <gtest/gtest.h>

#include "ExplorationFixture.h"

namespace ash::test {
namespace {

TEST_F(ExplorationTest, TheGameLoadedSignalPutsTheManagerWherePlayerStands) {
  EXPECT_EQ(manager->currentLocation, here);
  EXPECT_EQ(manager->character, player);
  EXPECT_FALSE(TravelShown());
  EXPECT_EQ(Text("Status/NameText"), Place(here));
  EXPECT_EQ(Text("Status/SteplText"), "0/100");
}

TEST_F(ExplorationTest, AManualStepTakesOneSecondAndHoldsTheHotKeyLockOnlyForItsTimer) {
  Script("click World/Screen/ExploreButton");
  EXPECT_TRUE(manager->IsStepRunning());
  EXPECT_FALSE(ExploreButton()->interactable);
  EXPECT_EQ(LockCount(), 1);
  EXPECT_FALSE(Find("World/MapButton")->GetComponent<Button>()->interactable);

  // The fill follows the elapsed share of the second, 0.5 of 1 here, and the tolerance of 0.02
  // leaves room for whole frames.
  Wait(0.5f);
  EXPECT_NEAR(Fill(), 0.5f, 0.02f);
  EXPECT_EQ(here->explorationSteps, 0);  // nothing lands before the second is over
  EXPECT_EQ(LockCount(), 1);

  Wait(0.5f);
  EXPECT_FALSE(manager->IsStepRunning());
  EXPECT_EQ(here->explorationSteps, 1);
  EXPECT_EQ(Text("Status/SteplText"), "1/100");
  EXPECT_EQ(LockCount(), 0);
  EXPECT_TRUE(Find("World/MapButton")->GetComponent<Button>()->interactable);
  EXPECT_EQ(Fill(), 0.0f);
  EXPECT_TRUE(ExploreButton()->interactable);
  EXPECT_EQ(SearchSounds(), 1);
}

// The gain of 0.5 is capped at the maximum of 10, so 9.8 ends at 10 and not 10.3, while -0.3 rises
// to 0.2. The five cases share one location, hence five steps at the end.
TEST_F(ExplorationTest, ManualStepsCostNoStaminaAndGiveHalfAPointBack) {
  struct Case {
    float before;
    float after;
  };
  // No stamina check: a step at 0 or below still runs and still gives back.
  for (Case c : {Case{10, 10}, Case{3, 3.5f}, Case{9.8f, 10}, Case{0, 0.5f}, Case{-0.3f, 0.2f}}) {
    SCOPED_TRACE(c.before);
    player->currentStamina = c.before;
    Step();
    EXPECT_FLOAT_EQ(player->currentStamina, c.after);
  }
  EXPECT_EQ(here->explorationSteps, 5);
}

TEST_F(ExplorationTest, OnlyOneStepRunsAtATime) {
  Script("click World/Screen/ExploreButton");
  auto result = driver->Run("click World/Screen/ExploreButton");
  EXPECT_FALSE(result.ok);      // the button is not clickable during the step
  manager->StartExploration();  // nor does a call from elsewhere start a second one
  Wait(0.5f);
  manager->StartExploration();
  // With the half second before, 2.5 seconds pass in all, enough for a queued second step to land
  // and show in the count.
  Wait(2.0f);
  EXPECT_EQ(here->explorationSteps, 1);
  EXPECT_EQ(LockCount(), 0);
}

TEST_F(ExplorationTest, WidgetsAreFoundUnderTheirScreenOnly) {
  // The hub has an ExploreButton of its own; it must not start steps.
  Script("click World/ExploreButton");
  EXPECT_FALSE(manager->IsStepRunning());
  EXPECT_EQ(manager->exploreButton, ExploreButton());
}

TEST_F(ExplorationTest, NoStepWithoutACurrentLocation) {
  manager->SetLocation(nullptr);
  Script("click World/Screen/ExploreButton");
  EXPECT_FALSE(manager->IsStepRunning());
  Wait(1.0f);
  EXPECT_EQ(LockCount(), 0);
}

TEST_F(ExplorationTest, StaminaReadOutAndAutoButtonFollowStaminaEveryFrame) {
  struct Case {
    float stamina;
    const char* text;
    bool clickable;
  };
  // The limit lies strictly above 0: 0.1 is enough for an automatic run, 0 is not.
  for (Case c :
       {Case{10, "10/10", true}, Case{0.1f, "0.1/10", true}, Case{0, "0/10", false}, Case{-0.3f, "-0.3/10", false}}) {
    player->currentStamina = c.stamina;
    Frames(1);
    EXPECT_EQ(Text("StaminaText"), c.text);
    EXPECT_EQ(AutoButton()->interactable, c.clickable) << c.stamina;
  }
  // Stamina is still -0.3 from the last case, so the call is refused for the same reason as the
  // button.
  manager->StartAutoExploration();  // not from a call either
  EXPECT_FALSE(manager->HasAutoExplorationRoutine());
  EXPECT_EQ(AutoCaption(), "Auto");  // the idle caption, in English
}

// Stamina only has to be above 0 before a step, not cover its price: 1.2 + 0.5 - 1 = 0.7, then
// 0.2, which still lets a third step run down to -0.3. There the routine ends by itself.
TEST_F(ExplorationTest, AutomaticRunFromStaminaOnePointTwoTakesThreeStepsAndEndsBelowZero) {
  player->currentStamina = 1.2f;
  Script("click World/Screen/AutoExploreButton");
  EXPECT_TRUE(manager->isAutoExploring);
  EXPECT_EQ(AutoCaption(), L("_ui_auto_explore_stop"));
  for (float expected : {0.7f, 0.2f, -0.3f}) {
    Wait(1.0f);
    EXPECT_NEAR(player->currentStamina, expected, 1e-5f);
  }
  EXPECT_FALSE(manager->HasAutoExplorationRoutine());
  EXPECT_FALSE(manager->isAutoExploring);
  EXPECT_EQ(AutoCaption(), "Auto");  // the idle caption, in English
  Wait(3.0f);
  EXPECT_EQ(here->explorationSteps, 3);
  EXPECT_EQ(LockCount(), 0);
  EXPECT_EQ(SearchSounds(), 3);
}

// The order of gain and cost matters: paying first would give 10 - 1 + 0.5 = 9.5 after the first
// step instead of 9. From 9 the cap no longer applies, so the second step gives 9 + 0.5 - 1 = 8.5.
TEST_F(ExplorationTest, AnAutomaticStepAtFullStaminaCostsAWholePoint) {
  manager->StartAutoExploration();
  Wait(1.0f);
  EXPECT_FLOAT_EQ(player->currentStamina, 9.0f);  // +0.5 is capped at 10, then -1
  Wait(1.0f);
  EXPECT_FLOAT_EQ(player->currentStamina, 8.5f);
}

TEST_F(ExplorationTest, AStopRequestEndsTheRunAfterTheCurrentStep) {
  manager->StartAutoExploration();
  Wait(0.5f);
  Script("click World/Screen/AutoExploreButton");
  EXPECT_EQ(AutoCaption(), L("_ui_auto_explore_start"));
  EXPECT_TRUE(manager->HasAutoExplorationRoutine());  // the step under way is finished first
  Wait(0.5f);
  EXPECT_FALSE(manager->HasAutoExplorationRoutine());
  EXPECT_EQ(AutoCaption(), "Auto");  // the idle caption, in English
  // The request is cleared along with the routine, so that it cannot carry over into the next run.
  EXPECT_FALSE(manager->shouldStopAutoExploring);
  EXPECT_FLOAT_EQ(player->currentStamina, 9.0f);
  Wait(2.0f);
  EXPECT_EQ(here->explorationSteps, 1);
}

// Reasons combine by bitwise or, so each owner releases just its own bit and the manager stays
// paused while one remains.
TEST_F(ExplorationTest, PauseReasonsAreBitsAndAnyOneHolds) {
  EXPECT_FALSE(manager->IsPaused());
  manager->RequestPause(PauseReason::Battle);
  manager->RequestPause(PauseReason::MapOpen);
  EXPECT_EQ(manager->pauseReasons, PauseReason::Battle | PauseReason::MapOpen);
  manager->ReleasePause(PauseReason::Battle);
  EXPECT_TRUE(manager->IsPaused());
  manager->ReleasePause(PauseReason::Inventory);  // not set: no change
  EXPECT_EQ(manager->pauseReasons, PauseReason::MapOpen);
  manager->ReleasePause(PauseReason::MapOpen);
  EXPECT_FALSE(manager->IsPaused());
}

// Two reasons overlap. The step under way lands at 1.0 second, then the routine idles but
// survives, and the caption keeps offering the stop. Releasing Battle alone changes nothing, since
// Modal still holds.
TEST_F(ExplorationTest, APauseHoldsTheAutomaticRoutineWhichGoesOnWhenAllReasonsClear) {
  manager->StartAutoExploration();
  Wait(0.5f);
  manager->RequestPause(PauseReason::Battle);  // a fight found during the step
  manager->RequestPause(PauseReason::Modal);
  EXPECT_FALSE(manager->isAutoExploring);
  Wait(0.5f);
  EXPECT_EQ(here->explorationSteps, 1);  // the step under way finishes
  Wait(3.0f);
  EXPECT_EQ(here->explorationSteps, 1);
  EXPECT_TRUE(manager->HasAutoExplorationRoutine());
  EXPECT_EQ(AutoCaption(), L("_ui_auto_explore_stop"));
  manager->ReleasePause(PauseReason::Battle);
  Wait(2.0f);
  EXPECT_EQ(here->explorationSteps, 1);
  manager->ReleasePause(PauseReason::Modal);
  Wait(1.0f + 1.0f / 120);  // the routine looks again on the next frame, then steps
  EXPECT_EQ(here->explorationSteps, 2);
}

// One routine, never two: a press while the routine waits in a pause stops it at once, and a
// later press starts exactly one new routine.
TEST_F(ExplorationTest, PressingAutoWhileTheRoutineWaitsInAPauseStopsIt) {
  // The pause comes right after the start, so the first step still finishes at 1.0 second and at
  // 1.5 the routine is waiting. The two ASSERTs make sure of that state before the press.
  manager->StartAutoExploration();
  manager->RequestPause(PauseReason::Battle);
  Wait(1.5f);
  ASSERT_TRUE(manager->HasAutoExplorationRoutine());
  ASSERT_FALSE(manager->isAutoExploring);

  Script("click World/Screen/AutoExploreButton");
  EXPECT_FALSE(manager->HasAutoExplorationRoutine());
  EXPECT_EQ(AutoCaption(), "Auto");  // the idle caption, in English
  manager->ReleasePause(PauseReason::Battle);
  Wait(2.0f);
  EXPECT_EQ(here->explorationSteps, 1);  // the stopped routine did not wake up

  Script("click World/Screen/AutoExploreButton");
  Wait(3.0f);
  EXPECT_EQ(here->explorationSteps, 4);  // one step a second: a single routine
  // The wait ends on a step boundary, where the next step may or may not hold its lock, so 0 and 1
  // are both fine, while 2 would mean steps running side by side.
  EXPECT_LE(LockCount(), 1);
}

// The manual step runs from 0 to 1.0 second and the automatic one from 1.0 to 2.0, although it was
// asked for at 0.5.
TEST_F(ExplorationTest, AutoWaitsForAManualStepInsteadOfRunningBesideIt) {
  manager->StartExploration();
  Wait(0.5f);
  manager->StartAutoExploration();
  Wait(0.5f);
  EXPECT_EQ(here->explorationSteps, 1);
  EXPECT_EQ(LockCount(), 1);  // the automatic step has begun, alone
  Wait(1.0f);
  EXPECT_EQ(here->explorationSteps, 2);
}

// A step is safe when the protection covers the location's radiation. Ten safe steps in a row take
// 5 off, 12 to 7, and the counter returns to 0. With 4 a step against protection 3, the remaining
// 1 is added, 12 to 13. At zero radiation nothing is counted.
TEST_F(ExplorationTest, SafeStepsShedRadiation) {
  struct Case {
    const char* name;
    bool hasRadiation;
    float perStep;
    float protection;
    float startRadiation;
    int steps;
    float radiation;
    int counter;
  };
  const Case cases[] = {
      {"ten clean steps shed five", false, 0, 0, 12, 10, 7, 0},
      {"nine are not enough", false, 0, 0, 12, 9, 12, 9},
      {"protection equal to the exposure is safe", true, 4, 4, 12, 10, 7, 0},
      {"an exposed step restarts the count", true, 4, 3, 12, 1, 13, 0},
      {"no radiation, no counting", false, 0, 0, 0, 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    here->hasRadiation = c.hasRadiation;
    here->radiationPerStep = c.perStep;
    player->bonusFromEquipment.RadiationProtection = c.protection;
    player->currentRadiation = c.startRadiation;
    // The counter lives in the manager and would carry over between cases, such as the 9 left by
    // the second one.
    manager->safeStepCounter = 0;
    for (int i = 0; i < c.steps; ++i) Step();
    EXPECT_FLOAT_EQ(player->currentRadiation, c.radiation);
    EXPECT_EQ(manager->safeStepCounter, c.counter);
  }
}

TEST_F(ExplorationTest, SheddingRadiationSaysHowMuch) {
  here->hasRadiation = false;
  player->currentRadiation = 12;
  // Starting at 9 makes the single step below the tenth safe one, which takes 5 off.
  manager->safeStepCounter = 9;
  Step();
  // The notice line shows the remark behind its main message (here none).
  const std::string line = Find("World/Notice")->GetComponent<Label>()->text;
  const std::string remark = FormatIndexed(L("_action_radiation_removed"), {5.0f});
  EXPECT_EQ(line, remark);
  EXPECT_NE(remark.find("-5"), std::string::npos);
}

// Without the restart, the count of 5 would reach ten after five more safe steps. Instead nine
// leave the 16 untouched and the tenth brings 16 - 5 = 11.
TEST_F(ExplorationTest, AnUnsafeStepInTheMiddleRestartsTheCount) {
  player->currentRadiation = 12;
  here->hasRadiation = false;
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(manager->safeStepCounter, 5);
  here->hasRadiation = true;  // 4 a step, no protection
  Step();
  EXPECT_EQ(manager->safeStepCounter, 0);
  here->hasRadiation = false;
  for (int i = 0; i < 9; ++i) Step();
  EXPECT_FLOAT_EQ(player->currentRadiation, 16);  // 12 + 4, not yet shed
  Step();
  EXPECT_FLOAT_EQ(player->currentRadiation, 11);
}

TEST_F(ExplorationTest, TheAnomalyButtonStaysHiddenWithoutADetector) {
  GameObject* button = Find("World/Screen/AnomalyStartButton");
  // The button is switched on by hand before each of the two calls, so finding it off shows that
  // the call itself hid it.
  button->SetActive(true);
  manager->CheckCanAnomaly();
  EXPECT_FALSE(button->ActiveSelf());
  button->SetActive(true);
  manager->OnStartAnomalyEventClicked();
  EXPECT_FALSE(button->ActiveSelf());
  Step();
  EXPECT_FALSE(button->ActiveSelf());
}

TEST_F(ExplorationTest, TheLevelUpStepRaisesSafetyAndTheDisplayFollows) {
  // Fixes the level-up's random draw in advance; it is added to the rating, 100 + 4 = 104. The
  // step count goes from 99 to the required 100, raises the level and starts again at 0.
  Draws().Int(4);
  here->explorationSteps = 99;
  here->safetyRating = 100;
  Step();
  EXPECT_EQ(here->explorationLevel, 1);
  EXPECT_EQ(Text("Status/LevelText"), L("exploration_level") + " 1");
  EXPECT_EQ(Text("Status/SteplText"), "0/100");
  EXPECT_EQ(Text("Status/SafetyRating"), "104");
}

}  // namespace
}  // namespace ash::test
