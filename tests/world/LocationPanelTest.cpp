#include <gtest/gtest.h>

#include "MapFixture.h"

namespace ash::test {
namespace {

// Four places along a route; only the first has been reached so far.
constexpr const char* kRoute = R"(
  {"id":1,"locationName":"_loc_name_1","subLocationName":"_loc_place_1","position":[300,300],"routeDiscovered":true},
  {"id":2,"locationName":"_loc_name_2","subLocationName":"_loc_place_2","position":[700,300],
   "hasRadiation":true,"radiationPerStep":1.25},
  {"id":3,"locationName":"_loc_name_3","subLocationName":"_loc_place_3","position":[1100,300],"radiationPerStep":2},
  {"id":4,"locationName":"_loc_name_4","subLocationName":"_loc_place_4","position":[1500,300]})";

class LocationPanelTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    World(kRoute);
    Frames(2);  // sounds are made after the first frame
    ASSERT_NE(panel, nullptr);
    // The start rolls are random; every place is made plain Neutral so the step counts are known.
    for (Location* loc : map->locations) {
      loc->safetyRating = 0;
      loc->UpdateSafetyLevelFromRating();
    }
    StandAt(Loc(1));
  }
  bool Shown(const char* path) { return Find(path)->ActiveSelf(); }
};

TEST_F(LocationPanelTest, StartsHiddenAndAMarkerTapShowsEveryLineOfItsLocation) {
  EXPECT_FALSE(Shown("World/LocationInfoPanel"));
  Location* loc = Loc(2);
  loc->safetyRating = -300;
  loc->safetyLevel = SafetyLevel::Dangerous;
  loc->faction = Faction::Stalkers;
  Script("click World/MapButton");
  const int clicksBefore = Clicks();
  Script("click **/Location_2");

  EXPECT_TRUE(Shown("World/LocationInfoPanel"));
  EXPECT_TRUE(Shown("World/MapPanel"));  // the panel opens over the map
  EXPECT_EQ(panel->selectedLocation, loc);
  EXPECT_EQ(Clicks(), clicksBefore + 1);
  EXPECT_EQ(InfoText("LocationNameText"), "Willow Flats");
  EXPECT_EQ(InfoText("SubLocationNameText"), "Abandoned Pump Station");
  EXPECT_EQ(InfoText("IdText"), "[2]");
  EXPECT_EQ(InfoText("FactionText"), L("Stalkers"));
  EXPECT_EQ(InfoText("SafetyLevelText"), "-300");
  EXPECT_EQ(InfoText("SafetyStatusText"), "[" + L("Dangerous") + "]");
  EXPECT_EQ(InfoText("RadiationText"), "1.2");  // one decimal, the exact 1.25 ties to even
  EXPECT_EQ(InfoText("StepsText"), "241");      // 200 for the next id, Dangerous x1.2f
  const Image* emblem = Find("World/LocationInfoPanel/FactionIconImage")->GetComponent<Image>();
  EXPECT_EQ(emblem->sprite, "star");
  EXPECT_EQ(emblem->spriteTint, Hex("#0000FF"));
  const Image* bar = Find("World/LocationInfoPanel/SafetyBarFill")->GetComponent<Image>();
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.4f);
  EXPECT_EQ(bar->color, Hex("#FF8000"));
  EXPECT_EQ(Find("World/LocationInfoPanel/SafetyStatusText")->GetComponent<Label>()->color, Hex("#FF8000"));
}

TEST_F(LocationPanelTest, RadiationWithoutItsFlagReadsZeroAndTheBarStaysInsideItsEnds) {
  struct Case {
    int rating;
    float fill;
  };
  for (Case c : {Case{1500, 1.0f}, Case{-1500, 0.0f}, Case{2000, 1.0f}, Case{-2147483000, 0.0f}, Case{0, 0.5f}}) {
    SCOPED_TRACE(c.rating);
    Loc(3)->safetyRating = c.rating;
    panel->ShowLocationInfo(*Loc(3));
    EXPECT_EQ(InfoText("RadiationText"), "0");
    EXPECT_FLOAT_EQ(Find("World/LocationInfoPanel/SafetyBarFill")->GetComponent<Image>()->fillAmount, c.fill);
  }
}

TEST_F(LocationPanelTest, TheTravelButtonTellsHereReachableAndTooFar) {
  struct Case {
    int standAt, show;
    bool discovered;  // the shown place itself
    const char* caption;
    bool clickable;
  };
  for (Case c : {Case{1, 1, true, "you_are_here", false}, Case{1, 2, false, "discover", true},
                 Case{1, 3, false, "too_far_away", false},  // 2 has never been reached
                 Case{1, 3, true, "move_on", true}, Case{2, 4, false, "too_far_away", false},
                 Case{4, 1, false, "discover", true}}) {  // 1 is always open
    SCOPED_TRACE(testing::Message() << c.standAt << " -> " << c.show);
    Loc(1)->routeDiscovered = c.show == 1 ? c.discovered : true;
    for (int id : {2, 3, 4}) Loc(id)->routeDiscovered = id == c.show && c.discovered;
    StandAt(Loc(c.standAt));
    panel->ShowLocationInfo(*Loc(c.show));
    EXPECT_EQ(TravelCaption(), L(c.caption));
    EXPECT_EQ(TravelButton()->interactable, c.clickable);
  }
}

TEST_F(LocationPanelTest, TravelSetsTheTargetThenLeavesTheMapForTheGameScreen) {
  // A trip whose length differs from the base cost on every count: two ids ahead (+40), Safe
  // (x0.8) and explored to level 10 (x0.93), so a caller passing the base cost, the wrong origin
  // or the wrong target gets another number.
  Loc(3)->routeDiscovered = true;
  Location* target = Loc(4);
  target->safetyRating = 1000;
  target->UpdateSafetyLevelFromRating();
  target->explorationLevel = 10;
  Script("click World/MapButton");
  panel->ShowLocationInfo(*Loc(2));  // reachable, then replaced: the button must follow the last
  panel->ShowLocationInfo(*target);
  panel->ShowLocationInfo(*target);  // shown twice: still one binding
  EXPECT_EQ(TravelButton()->onClick.Count(), 1);
  EXPECT_EQ(InfoText("StepsText"), "179");
  const int clicksBefore = Clicks();
  Script("click World/LocationInfoPanel/TravelButton");

  EXPECT_EQ(exploration->targetLocation, target);
  EXPECT_EQ(exploration->stepsToTarget, 179);  // ceil(0.93 x 0.8 x 240), not the base 200
  EXPECT_EQ(exploration->stepsTotalToTarget, 179);
  EXPECT_EQ(exploration->mode, ExplorationMode::Traveling);
  EXPECT_EQ(Clicks(), clicksBefore + 1);
  EXPECT_FALSE(Shown("World/LocationInfoPanel"));
  EXPECT_FALSE(Shown("World/MapPanel"));
  EXPECT_TRUE(Shown("World/GameScreen"));
}

TEST_F(LocationPanelTest, ThePlaceThePlayerStandsAtShowsNoTripCost) {
  StandAt(Loc(2));
  panel->ShowLocationInfo(*Loc(2));
  EXPECT_EQ(InfoText("StepsText"), "—");
  panel->ShowLocationInfo(*Loc(1));
  EXPECT_EQ(InfoText("StepsText"), "100");  // back to the reached first place: half the base
}

TEST_F(LocationPanelTest, TheStepCountFollowsWhereThePlayerStands) {
  panel->ShowLocationInfo(*Loc(4));
  EXPECT_EQ(InfoText("StepsText"), "240");  // from 1: two ids skipped
  StandAt(Loc(3));
  panel->ShowLocationInfo(*Loc(4));
  EXPECT_EQ(InfoText("StepsText"), "200");
}

}  // namespace
}  // namespace ash::test
