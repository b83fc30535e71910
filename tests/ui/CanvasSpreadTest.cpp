#include <gtest/gtest.h>

#include <string>

#include "game/GameManager.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/GameSceneTest.h"

namespace ash::test {
namespace {

// The real layouts on a taller canvas: what sits at the top stays there, the bottom buttons go
// to the bottom, lists and the map take the room between; and the change happens while playing.
class CanvasSpreadTest : public NewScientistGameTest {
 protected:
  Rect At(const std::string& path) {
    GetScene().ApplyLayouts();
    GameObject* o = Find(path);
    EXPECT_TRUE(o && o->IsVisible()) << path;
    return o ? o->WorldRect() : Rect{};
  }
};

struct Spread {
  const char* path;
  enum { Top, Bottom, Grows } how;
};

TEST_F(CanvasSpreadTest, TheMapScreenSpreadsWhenTheCanvasGrowsWhilePlaying) {
  Script("click **/HubButtons/MapButton\nframes 2");
  const Spread parts[] = {{"**/MapPanel/CloseButton", Spread::Top},
                          {"**/MapPanel/ScrollRect", Spread::Grows},
                          {"**/MapPanel/LocationCarousel", Spread::Bottom},
                          {"**/MapPanel/FactionViewButton", Spread::Bottom},
                          {"**/MapPanel/Legend", Spread::Bottom}};
  Rect before[std::size(parts)];
  for (std::size_t i = 0; i < std::size(parts); ++i) before[i] = At(parts[i].path);
  const float money = player->currentMoney;

  Script("canvas 2340");
  for (std::size_t i = 0; i < std::size(parts); ++i) {
    const Rect now = At(parts[i].path);
    const float moved = parts[i].how == Spread::Bottom ? 420.0f : 0.0f;
    const float grew = parts[i].how == Spread::Grows ? 420.0f : 0.0f;
    EXPECT_EQ(now.y, before[i].y + moved) << parts[i].path;
    EXPECT_EQ(now.h, before[i].h + grew) << parts[i].path;
  }
  // Still the same game on the same screen, and a bottom button takes a finger at its new place.
  EXPECT_TRUE(Find("**/MapPanel")->IsVisible());
  EXPECT_EQ(player->currentMoney, money);
  const Rect faction = At("**/MapPanel/FactionViewButton");
  EXPECT_EQ(engine->HitTest(faction.Center()), Find("**/MapPanel/FactionViewButton"));

  // A notch and a home bar: the close button and the legend move out of them.
  Script("canvas 2337 130 94");
  EXPECT_EQ(At("**/MapPanel/CloseButton").y, before[0].y + 130);
  const Rect legend = At("**/MapPanel/Legend");
  EXPECT_EQ(legend.y + legend.h, 2337 - 94 - (1920 - before[4].y - before[4].h));
}

TEST_F(CanvasSpreadTest, ScreensKeepTheirTopsAndBottoms) {
  struct Screen {
    const char* open;
    Spread parts[3];
  };
  const Screen screens[] = {
      {"",
       {{"**/MainMenuPanel/Title", Spread::Top},
        {"**/MainMenuPanel/MenuButton", Spread::Bottom},
        {"**/HubButtons/ExploreButton", Spread::Bottom}}},
      {"click **/HubButtons/BackpackButton",
       {{"**/BackpackPanel/EquipmentCard", Spread::Top},
        {"**/BackpackPanel/BackpackCard", Spread::Grows},
        {"**/BackpackCard/BackpackScroll", Spread::Grows}}},
      {"click **/HubButtons/TradersButton",
       {{"**/TradersPanel/Tabs", Spread::Top},
        {"**/TradersPanel/ScrollRect", Spread::Grows},
        {"**/TradersPanel/CloseButton", Spread::Top}}},
      {"click **/HubButtons/ExploreButton",
       {{"**/ExplorationPanel/LocationStatus", Spread::Top},
        {"**/ExplorationPanel/ExploreButton", Spread::Bottom},
        {"**/ExplorationPanel/NoticeBox", Spread::Bottom}}},
      // The detectors stay between the field and the buttons under it, not under the field.
      {"anomaly 5 1",
       {{"**/AnomalyPlace/StatusBar", Spread::Top},
        {"**/AnomalyPlace/GridScroll", Spread::Grows},
        {"**/AnomalyPlace/Detectors", Spread::Bottom}}},
  };
  for (const Screen& screen : screens) {
    Script("canvas 1920\nkey Escape\nframes 1\nkey Escape\nframes 1");
    if (*screen.open) Script(std::string(screen.open) + "\nframes 2");
    Rect before[3];
    for (int i = 0; i < 3; ++i) before[i] = At(screen.parts[i].path);
    Script("canvas 2400");
    for (const Spread& part : screen.parts) {
      const Rect now = At(part.path);
      const Rect& was = before[&part - screen.parts];
      EXPECT_EQ(now.y - was.y, part.how == Spread::Bottom ? 480.0f : 0.0f) << part.path;
      EXPECT_EQ(now.h - was.h, part.how == Spread::Grows ? 480.0f : 0.0f) << part.path;
    }
  }
}

}  // namespace
}  // namespace ash::test
