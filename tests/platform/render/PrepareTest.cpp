#include <string>

#include "platform/render/RenderTestSupport.h"

namespace ash::test {
namespace {

// A shown title and a hidden panel whose labels use other sizes and weights.
constexpr const char* kScreens = R"({"name": "Root", "rect": [0, 0, 200, 200], "children": [
    {"name": "Title", "rect": [0, 0, 200, 40], "Label": {"text": "Привіт", "size": 20}},
    {"name": "Panel", "active": false, "rect": [0, 40, 200, 160], "Image": {"color": "#202830"}, "children": [
      {"name": "A", "rect": [0, 0, 200, 50], "Label": {"text": "Щоденник — 12 %", "size": 26, "bold": true}},
      {"name": "B", "rect": [0, 50, 200, 50], "Label": {"text": "Old <b>Lantern</b> ×2", "size": 17}},
      {"name": "C", "rect": [0, 100, 200, 60], "Label": {"text": "Ёж, ъ: «ы»", "size": 31}}]}]})";

class RenderPrepareTest : public RenderTest {};

// A screen opened after its fonts were warmed looks exactly as it does from a cold renderer.
TEST_F(RenderPrepareTest, AScreenShownAfterPreparingIsTheSamePictureAsWithout) {
  Build(kScreens);
  Renderer& warm = Draw();
  int calls = 0;
  while (warm.Prepare(1.0) && calls < 1000) ++calls;
  EXPECT_LT(calls, 1000) << "preparing ends";
  GetScene().Find("**/Panel")->SetActive(true);
  const auto prepared = Pixels(Frame());
  Renderer cold(GetScene());
  cold.Render();
  EXPECT_EQ(prepared, Pixels(cold.Surface()));
}

// There is work only for sizes the scene has not warmed yet, and only after a whole redraw: an
// idle screen asks for nothing.
struct PrepareCase {
  const char* name;
  const char* layout;
  bool work;
};

class RenderPrepareCaseTest : public RenderTest, public ::testing::WithParamInterface<PrepareCase> {};

TEST_P(RenderPrepareCaseTest, WorkIsLeftOnlyForFontsNotWarmedYet) {
  Build(GetParam().layout);
  Renderer& r = Draw();
  EXPECT_EQ(r.Prepare(0.0), GetParam().work) << "a budget of nothing does no step";
  while (r.Prepare(1.0)) {
  }
  EXPECT_FALSE(r.Prepare(1.0)) << "done until the next screen";
  r.RenderAll();
  EXPECT_FALSE(r.Prepare(1.0)) << "the same sizes again: nothing to do";
}

INSTANTIATE_TEST_SUITE_P(
    Render, RenderPrepareCaseTest,
    ::testing::Values(PrepareCase{"hidden_label",
                                  R"({"name": "L", "active": false, "Label": {"text": "x", "size": 30}})", true},
                      PrepareCase{"no_text", R"({"name": "I", "Image": {"color": "#FFFFFF"}})", false},
                      // Huge sizes show a few big digits; a whole alphabet of them would cost megabytes.
                      PrepareCase{"huge_size", R"({"name": "L", "Label": {"text": "7", "size": 220}})", false}),
    [](const auto& p) { return std::string(p.param.name); });

// A new screen with a size not seen before brings work again.
TEST_F(RenderPrepareTest, ANewSizeAfterAWholeRedrawIsWarmedToo) {
  Build(R"({"name": "L", "Label": {"text": "x", "size": 30}})");
  Renderer& r = Draw();
  while (r.Prepare(1.0)) {
  }
  Build(R"({"name": "M", "Label": {"text": "y", "size": 44}})");
  EXPECT_FALSE(r.Prepare(1.0)) << "not looked for before it is drawn";
  r.RenderAll();
  EXPECT_TRUE(r.Prepare(0.0));
}

}  // namespace
}  // namespace ash::test
