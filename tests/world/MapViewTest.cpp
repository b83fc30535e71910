/*
 * Checks the map screen on a small world of three places: how it opens, how the security and
 * faction views colour the markers, and how zoom and the player's position move the content. Tests
 * change locations or the map directly, or press buttons and keys by script, then read the
 * resulting colours, rectangles and scroll offset. The places are chosen so that one can be
 * centred in the window and two push the scroll against opposite limits.
 */
#include <gtest/gtest.h>

#include "MapFixture.h"
#include "core/PanelHierarchyController.h"

namespace ash::test {
namespace {

// Location 1 in the middle of the 2000 x 3000 map, 2 near its top-left corner, 3 near the
// bottom-right one.
constexpr const char* kThreePlaces =
    R"({"id":1,"position":[1000,1500]},{"id":2,"position":[100,100]},{"id":3,"position":[1950,2950]})";

class MapViewTest : public MapFixture {
 protected:
  // The frame lets the world start before the click, and the click leaves the map open, which the
  // later clicks on buttons inside MapPanel rely on.
  void SetUp() override {
    MapFixture::SetUp();
    World(kThreePlaces);
    Frames(1);
    Script("click World/MapButton");
  }
  // Changes data only: marker colours stay as they were until a redraw, such as UpdateMapVisual or
  // a switch of view.
  void Rate(int id, int rating, Faction faction) {
    Loc(id)->safetyRating = rating;  // the level is left stale on purpose: the redraw derives it
    Loc(id)->faction = faction;
  }
  std::string ZoomText() { return Find("**/MapPanel/ZoomText")->GetComponent<Label>()->text; }
  GameObject* ZoomContent() { return Find("**/ZoomContent"); }
  Rect Viewport() { return Find("**/ScrollRect/Viewport")->WorldRect(); }
  Vec2 Offset() { return Find("**/ScrollRect")->GetComponent<ScrollView>()->ScrollOffset(); }
  static Vec2 Centre(const GameObject* o) { return o->WorldRect().Center(); }
};

TEST_F(MapViewTest, TheMapButtonOpensTheMapAloneInsteadOfItsAuthoredPanel) {
  EXPECT_TRUE(Find("World/MapPanel")->ActiveSelf());
  EXPECT_FALSE(Find("World/GameScreen")->ActiveSelf());
  // One listener means the map's handler replaced the authored one instead of joining it.
  EXPECT_EQ(Find("World/MapButton")->GetComponent<Button>()->onClick.Count(), 1);
  // It goes through the panel levels: opening the game screen closes the map again.
  PanelHierarchyController::Instance->OpenPanel(Find("World/GameScreen"));
  EXPECT_FALSE(Find("World/MapPanel")->ActiveSelf());
}

TEST_F(MapViewTest, TheTwoViewsAreNeverOnTogetherAndBothOffLeavesEveryMarkerPlain) {
  Rate(1, 1000, Faction::Stalkers);
  Rate(2, -100, Faction::Bandits);
  Rate(3, -1000, Faction::Mercenaries);
  map->UpdateMapVisual();
  // No view has been chosen yet, so these are the security colours the map opens with: 1000 is
  // Safe, -100 Dangerous and -1000 Aggressive.
  EXPECT_EQ(MarkerColour(1), Hex("#00FF00"));
  EXPECT_EQ(MarkerColour(2), Hex("#FF8000"));
  EXPECT_EQ(MarkerColour(3), Hex("#FF0000"));

  Script("click **/MapPanel/FactionViewButton");
  EXPECT_TRUE(map->isFactionViewActive);
  EXPECT_FALSE(map->isSecurityViewActive);
  EXPECT_EQ(MarkerColour(1), Hex("#000020"));
  EXPECT_EQ(MarkerColour(2), Hex("#000030"));
  EXPECT_EQ(MarkerColour(3), Hex("#000070"));

  // Pressing the active view's button turns it off without bringing the other back, which is how
  // both come to be off.
  Script("click **/MapPanel/FactionViewButton");
  EXPECT_FALSE(map->isFactionViewActive);
  EXPECT_FALSE(map->isSecurityViewActive);
  for (int id : {1, 2, 3}) EXPECT_EQ(MarkerColour(id), Hex("#808080")) << id;

  Script("click **/MapPanel/SecurityViewButton");
  EXPECT_TRUE(map->isSecurityViewActive);
  Script("click **/MapPanel/FactionViewButton");
  EXPECT_FALSE(map->isSecurityViewActive);
  Script("click **/MapPanel/SecurityViewButton");
  EXPECT_TRUE(map->isSecurityViewActive);
  EXPECT_FALSE(map->isFactionViewActive);
  EXPECT_EQ(MarkerColour(2), Hex("#FF8000"));
}

TEST_F(MapViewTest, TheFKeyTogglesTheFactionViewLikeItsButton) {
  Rate(1, 1000, Faction::Stalkers);
  // Nothing calls UpdateMapVisual after Rate here, so the faction colour below shows that the
  // toggle redraws the markers itself.
  Script("key F");
  EXPECT_TRUE(map->isFactionViewActive);
  EXPECT_FALSE(map->isSecurityViewActive);
  EXPECT_EQ(MarkerColour(1), Hex("#000020"));
  Script("key F");
  EXPECT_FALSE(map->isFactionViewActive);
  EXPECT_FALSE(map->isSecurityViewActive);
  EXPECT_EQ(MarkerColour(1), Hex("#808080"));
}

TEST_F(MapViewTest, ZoomIsClampedResizesTheMapAndShowsOneDecimalWithTiesToEven) {
  struct Case {
    float asked, zoom;
    const char* text;
  };
  // 5 and 0.1 land on the limits 2 and 0.4. 1.25 and 1.75 are exact in binary, so they are true
  // ties and go to the even digit: 1.2 and 1.8.
  for (Case c : {Case{5.0f, 2.0f, "2"}, Case{0.1f, 0.4f, "0.4"}, Case{1.25f, 1.25f, "1.2"}, Case{1.75f, 1.75f, "1.8"},
                 Case{1.0f, 1.0f, "1"},
                 // Just off a tie: 0.95f is 0.9499999..., 1.15f is 1.1499999..., 1.85f is 1.8500000...
                 Case{0.95f, 0.95f, "0.9"}, Case{1.15f, 1.15f, "1.1"}, Case{1.85f, 1.85f, "1.9"}}) {
    SCOPED_TRACE(c.asked);
    map->SetZoom(c.asked);
    EXPECT_FLOAT_EQ(map->zoomLevel, c.zoom);
    EXPECT_EQ(ZoomText(), c.text);
    EXPECT_EQ(ZoomContent()->rect.FixedSize(), (Vec2{2000 * c.zoom, 3000 * c.zoom}));
    // Markers keep their size; their centres move with the map.
    const RectTransform& marker = Find("**/Location_3")->rect;
    // offsetMin is the marker's corner, so half its size is added to reach the centre. At zoom 2
    // the centre is at x 3900 and the 80-wide marker starts at 3860.
    EXPECT_FLOAT_EQ(marker.offsetMin.x + marker.FixedSize().x / 2, 1950 * c.zoom);
    EXPECT_FLOAT_EQ(marker.offsetMin.y + marker.FixedSize().y / 2, 2950 * c.zoom);
    EXPECT_EQ(marker.FixedSize(), (Vec2{80, 80}));
  }
  // Starts just under the limit so that the presses run into it. Reading 1.9 after a single press
  // down shows that presses beyond 2 are not stored up.
  map->SetZoom(1.95f);
  Script("click **/MapPanel/ZoomUpButton");
  Script("click **/MapPanel/ZoomUpButton");
  EXPECT_FLOAT_EQ(map->zoomLevel, 2.0f);
  Script("click **/MapPanel/ZoomDownButton");
  EXPECT_EQ(ZoomText(), "1.9");
}

TEST_F(MapViewTest, ThePlayerMarkerSitsOnItsLocationCentredAndNeverScrolledPastTheEdges) {
  struct Case {
    int id;
    Vec2 offset;
    bool centred;
  };
  // The window is 1000 x 1000 over 2000 x 3000: offsets run from (0, 0) to (1000, 2000).
  for (Case c : {Case{1, {500, 1000}, true}, Case{2, {0, 0}, false}, Case{3, {1000, 2000}, false}}) {
    SCOPED_TRACE(c.id);
    StandAt(Loc(c.id));
    map->UpdatePlayerMarker();
    GameObject* marker = Find("**/PlayerMarker");
    EXPECT_EQ(Centre(marker), Centre(Find("**/Location_" + std::to_string(c.id))));
    EXPECT_EQ(marker->SiblingIndex(), marker->Parent()->ChildCount() - 1);
    // Centring asks for the place minus half the window, 500 each way. Place 1 gives (500, 1000)
    // as it is; place 2 gives (-400, -400), held at 0; place 3 gives (1450, 2450), held at (1000,
    // 2000).
    EXPECT_EQ(Offset(), c.offset);
    if (c.centred) {
      EXPECT_EQ(Centre(marker), Viewport().Center());
    }
  }
}

TEST_F(MapViewTest, AMapNarrowerThanTheWindowStaysCentredWhereverThePlayerIs) {
  StandAt(Loc(3));     // far right: centring on it would ask for a large horizontal scroll
  // SetZoom alone must bring the marker and the scroll up to date, as UpdatePlayerMarker is not
  // called here.
  map->SetZoom(0.4f);  // 800 x 1200 in a 1000 x 1000 window
  // Place 3 is now at x 780, so centring would ask for 280, but an 800-wide map in a 1000-wide
  // window has nothing to scroll.
  EXPECT_EQ(Offset().x, 0.0f);
  EXPECT_EQ(Offset().y, 200.0f);  // the taller side still scrolls, as far as it goes
  // The 200 units left over are split evenly, 100 on either side.
  EXPECT_FLOAT_EQ(ZoomContent()->WorldRect().x - Viewport().x, 100.0f);
  EXPECT_EQ(Centre(Find("**/PlayerMarker")), Centre(Find("**/Location_3")));
}

}  // namespace
}  // namespace ash::test
