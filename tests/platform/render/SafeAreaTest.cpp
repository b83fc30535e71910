#include <gtest/gtest.h>

#include "platform/render/RenderTestSupport.h"

namespace ash::test {
namespace {

// A screen whose background fills the canvas and whose children keep to the safe insets: the
// hit test, WorldRect and the drawing agree on where the children are.
class SafeAreaTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Build(R"({"name": "Screen", "stretch": true, "safeArea": true, "Panel": {"color": "#102030"}, "children": [
      {"name": "Top", "rect": [0, 0, 40, 20], "Image": {"color": "#FF0000"}, "Button": {}},
      {"name": "Bottom", "anchors": [0, 1, 1, 1], "offsets": [0, -20, 0, 0], "Image": {"color": "#00FF00"}, "Button": {}}
    ]})");
  }
};

TEST_F(SafeAreaTest, ChildrenKeepOutOfTheInsetsWhileTheBackgroundFillsThem) {
  engine->SetCanvasShape({300, {30, 20, 10, 0}});
  const Rect top = GetScene().Find("Screen/Top")->WorldRect();
  const Rect bottom = GetScene().Find("Screen/Bottom")->WorldRect();
  EXPECT_EQ(top, (Rect{10, 30, 40, 20}));
  EXPECT_EQ(bottom, (Rect{10, 260, 190, 20}));
  EXPECT_EQ(GetScene().Find("Screen")->WorldRect(), (Rect{0, 0, 200, 300}));
  EXPECT_EQ(engine->HitTest({15, 35}), GetScene().Find("Screen/Top"));
  EXPECT_EQ(engine->HitTest({15, 5}), GetScene().Find("Screen"));  // under the notch: the background

  SDL_Surface* frame = Frame();
  EXPECT_EQ(PixelAt(frame, 15, 35), (Color{1, 0, 0, 1}));
  EXPECT_EQ(PixelAt(frame, 15, 270), (Color{0, 1, 0, 1}));
  EXPECT_EQ(PixelAt(frame, 5, 5), PixelAt(frame, 5, 290));  // both insets show the background
  EXPECT_NE(PixelAt(frame, 5, 5), (Color{1, 0, 0, 1}));
}

TEST_F(SafeAreaTest, ATallerCanvasMovesWhatIsAnchoredBelowAndRedraws) {
  SDL_Surface* before = Frame();
  ASSERT_EQ(before->h, 200);
  EXPECT_EQ(PixelAt(before, 15, 190), (Color{0, 1, 0, 1}));
  engine->SetCanvasShape({320, {}});
  SDL_Surface* after = Frame();
  EXPECT_EQ(after->h, 320);
  EXPECT_FALSE(renderer->Damage().empty());
  EXPECT_EQ(PixelAt(after, 15, 310), (Color{0, 1, 0, 1}));
  EXPECT_NE(PixelAt(after, 15, 190), (Color{0, 1, 0, 1}));
}

}  // namespace
}  // namespace ash::test
