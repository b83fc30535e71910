/*
 * Checks trips between locations: setting, walking, cancelling, dropping on death, saving and
 * restoring them, plus the displays beside them. A trip is a target with two counters:
 * stepsToTarget goes down as steps finish and stepsTotalToTarget keeps the full length, so the
 * screen shows total minus left. While a trip runs, steps still explore the origin; the one that
 * uses up the count moves manager and player to the target and clears the trip. GetState and
 * RestoreState carry the trip through a snapshot, and an unusable one comes back as no trip.
 */
#include <gtest/gtest.h>

#include "ExplorationFixture.h"

namespace ash::test {
namespace {

// The travel box's lines, with their "From:"/"To:" labels.
std::string From(const Location* loc) {
  // The name goes in first and the id second; in English the line starts with "From: " and ends
  // with the id in brackets, such as [1].
  return FormatIndexed(Localization::GetLocalisedValue("_ui_travel_current"), {loc->LocalisedPlaceName(), loc->id});
}
std::string To(const Location* loc) {
  return FormatIndexed(Localization::GetLocalisedValue("_ui_travel_target"), {loc->LocalisedPlaceName(), loc->id});
}

// No step has been taken yet, so 3 - 3 gives 0/3 and an empty bar, and the status box keeps
// showing the origin.
TEST_F(ExplorationTest, SettingATargetShowsTheTripFromItsStart) {
  manager->SetTargetLocation(there, 3);
  EXPECT_EQ(manager->mode, ExplorationMode::Traveling);
  EXPECT_EQ(manager->targetLocation, there);
  EXPECT_EQ(manager->stepsToTarget, 3);
  EXPECT_EQ(manager->stepsTotalToTarget, 3);
  EXPECT_TRUE(TravelShown());
  EXPECT_EQ(Text("Travel/Root/FromText"), FormatIndexed(L("_ui_travel_current"), {Place(here), 1}));
  EXPECT_EQ(Text("Travel/Root/ToText"), FormatIndexed(L("_ui_travel_target"), {Place(there), 3}));
  EXPECT_EQ(Text("Travel/Root/StepsText"), "0/3");
  EXPECT_EQ(Text("Travel/Root/StatusText"), L("_traveling_to"));
  EXPECT_EQ(Widget<Image>("Travel/Root/Progress")->fillAmount, 0.0f);
  EXPECT_EQ(Text("Status/NameText"), Place(here));
}

TEST_F(ExplorationTest, AThreeStepTripExploresTheOriginUntilItArrives) {
  manager->SetTargetLocation(there, 3);
  Step();
  EXPECT_EQ(Text("Travel/Root/StepsText"), "1/3");
  EXPECT_FLOAT_EQ(Widget<Image>("Travel/Root/Progress")->fillAmount, 1.0f / 3);
  // The labels stay on every step, not only when the trip was set.
  EXPECT_EQ(Text("Travel/Root/FromText"), From(here));
  EXPECT_EQ(Text("Travel/Root/ToText"), To(there));
  EXPECT_EQ(Text("Travel/Root/FromText"), "From: " + here->LocalisedPlaceName() + " [1]");
  Step();
  EXPECT_EQ(Text("Travel/Root/StepsText"), "2/3");
  EXPECT_EQ(manager->currentLocation, here);
  EXPECT_EQ(Text("Status/SteplText"), "2/100");  // the origin's read-out follows the trip's steps

  Step();
  // The arriving step's progress and radiation still went to the place left behind.
  EXPECT_EQ(here->explorationSteps, 3);
  // Three steps at 4 radiation each make 12, so the arriving step was charged to location 1 like
  // the two before it.
  EXPECT_FLOAT_EQ(player->currentRadiation, 12);
  EXPECT_EQ(there->explorationSteps, 0);
  EXPECT_EQ(manager->currentLocation, there);
  EXPECT_EQ(player->currentLocation, there);
  EXPECT_TRUE(there->routeDiscovered);
  EXPECT_EQ(manager->targetLocation, nullptr);
  EXPECT_EQ(manager->stepsToTarget, 0);
  EXPECT_EQ(manager->stepsTotalToTarget, 0);
  EXPECT_EQ(manager->mode, ExplorationMode::Idle);
  EXPECT_FALSE(TravelShown());
  // Arrival is announced in two places with separate texts, the banner here and the exploration
  // notice below.
  EXPECT_EQ(Find("World/Banner/MessageText")->GetComponent<Label>()->text,
            FormatIndexed(L("_action_travel_location"), {Place(there)}));
  EXPECT_EQ(ExplorationNotifier::mainMessage.Render(), FormatIndexed(L("_action_travel_complete"), {Place(there)}));
  EXPECT_EQ(Text("Status/NameText"), Place(there));
  EXPECT_EQ(Text("Status/IdText"), "[3]");

  Step();  // exploring goes on in the new place
  EXPECT_EQ(there->explorationSteps, 1);
  EXPECT_EQ(here->explorationSteps, 3);
}

// The target is refused without touching the mode or the counters, so no trip of 4 steps to the
// same place can begin.
TEST_F(ExplorationTest, TheCurrentLocationAsTargetChangesNothing) {
  manager->SetTargetLocation(here, 4);
  EXPECT_EQ(manager->mode, ExplorationMode::Idle);
  EXPECT_EQ(manager->targetLocation, nullptr);
  EXPECT_EQ(manager->stepsToTarget, 0);
  EXPECT_FALSE(TravelShown());
}

// Nothing of the first trip is carried over: its one finished step does not count, and the
// read-out starts at 0/5.
TEST_F(ExplorationTest, ANewTargetReplacesTheTripUnderWay) {
  manager->SetTargetLocation(there, 3);
  Step();
  manager->SetTargetLocation(far, 5);
  EXPECT_EQ(manager->targetLocation, far);
  EXPECT_EQ(manager->stepsToTarget, 5);
  EXPECT_EQ(Text("Travel/Root/StepsText"), "0/5");
}

TEST_F(ExplorationTest, CancellingTravelClearsTheTripAndSaysSo) {
  manager->SetTargetLocation(there, 3);
  Step();
  Script("click World/Screen/Travel/Root/CancelTravelButton");
  EXPECT_EQ(manager->targetLocation, nullptr);
  EXPECT_EQ(manager->stepsToTarget, 0);
  EXPECT_EQ(manager->stepsTotalToTarget, 0);
  EXPECT_EQ(manager->mode, ExplorationMode::Idle);
  EXPECT_FALSE(TravelShown());
  EXPECT_EQ(ExplorationNotifier::mainMessage.Render(), L("_action_travel_cancel"));
  // Two steps were left, so three more would have reached the target had the trip survived.
  Step();
  Step();
  Step();
  EXPECT_EQ(manager->currentLocation, here);
}

TEST_F(ExplorationTest, DeathDropsTheTargetButLeavesModeTotalAndDisplay) {
  manager->SetTargetLocation(there, 3);
  Step();
  // The queue is static and may hold remarks from the step before, so it is emptied to make the
  // size below count the death message alone.
  ExplorationNotifier::appendQueue.clear();
  manager->ClearTargetPathOnDeath();
  EXPECT_EQ(manager->targetLocation, nullptr);
  EXPECT_EQ(manager->stepsToTarget, 0);
  // Death clears the target and the steps left. The total of 3, the mode and the travel box stay
  // as they were until something else resets them, here RestoreState.
  EXPECT_EQ(manager->stepsTotalToTarget, 3);
  EXPECT_EQ(manager->mode, ExplorationMode::Traveling);
  EXPECT_TRUE(TravelShown());
  ASSERT_EQ(ExplorationNotifier::appendQueue.size(), 1u);
  EXPECT_EQ(ExplorationNotifier::appendQueue[0].Render(), L("_action_travel_cancel_death"));

  // The snapshot keeps the mode without a target, which comes back as Idle.
  const ExplorationManagerState state = manager->GetState();
  EXPECT_EQ(state.targetLocationId, -1);
  EXPECT_EQ(state.mode, ExplorationMode::Traveling);
  manager->RestoreState(state);
  EXPECT_EQ(manager->mode, ExplorationMode::Idle);
  EXPECT_FALSE(TravelShown());

  Step();
  EXPECT_EQ(manager->currentLocation, here);
  EXPECT_EQ(here->explorationSteps, 2);
}

TEST_F(ExplorationTest, GetStateRecordsTheTripAndNeverStoresExploring) {
  manager->SetTargetLocation(far, 7);
  Step();
  // Set after the step, because a step in location 1 is exposed and puts the counter back to 0.
  manager->safeStepCounter = 4;
  // The fields are current id, target id, steps left (7 - 1 = 6), total, mode and safe-step
  // counter.
  EXPECT_EQ(manager->GetState(), (ExplorationManagerState{1, 5, 6, 7, ExplorationMode::Traveling, 4}));

  manager->CancelTravel();
  manager->mode = ExplorationMode::Exploring;
  EXPECT_EQ(manager->GetState().mode, ExplorationMode::Idle);
  EXPECT_EQ(manager->GetState().targetLocationId, -1);

  // Without a location of its own the manager reports where the player stands.
  manager->SetLocation(nullptr);
  player->currentLocation = there;
  EXPECT_EQ(manager->GetState().currentLocationId, 3);
}

TEST_F(ExplorationTest, RestoringASnapshotAcceptsOnlyAUsableTripAndClampsTheCounts) {
  struct Row {
    const char* name;
    ExplorationManagerState data;
    int current;
    int target;  // -1: no trip
    int steps;
    int total;
    int counter;
  };
  // A trip is accepted when its target is known, differs from the current location and has steps
  // left; otherwise the target and both counts are cleared. A total below the steps left is
  // raised, so 5 of 3 becomes 5 of 5. The saved mode does not decide: the row with location 42
  // says Idle but has the usable target 5 and comes back as Traveling.
  const Row rows[] = {
      {"a trip under way", {3, 5, 2, 4, ExplorationMode::Traveling, 6}, 3, 5, 2, 4, 6},
      {"steps above the total raise the total", {1, 3, 5, 3, ExplorationMode::Traveling, 0}, 1, 3, 5, 5, 0},
      {"a target equal to the current location is no trip",
       {3, 3, 4, 4, ExplorationMode::Traveling, 0},
       3,
       -1,
       0,
       0,
       0},
      {"no steps left is no trip", {1, 3, 0, 4, ExplorationMode::Traveling, 0}, 1, -1, 0, 0, 0},
      {"negative steps are no trip", {1, 3, -2, 4, ExplorationMode::Traveling, 0}, 1, -1, 0, 0, 0},
      {"no target", {1, -1, 4, 4, ExplorationMode::Traveling, 0}, 1, -1, 0, 0, 0},
      {"an unknown target", {1, 9, 4, 4, ExplorationMode::Traveling, 0}, 1, -1, 0, 0, 0},
      {"an unknown current location falls back to the player's",
       {42, 5, 2, 2, ExplorationMode::Idle, 0},
       1,
       5,
       2,
       2,
       0},
      {"a negative counter restores as 0", {1, -1, 0, 0, ExplorationMode::Idle, -7}, 1, -1, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A restore moves the player too, so the player is put back in location 1, which the row with
    // the unknown id 42 needs as its fallback.
    player->currentLocation = here;
    manager->RestoreState(r.data);
    EXPECT_EQ(manager->currentLocation->id, r.current);
    EXPECT_EQ(player->currentLocation, manager->currentLocation);
    EXPECT_EQ(manager->targetLocation ? manager->targetLocation->id : -1, r.target);
    EXPECT_EQ(manager->stepsToTarget, r.steps);
    EXPECT_EQ(manager->stepsTotalToTarget, r.total);
    EXPECT_EQ(manager->mode, r.target >= 0 ? ExplorationMode::Traveling : ExplorationMode::Idle);
    EXPECT_EQ(TravelShown(), r.target >= 0);
    EXPECT_EQ(manager->safeStepCounter, r.counter);
    EXPECT_EQ(Text("Status/IdText"), "[" + std::to_string(r.current) + "]");
  }
}

TEST_F(ExplorationTest, RestoringLogsWhatCameBack) {
  // The log shows the corrected counts, 5/5 for the saved 5 of 3, and the read-out then starts at
  // 0/5.
  manager->RestoreState({3, 5, 5, 3, ExplorationMode::Traveling, 2});
  EXPECT_TRUE(log->Contains("[Exploration] Restored: cur=3, tgt=5, steps=5/5, mode=Traveling"));
  EXPECT_EQ(Text("Travel/Root/FromText"), FormatIndexed(L("_ui_travel_current"), {Place(there), 3}));
  EXPECT_EQ(Text("Travel/Root/StepsText"), "0/5");
  // The log still names target 1 from the snapshot, although a target equal to the current place
  // is dropped and the mode comes back as Idle.
  manager->RestoreState({1, 1, 0, 0, ExplorationMode::Traveling, 0});
  EXPECT_TRUE(log->Contains("[Exploration] Restored: cur=1, tgt=1, steps=0/0, mode=Idle"));
}

TEST_F(ExplorationTest, ARestoredTripArrivesAfterItsStepsLeft) {
  manager->RestoreState({1, 3, 2, 6, ExplorationMode::Traveling, 0});
  // Of 6 steps 2 are left, so this one leaves 1 and shows 6 - 1 = 5; the next one arrives.
  Step();
  EXPECT_EQ(Text("Travel/Root/StepsText"), "5/6");
  Step();
  EXPECT_EQ(manager->currentLocation, there);
  EXPECT_TRUE(there->routeDiscovered);
}

TEST_F(ExplorationTest, ASafetyLevelIsShownInItsColour) {
  struct Case {
    int rating;
    const char* key;
    Color color;
  };
  // The last two cases sit on both sides of a limit: -750 is still Dangerous and -751 already
  // Aggressive. The colours are those of the fixture's layout, where the green part of #FF8000 is
  // 80 in hex, or 128 of 255.
  for (Case c : {Case{1200, "Safe", {0, 1, 0, 1}}, Case{0, "Neutral", {1, 1, 0, 1}},
                 Case{-750, "Dangerous", {1, 128 / 255.0f, 0, 1}}, Case{-751, "Aggressive", {1, 0, 0, 1}}}) {
    SCOPED_TRACE(c.rating);
    here->safetyRating = c.rating;
    // Writing the rating leaves the level as it was, so the level is worked out here; setting the
    // same location again then refreshes the status box.
    here->UpdateSafetyLevelFromRating();
    manager->SetLocation(here);
    EXPECT_EQ(Text("Status/SafetyText"), L(c.key));
    EXPECT_EQ(Text("Status/SafetyRating"), std::to_string(c.rating));
    const Color shown = Widget<Label>("Status/SafetyText")->color;
    EXPECT_NEAR(shown.r, c.color.r, 1e-3f);
    EXPECT_NEAR(shown.g, c.color.g, 1e-3f);
    EXPECT_NEAR(shown.b, c.color.b, 1e-3f);
  }
}

TEST_F(ExplorationTest, ATravelDisplayWithoutRootHidesItselfAndATripOfNoStepsLeavesItsBarEmpty) {
  // The bar starts at 0.5, so the 0 checked below must have been written by Show. A total of 0
  // gives no share to divide, and the bar counts as empty.
  GameObject* object = BuildLayout(GetScene(), R"({"name":"Bare","TravelHUD":{},"children":[
    {"name":"Progress","Image":{"fill":0.5}},{"name":"StepsText","Label":{}}]})");
  auto* hud = object->GetComponent<TravelHUD>();
  hud->Show("a", "b", 0, 0);
  EXPECT_EQ(Find("Bare/Progress")->GetComponent<Image>()->fillAmount, 0.0f);
  EXPECT_EQ(Find("Bare/StepsText")->GetComponent<Label>()->text, "0/0");
  EXPECT_TRUE(object->ActiveSelf());
  // With no Root child to switch off, Hide turns off the display's own object.
  hud->Hide();
  EXPECT_FALSE(object->ActiveSelf());
}

}  // namespace
}  // namespace ash::test
