/*
 * Draws labels built from small JSON layouts and judges the result by pixels: how many carry ink,
 * where the ink lies, which colours occur. Most tests follow one path: MakeLabel() builds the
 * object, Frame() draws it, and the fixture's helpers measure the returned surface. Several tests
 * then change the same Label and call Frame() again, so they also check that an edit reaches the
 * next picture. The last tests push many texts or one huge word through the renderer and look at
 * its caches or its output. Expected positions are tied to the rectangles written in the layouts.
 */
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/RenderTestSupport.h"

namespace ash::test {
namespace {

class RenderTextTest : public RenderTest {
 protected:
  // The layout's outermost object has to carry the Label itself. The returned pointer lets a test
  // edit the label between frames without building it anew.
  Label* MakeLabel(const std::string& layout) { return Build(layout)->GetComponent<Label>(); }
};

TEST_F(RenderTextTest, CyrillicLettersDrawInsideTheLabelOnly) {
  MakeLabel(R"({"name": "Title", "rect": [20, 20, 160, 60], "Label": {"text": "Привіт, світе", "size": 24}})");
  SDL_Surface* s = Frame();
  EXPECT_GT(Ink(s, {20, 20, 160, 60}), 100);
  // The label's rectangle is part of the whole surface, so equal counts mean that no ink lies
  // outside it.
  EXPECT_EQ(Ink(s, Whole(s)), Ink(s, {20, 20, 160, 60}));
}

// A font without the letters would draw the same placeholder box for both.
TEST_F(RenderTextTest, DifferentCyrillicLettersLookDifferent) {
  Label* label =
      MakeLabel(R"({"name": "L", "rect": [0, 0, 200, 200], "Label": {"text": "Ж", "size": 80, "align": "center"}})");
  // The reference picture is taken before the text changes; the later pictures are compared with
  // it pixel by pixel.
  const auto first = Pixels(Frame());
  for (const char* other : {"Щ", "ї", "Ы"}) {
    label->text = other;
    const auto second = Pixels(Frame());
    int differing = 0;
    for (size_t i = 0; i < first.size(); ++i) differing += first[i] != second[i] ? 1 : 0;
    // Identical placeholder boxes would give 0 differing pixels. The margin of 100 asks for a
    // different shape, not a few stray edge pixels.
    EXPECT_GT(differing, 100) << other;
  }
}

TEST_F(RenderTextTest, TextIsClippedToTheLabelRectangle) {
  // Letters of size 60 in a box 30 high and 60 wide, with wrapping off, are too large both ways,
  // so without clipping ink would show outside the box.
  MakeLabel(
      R"({"name": "L", "rect": [50, 50, 60, 30], "Label": {"text": "Широкий заголовок", "size": 60, "wrap": false}})");
  SDL_Surface* s = Frame();
  EXPECT_GT(Ink(s, {50, 50, 60, 30}), 50);
  EXPECT_EQ(Ink(s, Whole(s)), Ink(s, {50, 50, 60, 30}));
}

TEST_F(RenderTextTest, WrapBreaksLinesAtTheRectWidth) {
  Label* label = MakeLabel(R"({"name": "L", "rect": [10, 10, 180, 180],
      "Label": {"text": "Пошук у руїнах старої станції триває до самого вечора", "size": 20, "valign": "top"}})");
  const SDL_Rect wrapped = InkBounds(Frame());
  // The unwrapped line further down stays under 30 high, so ink over 60 high cannot come from one
  // line.
  EXPECT_GT(wrapped.h, 60) << "several lines";
  // The rectangle starts at x 10 and is 180 wide, so its right edge is 10 + 180 = 190.
  EXPECT_LE(wrapped.x + wrapped.w, 190);

  label->wrap = false;
  const SDL_Rect single = InkBounds(Frame());
  EXPECT_LT(single.h, 30) << "one line";
  // Equality is meant here, not an upper limit: the ink must touch the last column of the
  // rectangle, which shows that the line was cut there and did not end early.
  EXPECT_EQ(single.x + single.w, 190) << "runs on to the clip edge";
}

TEST_F(RenderTextTest, ExplicitLineBreaksStartNewLines) {
  // In a raw string \n stays a backslash and an n; the JSON reader turns it into the line break.
  MakeLabel(R"({"name": "L", "rect": [10, 10, 180, 180], "Label": {"text": "А\nБ\nВ", "size": 20, "valign": "top"}})");
  EXPECT_GT(InkBounds(Frame()).h, 50);
}

// One alignment pair and the point, in pixels, near which the middle of the ink is expected.
// PrintTo makes a failing case show its name instead of its raw bytes.
struct AlignCase {
  const char* name;
  const char* align;
  const char* valign;
  int centreX;
  int centreY;
  friend void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }
};

class RenderAlignTest : public RenderTextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(RenderAlignTest, AlignmentPlacesTheTextInTheRect) {
  const auto& c = GetParam();
  MakeLabel(std::string(R"({"name": "L", "rect": [0, 0, 200, 200], "Label": {"text": "Ой", "size": 24, "align": ")") +
            c.align + R"(", "valign": ")" + c.valign + R"("}})");
  const SDL_Rect ink = InkBounds(Frame());
  // Stops here when nothing was drawn, since the middle of an empty box would say nothing about
  // alignment.
  ASSERT_GT(ink.w, 0);
  // The tolerance allows for the size of the text yet keeps the cases apart: left accepts up to 15
  // + 25 = 40, centre 75 to 125, right from 185 - 25 = 160.
  EXPECT_NEAR(ink.x + ink.w / 2, c.centreX, 25);
  EXPECT_NEAR(ink.y + ink.h / 2, c.centreY, 20);
}

INSTANTIATE_TEST_SUITE_P(Render, RenderAlignTest,
                         ::testing::Values(AlignCase{"LeftTop", "left", "top", 15, 15},
                                           AlignCase{"CenterMiddle", "center", "middle", 100, 100},
                                           AlignCase{"RightBottom", "right", "bottom", 185, 185}),
                         [](const auto& p) { return std::string(p.param.name); });

// The label's own colour, which may carry an alpha, together with the alpha of the FadeGroup above
// it.
struct AlphaCase {
  const char* name;
  const char* color;
  float fade;
  float brightest;  // of the text's red channel; the background is 11/255
  friend void PrintTo(const AlphaCase& c, std::ostream* os) { *os << c.name; }
};

class RenderTextAlphaTest : public RenderTextTest, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(RenderTextAlphaTest, ColourAlphaAndFadeReachTheText) {
  const auto& c = GetParam();
  GameObject* o = Build(std::string(R"({"name": "F", "stretch": true, "FadeGroup": {},
      "children": [{"name": "L", "stretch": true, "Label": {"text": "Ж", "size": 90, "align": "center", "color": ")") +
                        c.color + R"("}}]})");
  // The fade is set on the parent while the label is its child, so the value has to travel down
  // the tree to count.
  o->GetComponent<FadeGroup>()->alpha = c.fade;
  float best = 0;
  // Count() serves only as a way to visit the pixels: the predicate records the highest red and
  // returns false, and the count is dropped. The maximum is used because letter edges are mixed
  // with the background, while fully covered pixels show the text's real strength.
  Count(Frame(), {0, 0, 200, 200}, [&](const Color& px) {
    best = std::max(best, px.r);
    return false;
  });
  EXPECT_NEAR(best, c.brightest, 0.03f);
}

// Half alpha gives 0.5 * 1 + 0.5 * 11 / 255 = 0.522. The colour's 80 is 128 / 255, slightly more
// than a half, and the resulting 0.523 is well within the tolerance of 0.03. At zero alpha only
// the background's 11 / 255 = 0.043 remains.
INSTANTIATE_TEST_SUITE_P(Render, RenderTextAlphaTest,
                         ::testing::Values(AlphaCase{"Opaque", "#FFFFFF", 1, 1.0f},
                                           AlphaCase{"ColourAlphaHalf", "#FFFFFF80", 1, 0.5f * 1 + 0.5f * 11 / 255.0f},
                                           AlphaCase{"FadeHalf", "#FFFFFF", 0.5f, 0.5f * 1 + 0.5f * 11 / 255.0f},
                                           AlphaCase{"ColourAlphaZero", "#FFFFFF00", 1, 11 / 255.0f},
                                           AlphaCase{"FadedOut", "#FFFFFF", 0, 11 / 255.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RenderTextTest, RichTextRunsKeepTheirColours) {
  Label* label = MakeLabel(R"({"name": "L", "rect": [0, 0, 200, 200],
      "Label": {"text": "<color=#FF0000>Вогонь</color> і попіл", "size": 28, "color": "#FFFFFF"}})");
  // Both limits are strict, so edge pixels blended with the background or with a neighbour are
  // counted as neither colour.
  auto red = [](const Color& c) { return c.r > 0.9f && c.g < 0.15f && c.b < 0.15f; };
  auto white = [](const Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
  SDL_Surface* s = Frame();
  EXPECT_GT(Count(s, Whole(s), red), 30);
  EXPECT_GT(Count(s, Whole(s), white), 30);

  label->richText = false;  // the tags are then plain text in the label's colour
  s = Frame();
  EXPECT_EQ(Count(s, Whole(s), red), 0);
}

TEST_F(RenderTextTest, BoldRunsAreHeavier) {
  Label* label = MakeLabel(R"({"name": "L", "rect": [0, 0, 200, 200], "Label": {"text": "Попіл", "size": 40}})");
  const int regular = Ink(Frame(), {0, 0, 200, 200});
  label->text = "<b>Попіл</b>";
  const int bold = Ink(Frame(), {0, 0, 200, 200});
  // At least about a tenth more ink is required. Multiplying before dividing keeps the integer
  // arithmetic from losing the tenth: 1000 gives 1100.
  EXPECT_GT(bold, regular * 11 / 10);
  label->text = "Попіл";
  label->bold = true;
  EXPECT_EQ(Ink(Frame(), {0, 0, 200, 200}), bold) << "the label's own bold looks the same";
}

// Far more texts than the caches hold, then the first again: evicted entries are made anew.
TEST_F(RenderTextTest, CachesEvictAndRebuildCorrectly) {
  Label* label = MakeLabel(R"({"name": "L", "rect": [0, 0, 200, 200], "Label": {"text": "Крок 0", "size": 30}})");
  const auto first = Pixels(Frame());
  // The next test allows at most 512 glyph and layout entries, so 700 further texts are enough to
  // push the first one out.
  for (int i = 1; i <= 700; ++i) {
    label->text = "Крок " + std::to_string(i);
    // Changing the text alone draws nothing; a frame for each one is what brings it to the caches.
    Frame();
  }
  label->text = "Крок 0";
  EXPECT_EQ(Pixels(Frame()), first);
}

// A long session draws ever new texts (counts, amounts): what the caches keep stays bounded by
// entries and, for drawn texts, by twice the canvas's pixels, whatever the number of texts drawn.
TEST_F(RenderTextTest, CachesStayBoundedAfterManyDistinctTexts) {
  struct Case {
    const char* name;
    float scale;
    float size;
    size_t kept;  // at least this many drawn texts fit the bound
  };
  Label* label = MakeLabel(R"({"name": "L", "rect": [0, 0, 200, 200], "Label": {"text": ""}})");
  for (const Case c :
       {Case{"small text, canvas scale 1", 1.0f, 20, 20}, Case{"large text, canvas scale 2", 2.0f, 90, 1}}) {
    SCOPED_TRACE(c.name);
    // Drops the renderer with its caches, so the second case does not inherit entries from the
    // first. Draw() then supplies one whose scale is set before the first measured frame.
    renderer.reset();
    label->fontSize = c.size;
    Draw().SetPixelScale(c.scale);
    for (int i = 0; i < 1500; ++i) {
      // The index itself is part of the text, so all 1500 texts differ. The largest product, 1499
      // * 7919, is below 12 million and fits an int.
      label->text = "Крок " + std::to_string(i * 7919) + " з " + std::to_string(i);
      Frame();
    }
    const Renderer::CacheSizes caches = renderer->Caches();
    const SDL_Surface* canvas = renderer->Surface();
    // Pitch is the length of a row in bytes, padding included, so pitch times height is the
    // canvas's size in memory.
    const size_t canvasBytes = static_cast<size_t>(canvas->pitch) * static_cast<size_t>(canvas->h);
    EXPECT_LE(caches.glyphs, 512u);
    // Without a lower limit, a cache that kept nothing would pass the other checks. Large text at
    // scale 2 takes far more bytes per entry, so only one entry is asked for there.
    EXPECT_GE(caches.glyphs, c.kept) << "texts drawn are kept up to the bound";
    EXPECT_LE(caches.glyphBytes, 2 * canvasBytes);
    EXPECT_LE(caches.layouts, 512u);
    EXPECT_LE(caches.fonts, 48u);
  }
}

TEST_F(RenderTextTest, AVeryLongUnbrokenWordStaysBounded) {
  // At size 30 the word is many times wider than its rectangle of 200, and with wrapping off it
  // stays on one line. The frame still has to finish and show the visible part.
  MakeLabel(R"({"name": "L", "rect": [0, 0, 200, 50], "Label": {"text": "", "size": 30, "wrap": false}})")->text =
      std::string(20000, 'W');
  SDL_Surface* s = Frame();
  EXPECT_GT(Ink(s, {0, 0, 200, 50}), 100);
}

}  // namespace
}  // namespace ash::test
