/*
 * Draws small scenes built from JSON layouts and checks the picture by reading single pixels or
 * counting them in an area. A test builds its objects under the scene root, gets the surface from
 * Frame() and compares colours at points worked out from the layout's rectangles. Most of the
 * tests draw through the fixture's renderer, which lives on between frames, so changing a
 * component and calling Frame() again also tests that the change reaches the next picture. The
 * parameterized suites keep layouts, states and expected colours in tables. The last tests cover
 * redraw detection, PNG output and the choice of fonts.
 */
#include <SDL_image.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/io/Log.h"
#include "platform/render/RenderTestSupport.h"
#include "support/TempDir.h"

namespace ash::test {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};
// Expected wherever nothing was drawn, so "empty" follows the renderer's own clear colour rather
// than a copy of its numbers.
const Color kBg = Renderer::kBackground;

// The colour expected when `over` is laid on an opaque `under`: white at alpha 0.25 gives 0.25 +
// 0.75 * under in each channel. The result is opaque again.
Color Mix(const Color& over, const Color& under, float alpha) {
  return {over.r * alpha + under.r * (1 - alpha), over.g * alpha + under.g * (1 - alpha),
          over.b * alpha + under.b * (1 - alpha), 1};
}

TEST_F(RenderTest, DrawsParentsBeforeChildrenAndLaterSiblingsOnTop) {
  // On the canvas Back covers 20..120 and its child 30..50, as a child's rect starts from its
  // parent's corner. (35, 35) is therefore inside the child, and (50, 50) just past it on Back.
  Build(R"({"name": "Back", "rect": [20, 20, 100, 100], "Panel": {"color": "#FF0000"},
            "children": [{"name": "Child", "rect": [10, 10, 20, 20], "Panel": {"color": "#0000FF"}}]})");
  // A second Build adds a sibling under the same root. Front covers 70..170, so (100, 100) lies in
  // both boxes and shows green only if the later one is drawn on top.
  Build(R"({"name": "Front", "rect": [70, 70, 100, 100], "Panel": {"color": "#00FF00"}})");
  SDL_Surface* s = Frame();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 200);
  EXPECT_EQ(s->h, 200);
  EXPECT_TRUE(ColorAt(s, 50, 50, kRed));
  EXPECT_TRUE(ColorAt(s, 35, 35, kBlue));
  EXPECT_TRUE(ColorAt(s, 100, 100, kGreen));
  EXPECT_TRUE(ColorAt(s, 5, 5, kBg));
  EXPECT_TRUE(ColorAt(s, 190, 10, kBg));
}

struct VisibilityCase {
  const char* name;
  const char* layout;
  Color expected;  // at the centre of the canvas
  // GoogleTest finds this by its name and prints the case's name in failures, not the bytes of the
  // struct.
  friend void PrintTo(const VisibilityCase& c, std::ostream* os) { *os << c.name; }
};

class RenderVisibilityTest : public RenderTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(RenderVisibilityTest, ActiveFlagsAndFadeGroupsDecideWhatShows) {
  Build(GetParam().layout);
  // Tighter than the default 0.03, yet still about five steps of an 8-bit channel, which leaves
  // room for rounding in the blends.
  EXPECT_TRUE(ColorAt(Frame(), 100, 100, GetParam().expected, 0.02f));
}

// Alphas multiply down the tree: two groups of 0.5 leave 0.25. The colour's alpha joins in the
// same way: 0x80 is 128/255, about 0.502, and times 0.5 it gives 0.251, which the tolerance
// accepts as 0.25.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderVisibilityTest,
    ::testing::Values(
        VisibilityCase{"Inactive", R"({"name": "P", "active": false, "stretch": true, "Panel": {"color": "#FF0000"}})",
                       kBg},
        VisibilityCase{"InactiveParent", R"({"name": "P", "active": false, "stretch": true,
                        "children": [{"name": "C", "stretch": true, "Panel": {"color": "#FF0000"}}]})",
                       kBg},
        VisibilityCase{"FadedOut", R"({"name": "F", "stretch": true, "FadeGroup": {"alpha": 0},
                        "children": [{"name": "C", "stretch": true, "Panel": {"color": "#FF0000"}}]})",
                       kBg},
        VisibilityCase{"HalfFaded", R"({"name": "F", "stretch": true, "FadeGroup": {"alpha": 0.5},
                        "children": [{"name": "C", "stretch": true, "Panel": {"color": "#FFFFFF"}}]})",
                       Mix(kWhite, kBg, 0.5f)},
        VisibilityCase{"NestedFadesMultiply", R"({"name": "F", "stretch": true, "FadeGroup": {"alpha": 0.5},
                        "children": [{"name": "G", "stretch": true, "FadeGroup": {"alpha": 0.5},
                          "children": [{"name": "C", "stretch": true, "Panel": {"color": "#FFFFFF"}}]}]})",
                       Mix(kWhite, kBg, 0.25f)},
        VisibilityCase{"FadeTimesColourAlpha", R"({"name": "F", "stretch": true, "FadeGroup": {"alpha": 0.5},
                        "children": [{"name": "C", "stretch": true, "Panel": {"color": "#FFFFFF80"}}]})",
                       Mix(kWhite, kBg, 0.25f)}),
    [](const auto& p) { return std::string(p.param.name); });

// The points are canvas pixels: those in `filled` must be red and those in `empty` must show the
// background. An empty list checks nothing.
struct FillCase {
  const char* name;
  const char* method;
  float amount;
  std::vector<SDL_Point> filled;
  std::vector<SDL_Point> empty;
  friend void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }
};

class RenderFillTest : public RenderTest, public ::testing::WithParamInterface<FillCase> {};

// The image covers 40..160 on both axes.
TEST_P(RenderFillTest, FillAmountColoursOnlyItsPart) {
  const FillCase& c = GetParam();
  GameObject* o = Build(R"({"name": "Bar", "rect": [40, 40, 120, 120], "Image": {"color": "#FF0000"}})");
  auto* image = o->GetComponent<Image>();
  image->fillAmount = c.amount;
  // string_view makes this compare the text and not the pointers. A word other than the three
  // named here, such as "none", gives FillMethod::None.
  image->fillMethod = std::string_view(c.method) == "horizontal" ? FillMethod::Horizontal
                      : std::string_view(c.method) == "vertical" ? FillMethod::Vertical
                      : std::string_view(c.method) == "radial"   ? FillMethod::Radial
                                                                 : FillMethod::None;
  SDL_Surface* s = Frame();
  for (auto p : c.filled) EXPECT_TRUE(ColorAt(s, p.x, p.y, kRed)) << "should be filled";
  for (auto p : c.empty) EXPECT_TRUE(ColorAt(s, p.x, p.y, kBg)) << "should be empty";
}

// A quarter of 120 px is 30. The horizontal fill ends at x = 70, so 68 is red and 72 is not; the
// vertical one grows up from 160 and ends at y = 130, so 132 is red and 128 is not. The radial
// fill starts at the top and turns clockwise about (100, 100): a quarter is the top right, a half
// the whole right side. With no method, 0.25 still shows the full image.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderFillTest,
    ::testing::Values(
        FillCase{"HorizontalQuarter", "horizontal", 0.25f, {{41, 100}, {68, 45}, {68, 155}}, {{72, 100}, {150, 100}}},
        FillCase{"VerticalQuarterFromTheBottom", "vertical", 0.25f, {{100, 158}, {45, 132}}, {{100, 128}, {100, 50}}},
        FillCase{"RadialQuarterIsTopRight", "radial", 0.25f, {{130, 60}, {150, 95}}, {{70, 70}, {130, 130}, {70, 130}}},
        FillCase{"RadialHalfIsRightHalf", "radial", 0.5f, {{130, 60}, {130, 140}}, {{70, 60}, {70, 140}}},
        FillCase{"RadialEmpty", "radial", 0.0f, {}, {{130, 60}, {100, 100}}},
        FillCase{"HorizontalEmpty", "horizontal", 0.0f, {}, {{41, 100}, {100, 100}}},
        FillCase{"HorizontalFull", "horizontal", 1.0f, {{41, 41}, {158, 158}}, {{162, 100}}},
        FillCase{"NoMethodIgnoresAmount", "none", 0.25f, {{41, 41}, {158, 158}}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RenderTest, ScrollViewClipsItsContentToItsRectangle) {
  // View at y 60..140; content: a red strip on top of a long green part.
  GameObject* view = Build(R"({"name": "Scroll", "rect": [40, 60, 120, 80], "ScrollView": {},
      "children": [{"name": "Content", "rect": [0, 0, 120, 300],
        "children": [{"name": "Top", "rect": [0, 0, 120, 40], "Panel": {"color": "#FF0000"}},
                     {"name": "Rest", "rect": [0, 40, 120, 260], "Panel": {"color": "#00FF00"}}]}]})");
  // Unscrolled, the red strip lies at y 60..100 and the green part at 100..360, of which the view
  // lets through what is above 140. At y = 150 there would be green without the clip.
  SDL_Surface* s = Frame();
  EXPECT_TRUE(ColorAt(s, 100, 80, kRed));
  EXPECT_TRUE(ColorAt(s, 100, 120, kGreen));
  EXPECT_TRUE(ColorAt(s, 100, 150, kBg)) << "content below the view is clipped";

  // Scrolling by 40 moves the content up: the red strip goes to y 20..60, wholly above the view,
  // and green starts at its top edge. So y = 50 would be red if the clip failed.
  view->GetComponent<ScrollView>()->SetScrollOffset({0, 40});
  s = Frame();
  EXPECT_TRUE(ColorAt(s, 100, 50, kBg)) << "content scrolled above the view is clipped";
  EXPECT_TRUE(ColorAt(s, 100, 70, kGreen));
}

// The colour the checkmark and the slider's fill are drawn in. It is written out here, so a change
// of that colour in the renderer has to be made here too.
const Color kAccent{0xD9 / 255.0f, 0xA4 / 255.0f, 0x41 / 255.0f, 1};

// Edge pixels blended too far from the accent are not counted, so a test for a drawn mark should
// ask for a minimum and not an exact number.
int AccentPixels(SDL_Surface* s, SDL_Rect area) {
  return Count(s, area, [](const Color& c) { return Near(c, kAccent, 0.04f); });
}

TEST_F(RenderTest, ToggleDrawsItsOwnCheckmarkOnlyWhenOn) {
  GameObject* o = Build(R"({"name": "Sound", "rect": [60, 60, 60, 60], "Toggle": {"isOn": false}})");
  auto* toggle = o->GetComponent<Toggle>();
  // Both Frame() calls draw the same unchanged scene with the same renderer, so it does not matter
  // which argument is evaluated first.
  EXPECT_EQ(AccentPixels(Frame(), Whole(Frame())), 0);
  toggle->isOn = true;
  SDL_Surface* s = Frame();
  EXPECT_GT(AccentPixels(s, {60, 60, 60, 60}), 100);
  // The two areas are the full-width bands above and below the box, which covers y 60..120.
  EXPECT_EQ(AccentPixels(s, {0, 0, 200, 60}) + AccentPixels(s, {0, 120, 200, 80}), 0) << "the mark stays in the box";
}

TEST_F(RenderTest, ToggleShowsItsCheckmarkChildOnlyWhenOnWithoutTouchingTheTree) {
  GameObject* o = Build(R"({"name": "Music", "rect": [60, 60, 60, 60], "Toggle": {"isOn": false},
      "children": [{"name": "Checkmark", "rect": [10, 10, 40, 40], "Image": {"color": "#00FF00"}}]})");
  auto* toggle = o->GetComponent<Toggle>();
  GameObject* mark = o->FindChild("Checkmark");
  SDL_Surface* s = Frame();
  // The wide tolerance leaves room for the toggle's own box, whose fill need not be exactly the
  // background. The next check rules out the green mark.
  EXPECT_TRUE(ColorAt(s, 90, 90, kBg, 0.1f));
  EXPECT_FALSE(ColorAt(s, 90, 90, kGreen));
  // The renderer has to skip the child while drawing; switching it off would change the tree that
  // other code sees.
  EXPECT_TRUE(mark->ActiveSelf()) << "hidden at draw time only";

  toggle->isOn = true;
  s = Frame();
  EXPECT_TRUE(ColorAt(s, 90, 90, kGreen));
  EXPECT_EQ(AccentPixels(s, Whole(s)), 0) << "the child replaces the drawn mark";
}

struct TintCase {
  const char* name;
  bool interactable;
  bool pressed;
  Color expected;
  friend void PrintTo(const TintCase& c, std::ostream* os) { *os << c.name; }
};

class RenderButtonTest : public RenderTest, public ::testing::WithParamInterface<TintCase> {};

// The image is white, so a tint multiplied into it shows as exactly the button's colour for that
// state.
TEST_P(RenderButtonTest, ButtonTintsTheImageOnItsObject) {
  GameObject* o = Build(R"({"name": "Go", "rect": [50, 50, 100, 100], "Image": {"color": "#FFFFFF"},
      "Button": {"normal": "#00FF00", "pressed": "#0000FF", "disabled": "#FF0000"}})");
  auto* button = o->GetComponent<Button>();
  // The state is set directly on the component, with no pointer events, so a case can combine
  // flags freely, such as disabled and pressed together.
  button->interactable = GetParam().interactable;
  button->pressed = GetParam().pressed;
  EXPECT_TRUE(ColorAt(Frame(), 100, 100, GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Render, RenderButtonTest,
                         ::testing::Values(TintCase{"Normal", true, false, kGreen},
                                           TintCase{"Pressed", true, true, kBlue},
                                           TintCase{"Disabled", false, false, kRed},
                                           TintCase{"DisabledWinsOverPressed", false, true, kRed}),
                         [](const auto& p) { return std::string(p.param.name); });

// A button that cannot act fades what it holds too: a bright caption on a dimmed box reads as a
// button that should work. The same frame redraws when the button becomes clickable again.
TEST_F(RenderTest, AButtonThatCannotActFadesItsChildrenToo) {
  // The button has no image of its own: the pixel at (100, 100) belongs to the child, so it can
  // darken only if the fade is passed down.
  GameObject* o = Build(R"({"name": "Go", "rect": [0, 0, 200, 200], "Button": {}, "children": [
      {"name": "Icon", "rect": [50, 50, 100, 100], "Image": {"color": "#FFFFFF"}}]})");
  auto* button = o->GetComponent<Button>();
  const Color bright = PixelAt(Frame(), 100, 100);
  button->interactable = false;
  const Color dim = PixelAt(Frame(), 100, 100);
  EXPECT_LT(dim.r, bright.r * 0.75f);
  button->interactable = true;
  // Exact equality works because both values are unpacked from 8-bit channels: the same byte gives
  // the same float.
  EXPECT_FLOAT_EQ(PixelAt(Frame(), 100, 100).r, bright.r);
}

TEST_F(RenderTest, RoundedCornersAndOutline) {
  Build(
      R"({"name": "Card", "rect": [40, 40, 120, 120], "Panel": {"color": "#FF0000", "radius": 30, "outline": "#FFFFFF"}})");
  SDL_Surface* s = Frame();
  // The corner's arc has its centre at (70, 70) and a radius of 30. (42, 42) is 28 px away on both
  // axes, about 39.6 in all, and so falls outside the card.
  EXPECT_TRUE(ColorAt(s, 42, 42, kBg)) << "the corner is cut";
  EXPECT_TRUE(ColorAt(s, 100, 100, kRed));
  // The card's top edge is at y = 40, so this is the second row of the outline; 48 is far enough
  // in to be past it.
  EXPECT_TRUE(ColorAt(s, 100, 41, kWhite)) << "outline along the top edge";
  EXPECT_TRUE(ColorAt(s, 100, 48, kRed)) << "outline is a border, not a fill";
}

TEST_F(RenderTest, SliderFillsUpToItsValue) {
  GameObject* o = Build(R"({"name": "Volume", "rect": [20, 90, 160, 20], "Slider": {"value": 0.75}})");
  // The slider spans x 20..180, so 0.75 puts the handle at 20 + 0.75 * 160 = 140. 60 is then on
  // the filled part and 175 beyond the handle.
  SDL_Surface* s = Frame();
  EXPECT_TRUE(ColorAt(s, 60, 100, kAccent));
  EXPECT_TRUE(ColorAt(s, 175, 100, {0x2A / 255.0f, 0x32 / 255.0f, 0x3A / 255.0f, 1})) << "the unfilled track";
  EXPECT_TRUE(ColorAt(s, 140, 100, {0xE8 / 255.0f, 0xE4 / 255.0f, 0xDA / 255.0f, 1})) << "the handle at 75%";

  // 0.25 moves the handle to 20 + 0.25 * 160 = 60, the point that showed the fill before, and 100
  // is now on the unfilled side.
  o->GetComponent<Slider>()->SetValueWithoutNotify(0.25f);
  s = Frame();
  EXPECT_FALSE(ColorAt(s, 100, 100, kAccent));
  EXPECT_TRUE(ColorAt(s, 60, 100, {0xE8 / 255.0f, 0xE4 / 255.0f, 0xDA / 255.0f, 1}));
}

TEST_F(RenderTest, TextInputShowsPlaceholderDimAndTextBright) {
  GameObject* o = Build(R"({"name": "Name", "rect": [10, 80, 180, 40], "TextInput": {"placeholder": "Ім'я"}})");
  // Uses Count just to walk the pixels: the test keeps the highest red value and returns false,
  // and the count is ignored. The area lies inside the input's box, away from its border.
  auto brightest = [](SDL_Surface* s) {
    float best = 0;
    Count(s, {30, 86, 140, 28}, [&](const Color& c) {
      best = std::max(best, c.r);
      return false;
    });
    return best;
  };
  const float placeholder = brightest(Frame());
  // The same word as the placeholder, so a difference in brightness comes from the text's colour
  // and not from other letter shapes.
  o->GetComponent<TextInput>()->SetText("Ім'я");
  const float text = brightest(Frame());
  EXPECT_GT(placeholder, 0.2f) << "the placeholder shows";
  EXPECT_LT(placeholder, 0.6f);
  EXPECT_GT(text, 0.8f);
}

TEST_F(RenderTest, FocusedTextInputShowsACaretAfterTheText) {
  GameObject* o = Build(R"({"name": "Name", "rect": [10, 80, 180, 40], "TextInput": {}})");
  auto* input = o->GetComponent<TextInput>();
  const Color light{0xE8 / 255.0f, 0xE4 / 255.0f, 0xDA / 255.0f, 1};
  // Draws a new frame on every call, so it sees changes made to the input since the last one.
  auto caret = [&](SDL_Rect area) { return Count(Frame(), area, [&](const Color& c) { return Near(c, light); }); };
  // Empty: the caret stands at the start of the inner box, 16 px in.
  const SDL_Rect start{24, 90, 8, 20};
  EXPECT_EQ(caret(start), 0);
  input->focused = true;
  // The area has 20 rows, so more than 30 light pixels need a bar wider than one pixel. The caret
  // starts at x = 10 + 16 = 26, inside the area's 24..32.
  EXPECT_GT(caret(start), 30);
  input->SetText("Попіл");
  // A limit and not zero, as the first letter may put light pixels in this area too.
  EXPECT_LT(caret(start), 30) << "the caret moved on";
  SDL_Surface* s = Frame();
  // Ends as the rightmost column with light pixels. With the caret after the text, that is the
  // caret's right edge, so the check below looks at the four columns that end there.
  int lastText = 0;
  for (int x = 30; x < 180; ++x) {
    if (Count(s, {x, 85, 1, 30}, [&](const Color& c) { return Near(c, light, 0.1f); }) > 0) lastText = x;
  }
  EXPECT_GT(Count(s, {lastText - 3, 90, 4, 20}, [&](const Color& c) { return Near(c, light); }), 30)
      << "a bar after the last letter";
}

TEST_F(RenderTest, NeedsRedrawOnlyAfterChangesThatShow) {
  Build(R"({"name": "Hud", "stretch": true, "children": [
      {"name": "Title", "rect": [10, 10, 180, 40], "Label": {"text": "Сховище"}},
      {"name": "Box", "rect": [10, 60, 50, 50], "Panel": {"color": "#336699"}},
      {"name": "Check", "rect": [70, 60, 40, 40], "Toggle": {}},
      {"name": "Fade", "rect": [120, 60, 60, 60], "FadeGroup": {"alpha": 1}, "children": [
        {"name": "Dot", "rect": [0, 0, 20, 20], "Image": {"sprite": "circle"}}]}]})");
  // Made here and not through Draw(), which would render at once and leave no moment to ask before
  // the first frame. Storing it in the fixture lets TearDown release it before the engine.
  Renderer& r = *(renderer = std::make_unique<Renderer>(GetScene()));
  EXPECT_TRUE(r.NeedsRedraw()) << "nothing drawn yet";
  r.Render();
  EXPECT_FALSE(r.NeedsRedraw());
  EXPECT_FALSE(r.NeedsRedraw()) << "asking twice changes nothing";

  Scene& scene = GetScene();
  struct Change {
    const char* name;
    std::function<void()> apply;
    bool redraw;
  };
  // The changes add up on one scene, so their order matters. Box is recoloured and moved before it
  // is hidden, while that still shows, and Title is renamed after the last lookup by its old name.
  // The fade stops at 0.5, so the sprite change under it stays visible.
  const std::vector<Change> changes{
      {"label text", [&] { scene.Find("Hud/Title")->GetComponent<Label>()->text = "Схованка"; }, true},
      {"panel colour", [&] { scene.Find("Hud/Box")->GetComponent<Panel>()->color = kRed; }, true},
      {"rect moved", [&] { scene.Find("Hud/Box")->rect.offsetMin.x += 1; }, true},
      {"toggle on", [&] { scene.Find("Hud/Check")->GetComponent<Toggle>()->isOn = true; }, true},
      {"fade", [&] { scene.Find("Hud/Fade")->GetComponent<FadeGroup>()->alpha = 0.5f; }, true},
      {"sprite", [&] { scene.Find("Hud/Fade/Dot")->GetComponent<Image>()->sprite = "ring"; }, true},
      {"hidden", [&] { scene.Find("Hud/Box")->SetActive(false); }, true},
      {"new child", [&] { scene.Find("Hud")->CreateChild("Late")->AddComponent<Panel>(); }, true},
      {"a name only", [&] { scene.Find("Hud/Title")->name = "Heading"; }, false},
      {"a click binding only",
       [&] { scene.Find("Hud/Check")->GetComponent<Toggle>()->onValueChanged.Subscribe([](bool) {}); }, false},
  };
  for (const auto& change : changes) {
    change.apply();
    EXPECT_EQ(r.NeedsRedraw(), change.redraw) << change.name;
    // Drawing after every change, even one that needs no redraw, makes the next one be judged
    // against an up-to-date picture.
    r.Render();
    EXPECT_FALSE(r.NeedsRedraw()) << change.name << ", after drawing it";
  }
}

TEST_F(RenderTest, SavePngWritesTheCanvas) {
  // Set before the build and the renderer, so the layout and the saved picture both use the larger
  // canvas.
  GetScene().canvas = {0, 0, 1080, 1920};
  Build(R"({"name": "Red", "rect": [500, 900, 80, 80], "Panel": {"color": "#FF0000"}})");
  TempDir dir;
  Renderer r(GetScene());
  std::string error;
  const std::string file = (dir / "frame.png").string();
  // No Render() comes first: SavePng has to produce the picture by itself.
  ASSERT_TRUE(r.SavePng(file, error)) << error;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // A decoded PNG can have another pixel layout, while PixelAt reads 32-bit words, so the picture
  // is converted first. The conversion makes a new surface, and both have to be freed here.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(argb, nullptr);
  EXPECT_EQ(argb->w, 1080);
  EXPECT_EQ(argb->h, 1920);
  EXPECT_TRUE(ColorAt(argb, 540, 940, kRed));
  EXPECT_TRUE(ColorAt(argb, 10, 10, kBg));
  SDL_FreeSurface(argb);

  // The folder "missing" was not created, so the write has to fail, and the message has to contain
  // the path.
  EXPECT_FALSE(r.SavePng((dir / "missing" / "frame.png").string(), error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(RenderTest, NoFontLogsOnceAndStillDrawsTheBoxes) {
  Build(R"({"name": "Box", "rect": [20, 20, 160, 160], "Panel": {"color": "#FF0000"}, "children": [
      {"name": "A", "stretch": true, "Label": {"text": "Перший"}},
      {"name": "B", "stretch": true, "Label": {"text": "Другий"}}]})");
  // Starts before the renderer is made, so an error logged by its constructor is counted as well.
  LogCapture log;
  Renderer r(GetScene(), {"/nonexistent/font.ttf", "/nonexistent/bold.ttf"});
  r.Render();
  r.Render();
  EXPECT_FALSE(r.HasFont());
  // Two labels drawn in two frames would give several errors if the failure were logged at each
  // use.
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << ::testing::PrintToString(log.Texts());
  SDL_Surface* s = r.Surface();
  ASSERT_NE(s, nullptr);
  // The labels stretch over the whole box, so a glyph drawn anywhere in it would leave pixels that
  // are not red.
  EXPECT_EQ(Count(s, {20, 20, 160, 160}, [](const Color& c) { return !Near(c, kRed); }), 0) << "no text, just the box";
}

TEST_F(RenderTest, FontPathPreferenceComesFirstAndABadOneFallsBack) {
  const Renderer::FontFiles found = Renderer::FindFonts();
  ASSERT_FALSE(found.regular.empty()) << "DejaVu Sans is needed (fonts-dejavu-core)";
  ASSERT_FALSE(found.bold.empty());

  // The bold file serves as the preference because it is a real font, already found on this
  // machine.
  Preferences::Instance().SetString("font_path", found.bold);
  EXPECT_EQ(Renderer::FindFonts().regular, found.bold);

  // Capturing begins after the lookups above, so the one warning counted below comes from the bad
  // path.
  LogCapture log;
  Preferences::Instance().SetString("font_path", "/nonexistent/font.ttf");
  EXPECT_EQ(Renderer::FindFonts().regular, found.regular);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace ash::test
