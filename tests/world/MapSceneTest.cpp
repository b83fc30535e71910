/*
 * Walks the shipped game scene in one continuous test: hub to map, marker to location panel, back
 * out with a key, then the travel button through to the exploration panel. The steps build on each
 * other, since a click needs the panel that the step before it left open. Input goes in as
 * scripts, while the checks read labels, visibility and the managers the fixture holds.
 */
#include <gtest/gtest.h>

#include "MapFixture.h"

namespace ash::test {
namespace {

// The shipped game scene: the hub's map button, the real map screen and location panel.
class MapSceneTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    GameScene();
  }
  std::string Text(const std::string& path) { return Find(path)->GetComponent<Label>()->text; }
  static Vec2 Centre(const GameObject* o) { return o->WorldRect().Center(); }
};

TEST_F(MapSceneTest, FromTheHubToAMarkerAndOntoTheRoad) {
  Script("click **/MainMenuPanel/**/MapButton");
  ASSERT_TRUE(Find("**/MapPanel")->IsVisible());
  EXPECT_EQ(map->locations.size(), 22u);
  EXPECT_EQ(Text("**/MapPanel/**/ZoomText"), "1");
  EXPECT_EQ(Text("**/Location_7/Dot/IdLabel"), "7");
  EXPECT_EQ(Centre(Find("**/PlayerMarker")), Centre(Find("**/Location_1")));
  const Rect window = Find("**/MapPanel/**/Viewport")->WorldRect();
  EXPECT_TRUE(window.Contains(Centre(Find("**/PlayerMarker"))));

  Script("click **/Location_2");
  ASSERT_TRUE(Find("**/LocationInfoPanel")->IsVisible());
  Location* second = map->GetLocationById(2);
  EXPECT_EQ(Text("**/LocationInfoPanel/**/LocationNameText"), L("_loc_name_2"));
  EXPECT_EQ(Text("**/LocationInfoPanel/**/SubLocationNameText"), L("_loc_place_2"));
  EXPECT_EQ(Text("**/LocationInfoPanel/**/IdText"), "[2]");
  EXPECT_EQ(Text("**/LocationInfoPanel/**/RadiationText"), "0");
  // The expected number comes from the panel's own method, so this checks that the label shows
  // that result, not that the result is right.
  EXPECT_EQ(Text("**/LocationInfoPanel/**/StepsText"), std::to_string(panel->CalculateStepsToLocation(*second)));
  EXPECT_EQ(Text("**/LocationInfoPanel/**/TravelButton/Caption"), L("discover"));

  Script("key Space");  // the panel sits a level above the map: it closes first
  EXPECT_FALSE(Find("**/LocationInfoPanel")->ActiveSelf());
  EXPECT_TRUE(Find("**/MapPanel")->IsVisible());

  // Space closed only the location panel, so the marker can still be clicked here. Travelling must
  // close both panels and hand this same location to exploration as its target.
  Script(R"(click **/Location_2
click **/LocationInfoPanel/**/TravelButton)");
  EXPECT_FALSE(Find("**/MapPanel")->ActiveSelf());
  EXPECT_FALSE(Find("**/LocationInfoPanel")->ActiveSelf());
  EXPECT_TRUE(Find("**/ExplorationPanel")->IsVisible());
  EXPECT_EQ(exploration->targetLocation, second);
}

}  // namespace
}  // namespace ash::test
