#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/EquipmentContainer.h"
#include "items/EquipmentSlotType.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "platform/ui/Widgets.h"
#include "support/CanvasCases.h"
#include "support/GameSceneTest.h"
#include "support/LabXReady.h"

namespace ash::test {
namespace {

// A quick second tap on the button that closed a screen (or opened the next one) lands on the
// screen that shows next: no button of that screen may sit under it. Hidden buttons count, since
// they appear as play goes. Checked on every canvas the screens are laid out for, since the
// layouts' anchors move buttons apart or together as the canvas grows.
class ScreenHandOffTest : public GameSceneTest, public ::testing::WithParamInterface<CanvasCase> {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    engine->SetCanvasShape(GetParam().shape);
    Frames(1);
  }
  GameObject* Object(const std::string& path) {
    GameObject* found = Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found;
  }
  // The buttons a tap can end the screen with: the object itself when it is a button, else all
  // the buttons below it.
  std::vector<Button*> Buttons(GameObject& from) {
    if (auto* button = from.GetComponent<Button>()) return {button};
    return from.GetComponentsInChildren<Button>(true);
  }
  void ExpectApart(const char* from, const char* next) {
    GetScene().ApplyLayouts();
    GameObject* closing = Object(from);
    GameObject* shown = Object(next);
    if (!closing || !shown) return;
    for (Button* close : Buttons(*closing)) {
      const Rect c = close->gameObject->WorldRect();
      for (Button* below : shown->GetComponentsInChildren<Button>(true)) {
        if (below->gameObject->name == "CellTemplate") continue;  // copied into the field, never tapped
        if (below == close || closing->IsAncestorOf(below->gameObject)) continue;  // a list over its own screen
        const Rect b = ShownPart(*below->gameObject);                              // a field cell: only inside its view
        EXPECT_TRUE(c.Intersect(b).w <= 0 || c.Intersect(b).h <= 0)
            << from << " -> " << next << ": " << close->gameObject->Path() << " lies over "
            << below->gameObject->Path();
      }
    }
  }
};

TEST_P(ScreenHandOffTest, NoButtonOfTheNextScreenSitsUnderTheOneThatClosedThePrevious) {
  struct HandOff {
    const char* from;  // a button, or a screen whose every button may end it
    const char* next;
  };
  const HandOff handOffs[] = {
      {"**/BattlePanel", "**/ExplorationPanel"},                  // the mutant dies, the hero flees or falls
      {"**/AnomalyPanel/**/BottomBar", "**/ExplorationPanel"},    // the field is left or given up
      {"**/ExplorationPanel/FindsButton", "**/FindsPanel"},       // the finds list opens
      {"**/FindsPanel/FindsCloseButton", "**/ExplorationPanel"},  // and closes
      {"**/ExplorationPanel/CloseButton", "**/MainMenuPanel"},    // back to the hub
      {"**/ClassSelectionPanel", "**/MainMenuPanel"},             // the class is chosen
      {"**/TradersPanel/CloseButton", "**/MainMenuPanel"},        // the traders are left
      {"**/LabXPanel/CloseButton", "**/MainMenuPanel"},           // Lab X is left
      {"**/LabXPanel/**/StartButton", "**/BattlePanel"},          // a Lab X run starts its fights
      {"**/BattlePanel", "**/LabXPanel"},                         // and its last fight ends
      {"**/HubButtons/ExploreButton", "**/ExplorationPanel"},     // the hub opens a screen
      {"**/HubButtons/BackpackButton", "**/BackpackPanel"},
      {"**/HubButtons/TradersButton", "**/TradersPanel"},
      {"**/HubButtons/LabXButton", "**/LabXPanel"},
      {"**/HubButtons/SettingsButton", "**/SettingsPanel"},
      {"**/HubButtons/HelpButton", "**/HelpPanel"},
      {"**/HubButtons/ShopButton", "**/ShopPanel"},
      {"**/MapPanel/CloseButton", "**/MainMenuPanel"},  // every screen's close, back to the hub
      {"**/BackpackPanel/CloseButton", "**/MainMenuPanel"},
      {"**/SettingsPanel/CloseButton", "**/MainMenuPanel"},
      {"**/HelpPanel/CloseButton", "**/MainMenuPanel"},
      {"**/ShopPanel/CloseButton", "**/MainMenuPanel"},
      {"**/LocationInfoPanel/**/CloseButton", "**/MapPanel"},           // the place's card over the map
      {"**/LocationInfoPanel/**/TravelButton", "**/ExplorationPanel"},  // the trip starts
      {"**/ItemInfoPanel/**/CloseButton", "**/BackpackPanel"},          // the item's panel over the backpack
  };
  for (const HandOff& h : handOffs) ExpectApart(h.from, h.next);
}

TEST_P(ScreenHandOffTest, NoButtonOfLabXsResultsSitsUnderTheFightThatEndedTheRun) {
  // A run's results come with its shop's rows, which exist only once a run has ended.
  GearUpForLabX(*player);
  Script("click **/MainMenuPanel/**/LabXButton\nframes 1\nclick **/EntryPanel/StartButton\nsaved\nframes 1\nwait 2.2");
  ASSERT_TRUE(Visible("**/BattlePanel/Actions"));
  std::vector<Rect> fight;
  for (Button* b : Buttons(*Find("**/BattlePanel"))) fight.push_back(b->gameObject->WorldRect());
  Script("click **/BattlePanel/**/EscapeButton\nframes 1");
  ASSERT_TRUE(Visible("**/LabXPanel/ResultsPanel"));
  ASSERT_TRUE(Visible("**/ShopListParent/Offer_0/BuyButton"));
  GetScene().ApplyLayouts();
  for (Button* below : Find("**/LabXPanel/ResultsPanel")->GetComponentsInChildren<Button>(false)) {
    const Rect b = ShownPart(*below->gameObject);  // a field cell: only inside its view
    for (const Rect& c : fight)
      EXPECT_TRUE(c.Intersect(b).w <= 0 || c.Intersect(b).h <= 0) << below->gameObject->Path();
  }
}

TEST_P(ScreenHandOffTest, NoCellOfTheAnomalyFieldSitsUnderTheButtonThatOpenedIt) {
  // The field's cells are laid out for its size: a small field has large cells, a large one scrolls.
  for (const char* size : {"3", "5", "8", "12"}) {
    SCOPED_TRACE(size);
    Script(std::string("anomaly ") + size + " 1\nframes 2");
    ASSERT_TRUE(Visible("**/AnomalyPanel"));
    ExpectApart("**/ExplorationPanel/AnomalyStartButton", "**/AnomalyPanel");
    Script("click **/AnomalyPanel/**/BottomBar/CloseButton\nframes 2");
  }
}

// The map's markers move as it scrolls, so no layout keeps them from under the hub's Map button
// or the place card's close: a quick second tap there, meant for the button, opens no place. The
// map is scrolled so that a marker lies under the spot; a later tap on it opens its card.
TEST_P(ScreenHandOffTest, AQuickSecondTapOnTheMapButtonOrTheCardsCloseOpensNoPlace) {
  auto* view = Find("**/MapPanel/ScrollRect")->GetComponent<ScrollView>();
  ASSERT_NE(view, nullptr);
  // Where the button can be tapped over the map's view, once the map shows.
  auto spot = [&](const char* button) {
    GetScene().ApplyLayouts();
    const Rect b = Object(button)->WorldRect();
    const Rect over = b.Intersect(view->gameObject->WorldRect());
    return over.w > 0 && over.h > 0 ? Vec2{over.x + over.w / 2, over.y + over.h / 2} : b.Center();
  };
  // Scrolls the map so that some marker takes a tap at `p`; false when none can.
  auto markerUnder = [&](Vec2 p) {
    for (const auto& child : Find("**/MapPanel/**/Markers")->Children()) {
      GameObject* marker = child.get();
      if (!marker->IsVisible() || !marker->GetComponent<Button>()) continue;
      const Vec2 m = marker->WorldRect().Center();
      view->SetScrollOffset(view->ScrollOffset() + (m - p));
      GetScene().ApplyLayouts();
      for (GameObject* hit = engine->HitTest(p); hit; hit = hit->Parent()) {
        if (hit == marker) return true;
      }
    }
    return false;
  };
  struct HandOff {
    const char* button;
    const char* before;  // what the first tap is on
  };
  const HandOff handOffs[] = {
      {"**/HubButtons/MapButton", "**/MainMenuPanel"},
      {"**/LocationInfoPanel/**/CloseButton", "**/LocationInfoPanel"},
  };
  for (const HandOff& h : handOffs) {
    SCOPED_TRACE(h.button);
    ASSERT_TRUE(Visible(h.before));
    Wait(1.0f);
    const Vec2 p = spot(h.button);
    driver->Tap(p);
    Frames(1);
    ASSERT_TRUE(Visible("**/MapPanel"));
    ASSERT_FALSE(Visible("**/LocationInfoPanel"));
    if (!markerUnder(p)) {
      ADD_FAILURE() << "no marker can lie at " << p.x << "," << p.y;
      continue;
    }
    driver->Tap(p);
    Frames(1);
    EXPECT_FALSE(Visible("**/LocationInfoPanel")) << "the second tap opened a place";
    Wait(0.5f);
    driver->Tap(p);
    Frames(1);
    EXPECT_TRUE(Visible("**/LocationInfoPanel")) << "a later tap on the marker";
  }
}

INSTANTIATE_TEST_SUITE_P(Canvases, ScreenHandOffTest, ::testing::ValuesIn(kCanvasCases), CanvasCaseName);

}  // namespace
}  // namespace ash::test
