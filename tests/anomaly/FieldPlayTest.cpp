/*
 * Plays single fields by pressing cells and checks what a press does to the player's place, the
 * counters, the icons and the texts. The fixture opens a field of 5 and clears it, so a test puts
 * down just the anomalies, bolts and artifacts it needs and then presses cells or clicks buttons.
 * Where chance matters, the draws are scripted before the press that uses them. The tests set the
 * network and ad state through `ad` before the life is lost, because that moment decides whether
 * the field ends or an extra life is offered.
 */
#include <gtest/gtest.h>

#include "anomaly/AnomalyFixture.h"
#include "anomaly/UIManager.h"
#include "platform/text/TextFormat.h"

namespace ash::test {
namespace {

// A field of 5 laid out by hand around the player at (0, 2).
class FieldPlayTest : public AnomalyTest {
 protected:
  void SetUp() override {
    AnomalyTest::SetUp();
    // A field of 5 starts with 7 steps, 5 bolts and 1 life, and the tests count from these:
    // setting currentSteps to 6 leaves one step, and a bolt picked up makes 6.
    Open(5);
    // Opening fills the field by chance, so the clearing has to come after it.
    Clear({0, 2});
  }
};

TEST_F(FieldPlayTest, AStepGoesToAnyOfTheEightNeighboursAndNoFurther) {
  // Reach is the larger of the two coordinate differences: (1, 1) and (0, 3) are 1 away from (0,
  // 2), while (2, 2) is 2 away and stays unmarked.
  EXPECT_TRUE(At(1, 1)->stepIndicator->gameObject->ActiveSelf());
  EXPECT_TRUE(At(0, 3)->stepIndicator->gameObject->ActiveSelf());
  EXPECT_FALSE(At(2, 2)->stepIndicator->gameObject->ActiveSelf());
  Press(2, 2);  // two cells away
  Press(0, 2);  // where the player stands
  EXPECT_EQ(grid->playerPosition, (GridPosition{0, 2}));
  EXPECT_EQ(grid->currentSteps, 0);
  Press(1, 1);  // a diagonal
  EXPECT_EQ(grid->playerPosition, (GridPosition{1, 1}));
  EXPECT_EQ(grid->currentSteps, 1);
  EXPECT_TRUE(At(1, 1)->IsRevealed);
  EXPECT_TRUE(At(1, 1)->playerIcon->gameObject->ActiveSelf());
  // The Player property and the icon must leave the old cell together, or the field would hold the
  // player twice.
  EXPECT_FALSE(At(0, 2)->HasProperty(CellProperty::Player));
  EXPECT_FALSE(At(0, 2)->playerIcon->gameObject->ActiveSelf());
  // The revealed cell behind is no longer marked, yet may be entered again.
  EXPECT_FALSE(At(0, 2)->stepIndicator->gameObject->ActiveSelf());
  EXPECT_TRUE(At(2, 2)->stepIndicator->gameObject->ActiveSelf());
  Press(0, 2);
  EXPECT_EQ(grid->playerPosition, (GridPosition{0, 2}));
  EXPECT_EQ(grid->currentSteps, 2);
  Frames(1);
  Script("expect **/AnomalyPanel/**/StepText 2/7");
}

TEST_F(FieldPlayTest, TheLastStepEndsTheSearchWithTheTiredTexts) {
  // Six of the seven steps are set as used, so the next press is the last one without a walk
  // across the field.
  grid->currentSteps = 6;
  Press(1, 2);
  EXPECT_EQ(grid->currentSteps, 7);
  EXPECT_EQ(Banner().empty(), false);
  Wait(0.4f);
  EXPECT_EQ(Banner(), L("_action_tired_artifact"));
  EXPECT_TRUE(Shown("ExitSpace"));
  EXPECT_EQ(Text("NoArtifactsText"), L("_action_tired_exit"));
  // (2, 2) is a neighbour of (1, 2), so it is the spent steps and not the distance that refuse
  // this press.
  Press(2, 2);
  EXPECT_EQ(grid->playerPosition, (GridPosition{1, 2}));
  EXPECT_FALSE(At(2, 2)->stepIndicator->gameObject->ActiveSelf());
}

TEST_F(FieldPlayTest, WithoutNetworkTheFirstRadiationEndsTheFieldAndRevealsIt) {
  // Offline no ad can give the life back, so losing the only life ends the field at once; the
  // setting must be in place before the press.
  ad->online = false;
  PutAnomaly(1, 2, AnomalyType::Radiation);
  // The far corner is out of the player's reach, so its icon can show only because the whole field
  // is revealed.
  Put(4, 4, CellProperty::Artifact);
  Press(1, 2);
  EXPECT_EQ(grid->playerHealth, 0);
  EXPECT_EQ(grid->currentSteps, 0);  // the move stops at the anomaly
  Wait(0.4f);
  EXPECT_EQ(Banner(), L("_action_anomaly_fail"));
  EXPECT_EQ(Text("NoArtifactsText"), L("_action_anomaly_exit"));
  EXPECT_TRUE(Shown("ExitSpace"));
  EXPECT_FALSE(Shown("NewLifebtn"));
  for (auto& column : grid->grid) {
    for (Cell* cell : column) EXPECT_TRUE(cell->IsRevealed);
  }
  EXPECT_TRUE(At(4, 4)->artifactIcon->gameObject->ActiveSelf());
  EXPECT_TRUE(At(1, 2)->anomalyIcon->gameObject->ActiveSelf());
  EXPECT_EQ(At(1, 2)->anomalyIcon->sprite, "anomaly_radiation");
  // No walking on to the artifact that is now in plain view, and no bolts either.
  Press(2, 2);
  EXPECT_EQ(grid->playerPosition, (GridPosition{1, 2}));
  Script("expect **/AnomalyPanel/**/LifeText 0");
}

TEST_F(FieldPlayTest, OnlineButWithoutAReadyAdTheExtraLifeIsNotOffered) {
  // An ad that is not ready counts like no network: the revealed far cell at the end shows that
  // the field is over.
  ad->ready = false;
  PutAnomaly(1, 2, AnomalyType::Radiation);
  Press(1, 2);
  EXPECT_FALSE(Shown("NewLifebtn"));
  EXPECT_TRUE(At(4, 4)->IsRevealed);
}

TEST_F(FieldPlayTest, TheAdGivesBackOneLifeAndTheSearchGoesOnFromTheSameCell) {
  PutAnomaly(1, 2, AnomalyType::Radiation);
  Put(3, 2, CellProperty::Artifact);
  Press(1, 2);
  EXPECT_EQ(grid->playerHealth, 0);
  EXPECT_EQ(grid->currentSteps, 1);  // with an extra life on offer the move goes on
  ASSERT_TRUE(Shown("NewLifebtn"));
  // The field stays hidden while a life is on offer, since revealing it would give the artifact
  // away to a player who may come back.
  EXPECT_FALSE(At(4, 4)->IsRevealed);
  Press(2, 2);  // no step while the life is lost
  EXPECT_EQ(grid->playerPosition, (GridPosition{1, 2}));
  // The click only shows the ad. The life comes with Earn, so the two are checked apart.
  Script("click **/NewLifebtn");
  EXPECT_EQ(ad->shown, 1);
  EXPECT_EQ(grid->playerHealth, 0);  // nothing until the reward is earned
  ad->Earn();
  EXPECT_EQ(grid->playerHealth, 1);
  EXPECT_FALSE(Shown("NewLifebtn"));
  EXPECT_FALSE(Shown("ExitSpace"));
  Wait(0.4f);
  EXPECT_EQ(Banner(), L("_action_revived_by_ad"));
  ad->Earn();  // a second reward never lifts lives above the maximum
  EXPECT_EQ(grid->playerHealth, 1);
  Press(2, 2);
  EXPECT_EQ(grid->playerPosition, (GridPosition{2, 2}));
  // One step onto the anomaly and one onto (2, 2); the revival itself costs none.
  EXPECT_EQ(grid->currentSteps, 2);
}

TEST_F(FieldPlayTest, AMagneticAnomalyOnTheLastStepStillThrowsAndCountsOneStep) {
  PutAnomaly(1, 2, AnomalyType::Magnetic);
  // With 6 of 7 steps used, a landing counted as a step of its own would give 8 here.
  grid->currentSteps = 6;
  // The throw draws among the 24 other cells, numbered x * 5 + y with the player's own (1, 2)
  // left out: draw 17 is cell 18, (3, 3).
  Draws().Int(17);
  Press(1, 2);
  // Place and steps are final right after the press; only the animation takes time, and it is over
  // within half a second.
  EXPECT_EQ(grid->playerPosition, (GridPosition{3, 3}));
  EXPECT_EQ(grid->currentSteps, 7);
  EXPECT_TRUE(At(1, 2)->IsRevealed);
  EXPECT_EQ(At(1, 2)->anomalyIcon->sprite, "anomaly_magnetic");
  EXPECT_FALSE(At(1, 2)->HasProperty(CellProperty::Player));
  EXPECT_TRUE(At(3, 3)->HasProperty(CellProperty::Player));
  EXPECT_TRUE(grid->IsThrowAnimating());
  Wait(0.5f);
  EXPECT_FALSE(grid->IsThrowAnimating());
  EXPECT_EQ(Text("NoArtifactsText"), L("_action_tired_exit"));
}

TEST_F(FieldPlayTest, AThrowThatLandsOnABoltPicksItUp) {
  PutAnomaly(1, 2, AnomalyType::Magnetic);
  Put(4, 0, CellProperty::Bolt);
  // The player's cell (1, 2) has number 1 * 5 + 2 = 7, so draws from 7 up stand for the cell one
  // number higher: 19 gives 20, which is 4 * 5 + 0.
  Draws().Int(19);  // cell 20, (4, 0)
  Press(1, 2);
  EXPECT_EQ(grid->playerPosition, (GridPosition{4, 0}));
  // Landing picks up what lies there, 5 + 1 = 6, yet the move and the throw together count as one
  // step.
  EXPECT_EQ(grid->playerBolts, 6);
  EXPECT_EQ(grid->currentSteps, 1);
}

TEST_F(FieldPlayTest, ABoltPickedUpIsCountedAndSaysSo) {
  Put(1, 2, CellProperty::Bolt);
  Press(1, 2);
  EXPECT_EQ(grid->playerBolts, 6);
  EXPECT_FALSE(At(1, 2)->HasProperty(CellProperty::Bolt));
  EXPECT_FALSE(At(1, 2)->boltIcon->gameObject->ActiveSelf());
  GameObject* popups = GetScene().Root().FindDescendant("ParentpPopup");
  ASSERT_EQ(popups->ChildCount(), 1);
  Frames(1);
  Script("expect **/ParentpPopup/*/Text " + L("_ui_bolt_picked"));
  // The popup removes itself: it is there right after the press and gone 1.1 seconds later.
  Wait(1.1f);
  EXPECT_EQ(popups->ChildCount(), 0);
}

TEST_F(FieldPlayTest, ABoltRevealsAHiddenCellFromAfarAtNoStep) {
  PutAnomaly(4, 4, AnomalyType::Radiation);
  // In bolt mode a press throws instead of stepping, which is why (4, 4), four cells away, can be
  // a target.
  Script("click **/BoltButton");
  EXPECT_TRUE(grid->boltModeActive);
  Script("expect **/BoltButton " + L("_action_disable"));
  Press(4, 4);
  EXPECT_TRUE(At(4, 4)->IsRevealed);
  EXPECT_EQ(grid->playerHealth, 1);  // a throw triggers nothing
  EXPECT_EQ(grid->playerBolts, 4);
  EXPECT_EQ(grid->currentSteps, 0);
  // A throw that lands switches the mode off, so a second bolt needs the button again.
  EXPECT_FALSE(grid->boltModeActive);
  Script("expect **/BoltButton " + L("_action_activate"));
  EXPECT_EQ(grid->playerPosition, (GridPosition{0, 2}));
}

TEST_F(FieldPlayTest, ABoltAtARevealedCellOrWithNoneLeftChangesNothing) {
  grid->ToggleBoltMode();
  Press(0, 2);  // the player's own, revealed cell
  EXPECT_EQ(grid->playerBolts, 5);
  // A refused throw neither spends a bolt nor leaves bolt mode.
  EXPECT_TRUE(grid->boltModeActive);
  grid->playerBolts = 0;
  // (3, 3) is hidden and would be a valid target, so only the lack of bolts refuses it.
  Press(3, 3);
  EXPECT_FALSE(At(3, 3)->IsRevealed);
  EXPECT_TRUE(grid->boltModeActive);
  EXPECT_EQ(grid->playerPosition, (GridPosition{0, 2}));  // no move in bolt mode either
  grid->ToggleBoltMode();
  EXPECT_FALSE(grid->boltModeActive);
}

TEST_F(FieldPlayTest, TheDetectorsReadNearMediumAndFar) {
  // `lit` is how many of the three lights burn, and `key` names the text beside them.
  struct Case {
    GridPosition artifact;
    int lit;
    const char* key;
  };
  // The player stands at (0, 2); the anomaly detector reads (4, 0), three or four cells away.
  PutAnomaly(4, 0, AnomalyType::Radiation);
  for (Case c :
       {Case{{1, 1}, 3, "_distance_near"}, Case{{1, 3}, 3, "_distance_near"}, Case{{2, 2}, 2, "_distance_medium"},
        Case{{3, 4}, 2, "_distance_medium"}, Case{{4, 2}, 1, "_distance_far"}}) {
    // The artifact of the case before has to go, or the detector could read that one instead.
    for (auto& column : grid->grid) {
      for (Cell* cell : column) cell->RemoveProperty(CellProperty::Artifact);
    }
    Put(c.artifact.x, c.artifact.y, CellProperty::Artifact);
    // Putting an artifact down by hand is no step, so the detectors are refreshed by hand too.
    grid->UpdateDetectors();
    const Color on = c.lit == 3   ? Color{0, 1, 0, 1}
                     : c.lit == 2 ? Color{1, 235.0f / 255, 4.0f / 255, 1}
                                  : Color{1, 0, 0, 1};
    for (int i = 0; i < 3; ++i) {
      const Color got = grid->artifactIndicators[i]->color;
      // Lights fill up from index 0 and share one colour, green for three, yellow for two, red for
      // one. An unlit light must differ from that colour; alpha is not compared.
      EXPECT_EQ(got.r == on.r && got.g == on.g && got.b == on.b, i < c.lit) << c.key << " light " << i;
    }
    EXPECT_EQ(Text("IndecatorTextArtifact"), L(c.key));
  }
  EXPECT_EQ(Text("IndecatorTextAnomaly"), L("_distance_far"));
  // The edge between medium and far: (3, 4) lies 3 cells from the player and lights two, (4, 2)
  // lies 4 away and lights one.
  EXPECT_EQ(GridManager::LitCount(3, 3), 2);
  EXPECT_EQ(GridManager::LitCount(4, 3), 1);
}

TEST_F(FieldPlayTest, EachArtifactFoundGoesIntoTheBackpackEvenAFullOne) {
  // The backpack holds three; fill it first.
  player->inventory->EnsureSlotCount();
  Put(1, 2, CellProperty::Artifact);
  Put(3, 3, CellProperty::Artifact);
  Press(1, 2);
  EXPECT_EQ(BackpackCount(ItemType::Artifact), 1);
  EXPECT_FALSE(Shown("ExitSpace"));  // another one remains
  Wait(0.4f);
  const ItemInstance* found = player->inventory->items[0].get();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->itemLvl, 3);
  EXPECT_GE(found->baseData->minLvl, 1);
  EXPECT_LE(found->baseData->minLvl, 3);
  // The test does not fix which artifact is found, so the expected text is built from the item
  // itself.
  EXPECT_EQ(Banner(), FormatIndexed(L("_action_artifact_found"), {L(found->baseData->itemName.c_str())}));
  EXPECT_EQ(GetScene().Root().FindDescendant("ArtifactPopupParent")->ChildCount(), 1);
  Wait(1.3f);
  EXPECT_EQ(GetScene().Root().FindDescendant("ArtifactPopupParent")->ChildCount(), 0);

  while (player->inventory->HasFreeSlot()) {
    auto filler = std::make_unique<ItemInstance>(found->baseData, 1);
    player->inventory->TryAddItem(filler);
  }
  // The fillers are artifacts as well, so the count is taken after the filling; the one added
  // below is the find alone.
  const int before = BackpackCount(ItemType::Artifact);
  // (3, 3) is two cells from (1, 2), so the way leads over (2, 2).
  Press(2, 2);
  Press(3, 3);
  EXPECT_EQ(BackpackCount(ItemType::Artifact), before + 1);
  EXPECT_TRUE(Shown("ExitSpace"));
  EXPECT_EQ(Text("NoArtifactsText"), L("_ui_no_artifacts_left"));
}

TEST_F(FieldPlayTest, AtALevelWithoutArtifactsAFindGivesNothingAndSaysNothing) {
  // The level is changed before the press because the find depends on it. The artifact still
  // leaves the field, hence the text that none are left.
  grid->currenlocationlvl = 0;
  Put(1, 2, CellProperty::Artifact);
  Press(1, 2);
  EXPECT_EQ(BackpackCount(ItemType::Artifact), 0);
  Wait(0.4f);
  EXPECT_EQ(Banner(), "");
  EXPECT_EQ(Text("NoArtifactsText"), L("_ui_no_artifacts_left"));
}

TEST_F(FieldPlayTest, TheExitButtonClosesTheScreenAndExplorationGoesOn) {
  // The open field holds the Modal pause; leaving must drop it or exploration would stand still,
  // and the next field takes it again.
  EXPECT_TRUE(HasAny(exploration->pauseReasons, PauseReason::Modal));
  grid->currentSteps = 6;
  Press(1, 2);
  Script("click **/ExitButton");
  Frames(1);
  EXPECT_FALSE(Shown("AnomalyPanel"));
  EXPECT_FALSE(HasAny(exploration->pauseReasons, PauseReason::Modal));
  EXPECT_FALSE(event->IsOpen());
  // A new field shows its whole area again.
  Open(4);
  EXPECT_TRUE(Shown("AnomalyPlace"));
  EXPECT_TRUE(Shown("GridParent"));
  EXPECT_EQ(grid->gridSizeX, 4);
  EXPECT_TRUE(HasAny(exploration->pauseReasons, PauseReason::Modal));
}

TEST_F(FieldPlayTest, TheCloseButtonLeavesAtAnyTime) {
  // No step has been made, so closing in mid-search must release the pause just as the exit does.
  Script("click **/AnomalyPanel/**/CloseButton");
  Frames(1);
  EXPECT_FALSE(Shown("AnomalyPanel"));
  EXPECT_FALSE(exploration->IsPaused());
}

}  // namespace
}  // namespace ash::test

namespace ash::test {
namespace {

TEST_F(FieldPlayTest, TheFieldsTextsFollowALanguageSwitch) {
  Put(4, 4, CellProperty::Artifact);
  grid->currentSteps = 6;
  Press(1, 2);
  // From (1, 2) to (4, 4) is 3 cells, which reads as medium.
  grid->UpdateDetectors();
  Localization::SetLanguage(Localization::Language::Ukraine);
  Frames(1);
  EXPECT_EQ(Text("NoArtifactsText"), L("_action_tired_exit"));
  EXPECT_EQ(Text("IndecatorTextArtifact"), L("_distance_medium"));
  Script("expect **/BoltButton " + L("_action_activate"));
  // Guards the checks above: if the switch had left the English text in place, they would pass
  // without showing anything.
  EXPECT_NE(L("_action_activate"), "Throw a bolt");
}

}  // namespace
}  // namespace ash::test
