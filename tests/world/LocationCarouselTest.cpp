#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "MapFixture.h"
#include "platform/Engine.h"
#include "world/LocationCarousel.h"

namespace ash::test {
namespace {

// The carousel of the shipped map screen, over the real route of 22 places.
class LocationCarouselTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    GameScene();
    // Out of the class choice, which covers the screens until a class is taken.
    Script("click **/ClassButton_Stalker\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2");
  }
  void OpenMap() {
    Script("click **/MainMenuPanel/**/MapButton\nframes 2");
    carousel = Find("**/MapPanel/**/LocationCarousel")->GetComponent<LocationCarousel>();
    ASSERT_NE(carousel, nullptr);
    ASSERT_EQ(carousel->items.size(), map->locations.size());
  }
  std::vector<int> ShownCards() const {
    std::vector<int> shown;
    for (const auto* item : carousel->items) {
      if (item->gameObject->ActiveSelf()) shown.push_back(item->index);
    }
    return shown;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
  }
  // The selected card stands exactly in the middle of the strip.
  void ExpectCentred(int idx) {
    EXPECT_EQ(carousel->selectedIndex, idx);
    EXPECT_NEAR(carousel->CardCentreInViewport(idx), 0.0f, 1e-3f);
  }
  // A finger put down on the strip and moved by dx in steps of at most 40 px, then lifted.
  void Swipe(float dx) {
    const Rect strip = Find("**/LocationCarousel/Viewport")->WorldRect();
    Vec2 at{strip.x + strip.w / 2, strip.y + strip.h / 2};
    engine->PointerDown(at);
    const int moves = static_cast<int>(std::ceil(std::fabs(dx) / 40.0f));
    for (int i = 0; i < moves; ++i) {
      at.x += dx / static_cast<float>(moves);
      engine->PointerMove(at);
      Frames(1);
    }
    engine->PointerUp(at);
  }
  // Frames until the snap has ended, recording the scroll of each frame.
  std::vector<float> SnapFrames() {
    std::vector<float> xs;
    for (int i = 0; i < 120 && (carousel->IsSnapping() || i == 0); ++i) {
      Frames(1);
      xs.push_back(carousel->ScrollX());
    }
    return xs;
  }
  float MaxScroll() const { return carousel->scrollRect->MaxOffset().x; }

  LocationCarousel* carousel = nullptr;
};

TEST_F(LocationCarouselTest, OneCardPerPlaceCentredOnWhereThePlayerStands) {
  StandAt(map->GetLocationById(5));
  exploration->SetLocation(map->GetLocationById(5));
  Location* second = map->GetLocationById(2);
  second->routeDiscovered = true;
  OpenMap();
  ExpectCentred(4);
  EXPECT_EQ(ShownCards(), Range(1, 7));
  for (const auto* item : carousel->items) {
    SCOPED_TRACE(item->index);
    ASSERT_NE(item->location, nullptr);
    EXPECT_EQ(item->location, map->locations[static_cast<size_t>(item->index)]);
    EXPECT_EQ(item->levelText->text, std::to_string(item->location->id));
    EXPECT_EQ(item->topStripe->color, item->location->routeDiscovered ? LocationCarouselItem::kDiscoveredStripe
                                                                      : LocationCarouselItem::kUndiscoveredStripe);
    EXPECT_EQ(item->selectedRing->gameObject->ActiveSelf(), item->index == 4);
    // A tap target of at least 48 dp on its shorter side.
    const Vec2 size = item->gameObject->rect.FixedSize();
    EXPECT_GE(std::min(size.x, size.y), 126.0f);
  }
  EXPECT_EQ(carousel->items[1]->topStripe->color, LocationCarouselItem::kDiscoveredStripe);
  const Vec2 details = Find("**/LocationCarousel/DetailsButton")->rect.FixedSize();
  EXPECT_GE(std::min(details.x, details.y), 126.0f);
}

TEST_F(LocationCarouselTest, TheRadiationMarkFollowsThePlayersProtection) {
  OpenMap();
  Location* hot = nullptr;
  for (Location* loc : map->locations) {
    if (loc->hasRadiation && loc->radiationPerStep > 0.5f) hot = loc;
  }
  ASSERT_NE(hot, nullptr);
  const auto cardOf = [&](const Location* loc) {
    for (auto* item : carousel->items) {
      if (item->location == loc) return item;
    }
    return static_cast<LocationCarouselItem*>(nullptr);
  };
  EXPECT_TRUE(cardOf(hot)->radiationIcon->gameObject->ActiveSelf());
  EXPECT_FALSE(cardOf(map->GetLocationById(1))->radiationIcon->gameObject->ActiveSelf());
  // Protection equal to the dose lets nothing through; the map shown again builds the cards anew.
  player->bonusFromEquipment.RadiationProtection = hot->radiationPerStep;
  Script("key Escape\nframes 1");
  OpenMap();
  EXPECT_FALSE(cardOf(hot)->radiationIcon->gameObject->ActiveSelf());
  EXPECT_FALSE(LocationCarousel::IsRadiationDangerous(*hot, player));
  EXPECT_TRUE(LocationCarousel::IsRadiationDangerous(*hot, nullptr));
}

TEST_F(LocationCarouselTest, ArrowKeysMoveACardAtATimeWithAShortEaseThatLandsExactly) {
  OpenMap();
  ExpectCentred(0);
  EXPECT_EQ(carousel->ScrollX(), 0.0f);
  Script("key Left");  // already at the first card: nothing moves
  EXPECT_EQ(carousel->selectedIndex, 0);
  EXPECT_FALSE(carousel->IsSnapping());

  Script("key Right");
  EXPECT_EQ(carousel->selectedIndex, 1);
  const float goal = carousel->ScrollX() + carousel->CardCentreInViewport(1);
  const std::vector<float> xs = SnapFrames();
  // 1/8 s at 120 frames a second: 15 steps of the ease (and the frame that settles the layout).
  EXPECT_LE(xs.size(), 17u);
  EXPECT_GE(xs.size(), 15u);
  for (std::size_t i = 1; i < xs.size(); ++i) {
    EXPECT_GE(xs[i], xs[i - 1]) << "frame " << i;  // no jitter back
    EXPECT_LE(xs[i], goal) << "frame " << i;       // no overshoot
  }
  EXPECT_EQ(xs.back(), goal);
  // Eased, not linear: it sets off and arrives slowly, fastest in the middle.
  float fastest = 0.0f;
  for (std::size_t i = 1; i < xs.size(); ++i) fastest = std::max(fastest, xs[i] - xs[i - 1]);
  EXPECT_LT(xs[0] - 0.0f, fastest / 3);
  EXPECT_LT(xs.back() - xs[xs.size() - 2], fastest / 3);
  ExpectCentred(1);
  EXPECT_EQ(ShownCards(), Range(0, 6));
}

TEST_F(LocationCarouselTest, ASwipeSnapsToTheCardNearestTheMiddle) {
  OpenMap();
  const float pitch = carousel->settings.cardWidth + carousel->settings.spacing;
  Swipe(-3.3f * pitch);  // the finger goes left: the strip moves on by 3.3 cards
  EXPECT_NEAR(carousel->ScrollX(), 3.3f * pitch, 1.0f);
  EXPECT_EQ(carousel->selectedIndex, 0);  // nothing chosen until the snap after the release
  Wait(carousel->settings.snapAfterReleaseDelay + 0.01f);
  EXPECT_EQ(carousel->selectedIndex, 3);
  SnapFrames();
  ExpectCentred(3);
  EXPECT_EQ(ShownCards(), Range(0, 6));

  Swipe(0.6f * pitch);  // back by a little more than half a card
  Wait(0.3f);
  ExpectCentred(2);
}

TEST_F(LocationCarouselTest, TheStripStopsAtBothEndsAndTheWindowStaysFull) {
  OpenMap();
  const int last = static_cast<int>(carousel->items.size()) - 1;
  Swipe(400.0f);  // past the start: nothing to show before the first card
  EXPECT_EQ(carousel->ScrollX(), 0.0f);
  Wait(0.3f);
  ExpectCentred(0);
  EXPECT_EQ(ShownCards(), Range(0, 6));

  Swipe(-60.0f * (carousel->settings.cardWidth + carousel->settings.spacing));  // far past the end
  EXPECT_EQ(carousel->ScrollX(), MaxScroll());
  Wait(0.3f);
  ExpectCentred(last);
  EXPECT_EQ(carousel->ScrollX(), MaxScroll());
  EXPECT_EQ(ShownCards(), Range(last - 6, last));

  carousel->SelectIndex(10);
  EXPECT_EQ(ShownCards(), Range(7, 13));
  carousel->settings.maxVisible = 6;  // an even window holds one more card on the left
  carousel->SelectIndex(10);
  EXPECT_EQ(ShownCards(), Range(7, 12));
  carousel->SelectIndex(0);
  EXPECT_EQ(ShownCards(), Range(0, 5));
  carousel->settings.maxVisible = 40;  // more than there are: every card
  carousel->SelectIndex(last);
  EXPECT_EQ(ShownCards(), Range(0, last));
  carousel->SelectIndex(99);  // out of range: ignored
  EXPECT_EQ(carousel->selectedIndex, last);
}

TEST_F(LocationCarouselTest, ATappedCardIsSelectedAndTheDetailsButtonOpensItsPanel) {
  OpenMap();
  Script("click **/LocationCarousel/**/Card_3\nwait 0.3");
  ExpectCentred(2);
  Script("click **/LocationCarousel/DetailsButton\nframes 1");
  ASSERT_TRUE(Find("**/LocationInfoPanel")->IsVisible());
  Location* third = map->GetLocationById(3);
  EXPECT_EQ(panel->selectedLocation, third);
  EXPECT_EQ(Find("**/LocationInfoPanel/**/IdText")->GetComponent<Label>()->text, "[3]");
  EXPECT_EQ(Find("**/LocationInfoPanel/**/StepsText")->GetComponent<Label>()->text,
            std::to_string(panel->CalculateStepsToLocation(*third)));
  EXPECT_TRUE(Find("**/MapPanel")->IsVisible());  // the panel opens over the map
}

}  // namespace
}  // namespace ash::test
