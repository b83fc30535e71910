/*
 * Exercises the widgets without sending pointer events through the engine: layout groups and
 * scroll views are built from JSON and measured by their world rectangles, while sliders, toggles,
 * text inputs and buttons are called directly. Layout results exist only after ApplyLayouts, so
 * Build runs it once and a test that changes a tree afterwards runs it again before measuring.
 * Listeners that record into a local vector or counter show which changes are announced and which
 * stay silent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"
#include "support/EngineFixture.h"

namespace ash {
namespace {

class WidgetsTest : public test::EngineFixture {
 protected:
  // Parents the tree to the scene root and lays it out at once, so rectangles can be read straight
  // away. Later edits to the tree need another ApplyLayouts.
  GameObject* Build(const char* json) {
    GameObject* built = Layout::Build(LayoutNode::parse(json), GetScene().Root());
    GetScene().ApplyLayouts();
    return built;
  }
  // Returns world coordinates, so expected values include the position of the group itself.
  static Rect At(GameObject* object, const char* path) { return object->Find(path)->WorldRect(); }
};

TEST_F(WidgetsTest, VerticalGroupStacksActiveChildrenAndFitsItsHeight) {
  GameObject* column = Build(R"({"name": "Column", "rect": [100, 200, 400, 0],
    "VerticalLayoutGroup": {"padding": [10, 20, 30, 40], "spacing": 5, "fitContent": true},
    "children": [{"name": "A", "rect": [0, 0, 50, 60]},
                 {"name": "Gone", "active": false, "rect": [0, 0, 50, 1000]},
                 {"name": "B", "rect": [0, 0, 70, 80]}]})");
  // Padding runs left, top, right, bottom: x is 100 + 10, y is 200 + 20, and the width is 400 - 10
  // - 30 = 360, replacing the child's own 50.
  EXPECT_EQ(At(column, "A"), (Rect{110, 220, 360, 60}));
  EXPECT_EQ(At(column, "B"), (Rect{110, 285, 360, 80}));
  // The height is 20 + 60 + 5 + 80 + 40 = 205. The inactive child adds neither its 1000 nor a
  // second gap.
  EXPECT_EQ(column->WorldRect(), (Rect{100, 200, 400, 205}));

  // Hiding a child closes its gap as well: B moves up to the top padding and the height becomes 20
  // + 80 + 40 = 140.
  column->FindChild("A")->SetActive(false);
  GetScene().ApplyLayouts();
  EXPECT_EQ(At(column, "B"), (Rect{110, 220, 360, 80}));
  EXPECT_EQ(column->WorldRect().h, 140);

  // With expandWidth off, B keeps its width of 70 but is still stacked at 60 + 5.
  GameObject* narrow = Build(R"({"name": "Narrow", "rect": [0, 0, 400, 500],
    "VerticalLayoutGroup": {"spacing": 5, "expandWidth": false},
    "children": [{"name": "A", "rect": [0, 0, 50, 60]}, {"name": "B", "rect": [0, 0, 70, 80]}]})");
  EXPECT_EQ(At(narrow, "B"), (Rect{0, 65, 70, 80}));
  EXPECT_EQ(narrow->WorldRect().h, 500);  // no fitContent: the group keeps its own height
}

TEST_F(WidgetsTest, HorizontalGroupLinesUpChildrenAndFitsItsWidth) {
  GameObject* row = Build(R"({"name": "Row", "rect": [0, 0, 0, 100],
    "HorizontalLayoutGroup": {"padding": [10, 20, 30, 40], "spacing": 5, "fitContent": true},
    "children": [{"name": "A", "rect": [0, 0, 50, 60]}, {"name": "B", "rect": [0, 0, 70, 80]}]})");
  // Here the cross axis is the height: 100 - 20 - 40 = 40 overrides the children's 60 and 80,
  // while their widths stay.
  EXPECT_EQ(At(row, "A"), (Rect{10, 20, 50, 40}));
  EXPECT_EQ(At(row, "B"), (Rect{65, 20, 70, 40}));
  // Left padding, both widths, one gap and right padding: 10 + 50 + 5 + 70 + 30 = 165.
  EXPECT_EQ(row->WorldRect().w, 165);

  GameObject* low = Build(R"({"name": "Low", "rect": [0, 0, 500, 100],
    "HorizontalLayoutGroup": {"expandHeight": false},
    "children": [{"name": "A", "rect": [0, 0, 50, 60]}, {"name": "B", "rect": [0, 0, 70, 80]}]})");
  EXPECT_EQ(At(low, "B"), (Rect{50, 0, 70, 80}));
  EXPECT_EQ(low->WorldRect().w, 500);
}

TEST_F(WidgetsTest, GridFillsRowsByColumnCountAndFitsItsHeight) {
  GameObject* grid = Build(R"({"name": "Grid", "rect": [0, 0, 350, 0],
    "GridLayoutGroup": {"cellSize": [100, 50], "spacing": [10, 5], "fitContent": true},
    "children": [{"name": "C0"}, {"name": "C1"}, {"name": "C2"}, {"name": "C3"}, {"name": "C4"}]})");
  auto* layout = grid->GetComponent<GridLayoutGroup>();
  EXPECT_EQ(layout->ColumnCount(), 3);  // (350 + 10) / (100 + 10)
  // Cells take cellSize, as these children give no rect. C2 starts at 2 * (100 + 10) = 220, and C3
  // wraps to a row at 50 + 5 = 55.
  EXPECT_EQ(At(grid, "C2"), (Rect{220, 0, 100, 50}));
  EXPECT_EQ(At(grid, "C3"), (Rect{0, 55, 100, 50}));
  EXPECT_EQ(grid->WorldRect().h, 105);

  // A set column count replaces the one worked out from the width. Five cells then need three
  // rows: 3 * 50 + 2 * 5 = 160.
  layout->columns = 2;
  GetScene().ApplyLayouts();
  EXPECT_EQ(At(grid, "C3"), (Rect{110, 55, 100, 50}));
  EXPECT_EQ(At(grid, "C4"), (Rect{0, 110, 100, 50}));
  EXPECT_EQ(grid->WorldRect().h, 160);
}

TEST_F(WidgetsTest, NestedGroupsFitFromTheInsideOut) {
  GameObject* outer = Build(R"({"name": "Outer", "rect": [0, 0, 300, 0],
    "VerticalLayoutGroup": {"fitContent": true},
    "children": [{"name": "Inner", "rect": [0, 0, 300, 0], "VerticalLayoutGroup": {"fitContent": true},
                  "children": [{"name": "A", "rect": [0, 0, 10, 30]}, {"name": "B", "rect": [0, 0, 10, 30]}]},
                 {"name": "Tail", "rect": [0, 0, 10, 10]}]})");
  // Inner starts with height 0 and must be fitted to 60 before Outer places Tail; otherwise Tail
  // would land at 0 and Outer would be 10 high. Build's single ApplyLayouts call has to settle
  // both levels.
  EXPECT_EQ(At(outer, "Inner/B"), (Rect{0, 30, 300, 30}));
  EXPECT_EQ(At(outer, "Tail"), (Rect{0, 60, 300, 10}));
  EXPECT_EQ(outer->WorldRect().h, 70);
}

// Scroll (300 x 400) / Viewport (stretched) / Content (1000 high)
class ScrollViewTest : public WidgetsTest {
 protected:
  // The base SetUp goes first because Build needs the scene it prepares.
  void SetUp() override {
    WidgetsTest::SetUp();
    scroll = Build(R"({"name": "Scroll", "rect": [0, 100, 300, 400], "ScrollView": {},
      "children": [{"name": "Viewport", "stretch": true,
                    "children": [{"name": "Content", "rect": [0, 0, 300, 1000]}]}]})");
    view = scroll->GetComponent<ScrollView>();
    content = scroll->Find("Viewport/Content");
  }
  GameObject* scroll = nullptr;
  ScrollView* view = nullptr;
  GameObject* content = nullptr;
};

TEST_F(ScrollViewTest, OffsetStaysWithinTheContent) {
  // The limit is content size minus viewport size: 1000 - 400 = 600 down, and 300 - 300 = 0
  // across, which is why an asked x of 80 comes back as 0.
  EXPECT_EQ(view->MaxOffset(), (Vec2{0, 600}));
  struct Case {
    Vec2 asked, got;
  };
  const Case cases[] = {{{0, 250}, {0, 250}}, {{0, -50}, {0, 0}}, {{0, 5000}, {0, 600}}, {{80, 100}, {0, 100}}};
  for (const auto& c : cases) {
    view->SetScrollOffset(c.asked);
    EXPECT_EQ(view->ScrollOffset(), c.got);
    // Scrolling moves the content the opposite way: at offset 250 its top is at 100 - 250 = -150.
    EXPECT_EQ(content->WorldRect(), (Rect{0, 100 - c.got.y, 300, 1000}));
  }
  // Dragging up by 30 scrolls further down. The result of 130 builds on the offset of 100 left by
  // the last case, so the order of the cases matters.
  view->OnDrag({{0, 0}, {0, -30}, nullptr, scroll});
  EXPECT_EQ(view->ScrollOffset(), (Vec2{0, 130}));

  // Content that shrinks pulls the offset back with it.
  view->SetScrollOffset({0, 600});
  content->rect.SetFixed(0, 0, 300, 500);
  GetScene().ApplyLayouts();
  EXPECT_EQ(view->ScrollOffset(), (Vec2{0, 100}));
  // Content shorter than the 400 high viewport gives a limit of 0, not -200.
  content->rect.SetFixed(0, 0, 300, 200);
  GetScene().ApplyLayouts();
  EXPECT_EQ(view->ScrollOffset(), (Vec2{0, 0}));
}

TEST(SliderTest, ValueIsClampedAndRoundedAndChangesAreAnnounced) {
  struct Case {
    float min, max;
    bool whole;
    float asked, got;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // NaN falls back to the lower bound, infinity clamps to the upper one, and bounds given in
  // reverse (10, 0) act as 0 to 10.
  const Case cases[] = {
      {0, 10, false, 3.25f, 3.25f}, {0, 10, false, -5, 0},  {0, 10, false, 15, 10}, {0, 10, false, nan, 0},
      {0, 10, false, inf, 10},      {0, 10, true, 3.4f, 3}, {0, 10, true, 3.6f, 4}, {10, 0, false, 15, 10},
      {10, 0, false, -5, 0},        {2, 8, true, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << (c.whole ? " whole" : "") << " <- " << c.asked);
    Slider slider;
    slider.minValue = c.min;
    slider.maxValue = c.max;
    slider.wholeNumbers = c.whole;
    // 5 lies inside every range in the table, so each case starts from the same value, set before
    // anyone listens.
    slider.SetValueWithoutNotify(5);
    std::vector<float> heard;
    slider.onValueChanged.Subscribe([&](float v) { heard.push_back(v); });
    slider.SetValue(c.asked);
    EXPECT_EQ(slider.Value(), c.got);
    // The listener hears the clamped and rounded value, not the one asked for: asking for 15
    // announces 10.
    EXPECT_EQ(heard, c.got == 5 ? std::vector<float>{} : std::vector<float>{c.got});
    // Asking again for the same value leaves the slider where it is, so nothing more is announced.
    slider.SetValue(c.asked);
    EXPECT_EQ(heard.size(), c.got == 5 ? 0u : 1u);
  }
}

TEST(ToggleTest, ClickFlipsAndAnnouncesOnlyRealChanges) {
  Toggle toggle;
  std::vector<bool> heard;
  toggle.onValueChanged.Subscribe([&](bool on) { heard.push_back(on); });
  // The toggle starts off, so this changes nothing. The silent set then turns it on, which makes
  // SetIsOn(true) a repeat as well; only the last call is heard.
  toggle.SetIsOn(false);
  toggle.SetIsOnWithoutNotify(true);
  toggle.SetIsOn(true);
  toggle.SetIsOn(false);
  EXPECT_EQ(heard, (std::vector<bool>{false}));
}

TEST_F(WidgetsTest, ToggleClickNeedsAnInteractableToggleOnScreen) {
  auto* toggle = GetScene().Root().CreateChild("Sound")->AddComponent<Toggle>();
  std::vector<bool> heard;
  toggle->onValueChanged.Subscribe([&](bool on) { heard.push_back(on); });
  // Click reports whether it was accepted. Two accepted clicks flip the toggle on and off again;
  // the refused third one neither flips nor announces.
  EXPECT_TRUE(toggle->Click());
  EXPECT_TRUE(toggle->Click());
  toggle->interactable = false;
  EXPECT_FALSE(toggle->Click());
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(TextInputTest, CharacterLimitCountsLettersNotBytes) {
  struct Case {
    int limit;
    const char* text;
    const char* kept;
  };
  // Letters here are whole UTF-8 code points: "їжа" is kept at six bytes, and each emoji counts as
  // one despite its four bytes. A limit of 0 means no limit.
  const Case cases[] = {
      {3, "abcdef", "abc"},
      {3, "їжак", "їжа"},
      {2, "😀😀😀", "😀😀"},
      {3, "aї😀b", "aї😀"},
      {0, "без обмежень", "без обмежень"},
      {5, "abc", "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TextInput input;
    input.characterLimit = c.limit;
    input.SetText(c.text);
    EXPECT_EQ(input.text, c.kept);
  }
}

TEST(TextInputTest, TypingStopsAtTheLimitAndBackspaceRemovesAWholeLetter) {
  TextInput input;
  input.characterLimit = 4;
  input.focused = true;
  std::vector<std::string> heard;
  input.onValueChanged.Subscribe([&](const std::string& t) { heard.push_back(t); });
  input.OnTextInput("ab");
  // Only two of the three letters fit under the limit of 4, so the input is cut rather than
  // refused whole. The "e" that follows changes nothing and is not announced.
  input.OnTextInput("вгд");
  input.OnTextInput("e");
  EXPECT_EQ(input.text, "abвг");
  input.Backspace();
  EXPECT_EQ(input.text, "abв");
  input.SetText("😀");
  input.Backspace();
  // Backspace on empty text does nothing, so "" is heard once.
  input.Backspace();
  EXPECT_EQ(input.text, "");
  EXPECT_EQ(heard, (std::vector<std::string>{"ab", "abвг", "abв", "😀", ""}));

  // Typed text is taken only while the input has focus.
  input.focused = false;
  input.OnTextInput("z");
  EXPECT_EQ(input.text, "");
}

// Root / Screen / Dialog / Ok (Button)
TEST_F(WidgetsTest, ButtonRefusesClicksUnlessItCanBeReached) {
  struct Case {
    const char* name;
    std::function<void(GameObject& screen, GameObject& dialog, Button& ok)> spoil;
  };
  // Each entry breaks one condition for a click. The group entries sit on the parent or the
  // grandparent, so the button has to consult its ancestors and not just its own object.
  const Case cases[] = {
      {"not interactable", [](GameObject&, GameObject&, Button& ok) { ok.interactable = false; }},
      {"component disabled", [](GameObject&, GameObject&, Button& ok) { ok.SetEnabled(false); }},
      {"object inactive", [](GameObject&, GameObject&, Button& ok) { ok.gameObject->SetActive(false); }},
      {"ancestor inactive", [](GameObject& screen, GameObject&, Button&) { screen.SetActive(false); }},
      {"faded out", [](GameObject&, GameObject& dialog, Button&) { dialog.AddComponent<FadeGroup>()->alpha = 0; }},
      {"group not interactable",
       [](GameObject& screen, GameObject&, Button&) { screen.AddComponent<FadeGroup>()->interactable = false; }},
      {"group lets the pointer through",
       [](GameObject&, GameObject& dialog, Button&) { dialog.AddComponent<FadeGroup>()->blocksRaycasts = false; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* screen = GetScene().Root().CreateChild("Screen");
    GameObject* dialog = screen->CreateChild("Dialog");
    auto* ok = dialog->CreateChild("Ok")->AddComponent<Button>();
    int clicks = 0;
    ok->onClick.Subscribe([&] { ++clicks; });
    // Proves the button works before it is spoiled, so the refusal below can only come from this
    // case's change.
    ASSERT_TRUE(ok->IsClickable());
    c.spoil(*screen, *dialog, *ok);
    EXPECT_FALSE(ok->IsClickable());
    EXPECT_FALSE(ok->Click());
    EXPECT_EQ(clicks, 0);
    // Every case builds its own tree, so a disabled or faded object does not carry over into the
    // next one.
    GetScene().DestroyImmediate(screen);
  }
}

}  // namespace
}  // namespace ash
