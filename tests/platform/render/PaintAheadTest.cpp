#include <memory>
#include <vector>

#include "platform/render/RenderTestSupport.h"
#include "platform/render/SpritePainter.h"

namespace ash::test {
namespace {

// A screen made ready ahead (Renderer::PaintAhead): the frames that make it (a few milliseconds
// of work each) keep the last picture, the next one draws the screen from the caches alone, and
// that is the same picture as one drawn on demand.
class PaintAheadTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    SpritePainter::Register("ahead_test", [this](SDL_Surface* s, SDL_Rect r, Color tint) {
      ++paints;
      Raster::FillPath(s, {Raster::Circle({r.x + r.w * 0.5f, r.y + r.h * 0.5f}, r.w * 0.4f)}, tint);
    });
    screen = Build(R"({"name": "Screen", "rect": [0, 0, 200, 200], "active": false, "Panel": {"color": "#203040"},
      "children": [
        {"name": "Card", "rect": [20, 20, 160, 120], "Image": {"tint": "#C0C0C0"}, "Button": {},
         "children": [{"name": "Icon", "rect": [30, 10, 90, 90], "Image": {"tint": "#33CC66"}}]},
        {"name": "Words", "rect": [10, 150, 180, 40], "Label": {"text": "Ahead", "size": 24}},
        {"name": "Unseen", "rect": [10, 10, 50, 50], "active": false, "Image": {"tint": "#FFFFFF"}}]})");
    // A button's tint and a pixel scale reach the picture's size and colour, as they do when drawn.
    screen->Find("Card")->GetComponent<Button>()->normalColor = {0.5f, 1.0f, 1.0f, 1.0f};
    screen->Find("Card")->GetComponent<Image>()->sprite = "ahead_test";
    screen->Find("Card/Icon")->GetComponent<Image>()->sprite = "ahead_test";
    screen->Find("Unseen")->GetComponent<Image>()->sprite = "ahead_test";
  }
  void TearDown() override {
    renderer.reset();
    SpritePainter::Register("ahead_test", nullptr);
    RenderTest::TearDown();
  }
  // Renders until a frame is drawn (at most the frames a screen is held, and one): the frames
  // held, each of which must have kept `before`.
  int RenderUntilDrawn(const std::vector<Uint32>& before) {
    int held = 0;
    for (renderer->Render(); renderer->Damage().empty() && held <= Renderer::kMostHeldAheadFrames; renderer->Render()) {
      EXPECT_EQ(Pixels(renderer->Surface()), before) << "a frame that makes the screen keeps the last picture";
      ++held;
    }
    return held;
  }
  Renderer& Make(float scale) {
    renderer = std::make_unique<Renderer>(GetScene());
    renderer->SetPixelScale(scale);
    return *renderer;
  }

  GameObject* screen = nullptr;
  int paints = 0;
};

struct AheadCase {
  float scale;
  bool shownFirst;  // shown before the request (a fight) or after it
};

class PaintAheadCaseTest : public PaintAheadTest, public ::testing::WithParamInterface<AheadCase> {};

TEST_P(PaintAheadCaseTest, TheScreenIsDrawnFromWhatWasMadeTheFrameBefore) {
  const AheadCase c = GetParam();
  Renderer& r = Make(c.scale);
  r.Render();
  const std::vector<Uint32> before = Pixels(r.Surface());
  if (c.shownFirst) screen->SetActive(true);
  Renderer::PaintAhead(*screen);
  if (!c.shownFirst) screen->SetActive(true);
  r.Render();
  EXPECT_TRUE(r.Damage().empty()) << "the frame that makes the screen keeps the last picture";
  EXPECT_EQ(Pixels(r.Surface()), before);
  EXPECT_EQ(paints, 2) << "the card's and the icon's pictures, not the hidden image's";
  const Renderer::CacheSizes made = r.Caches();

  r.Render();
  EXPECT_FALSE(r.Damage().empty());
  EXPECT_EQ(paints, 2) << "the screen's pictures were made at the size and tint they show";
  EXPECT_EQ(r.Caches().glyphs, made.glyphs) << "and its text in its size and colour";
  Renderer onDemand(GetScene());
  onDemand.SetPixelScale(c.scale);
  onDemand.RenderAll();
  EXPECT_EQ(Pixels(onDemand.Surface()), Pixels(r.Surface()));
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintAheadCaseTest,
                         ::testing::Values(AheadCase{1.0f, true}, AheadCase{0.5f, true}, AheadCase{1.5f, false}));

TEST_F(PaintAheadTest, AScreenThatIsReadyAlreadyHoldsNoFrame) {
  Renderer& r = Make(1.0f);
  screen->SetActive(true);
  r.Render();
  screen->GetComponent<Panel>()->color = {0.3f, 0.1f, 0.1f, 1.0f};
  Renderer::PaintAhead(*screen);
  r.Render();
  EXPECT_FALSE(r.Damage().empty()) << "nothing was left to make: the change is drawn at once";
  EXPECT_EQ(paints, 2);
}

TEST_F(PaintAheadTest, ARequestIsTakenOnceAndOneOutsideTheSceneIsDropped) {
  Renderer& r = Make(1.0f);
  r.Render();
  // Another scene's screen: its renderer would make it; this one draws on as usual.
  Clock clock;
  Scene other(clock);
  GameObject* elsewhere =
      Layout::Build(LayoutNode::parse(R"({"name": "Elsewhere", "rect": [0, 0, 10, 10]})"), other.Root());
  Renderer::PaintAhead(*elsewhere);
  screen->SetActive(true);
  r.Render();
  EXPECT_FALSE(r.Damage().empty());
  screen->Find("Words")->GetComponent<Label>()->text = "Later";
  Renderer::PaintAhead(*screen);
  screen->SetActive(false);
  const std::vector<Uint32> shown = Pixels(r.Surface());
  EXPECT_EQ(RenderUntilDrawn(shown), 1) << "the new text made in one frame, then the hiding drawn";
  EXPECT_FALSE(r.Damage().empty());
}

}  // namespace
}  // namespace ash::test
