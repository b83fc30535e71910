/*
 * Checks how JSON layouts become game objects, what happens to faulty ones, and how a built object
 * is copied. Build parses a string and hands the node to Layout, which places the object under the
 * scene root, adds its components in file order and passes each its record through Configure; Load
 * and "include" take the node from a layout file instead. A mistake is meant to cost as little as
 * possible: the setting keeps its default, the rest is built, and the log gets an error saying
 * where it is. The error tests therefore look at both the built object and the log. Two small
 * components registered in SetUp stand for game behaviours.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"
#include "support/EngineFixture.h"

namespace ash {
namespace {

// Counts its wake-ups, and reads one required setting the way a game behaviour might.
class WakeCounter : public Component {
  ASH_COMPONENT(WakeCounter)
 public:
  void Configure(const LayoutNode& n) {
    (void)layout::Find(n, "level");  // known to the checking reader; `at` throws when it is absent
    // Throws when the key is absent or its value is not a number. Layout has to catch this, and
    // the malformed cases below use both ways to get there.
    level = n.at("level").get<int>();
  }
  void Awake() override { ++awakeCount; }
  int level = 0;
  int awakeCount = 0;
};

// Reads the list and object settings the way the game's behaviours do.
class Roster : public Component {
  ASH_COMPONENT(Roster)
 public:
  // The two readers used for lists and records give a null pointer for a missing or mistyped
  // value, which counts as 0 here. Strings takes the present names as its fallback.
  void Configure(const LayoutNode& n) {
    names = layout::Strings(n, "names", names);
    const LayoutNode* list = layout::List(n, "steps");
    steps = list ? list->size() : 0;
    const LayoutNode* table = layout::Record(n, "table");
    entries = table ? table->size() : 0;
  }
  std::vector<std::string> names{"Default"};
  size_t steps = 0;
  size_t entries = 0;
};

// Keeps the order in which the object holds its components, so a comparison checks that order too.
std::vector<std::string> Kinds(const GameObject& object) {
  std::vector<std::string> kinds;
  for (const auto& c : object.Components()) kinds.emplace_back(c->KindName());
  return kinds;
}

class LayoutTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ComponentFactory::Register<WakeCounter>();
    ComponentFactory::Register<Roster>();
  }
  GameObject* Build(const char* json) { return Layout::Build(LayoutNode::parse(json), GetScene().Root()); }
};

TEST_F(LayoutTest, BuildPlacesRectanglesAndAddsComponentsInFileOrder) {
  GameObject* screen = Build(R"({"name": "Screen", "stretch": [10, 20, 30, 40],
    "Label": {"text": "Camp"}, "Image": {"color": "#FF0000"}, "Button": {"interactable": false},
    "children": [
      {"name": "Box", "rect": [5, 6, 70, 80]},
      {"name": "Full", "stretch": true},
      {"name": "Corner", "anchors": [1, 1, 1, 1], "offsets": [-50, -60, 0, 0]},
      {"name": "Off", "active": false}]})");
  ASSERT_NE(screen, nullptr);
  // The four stretch numbers are insets from the left, top, right and bottom. The root is 1080 by
  // 1920, so the width is 1080 - 10 - 30 = 1040 and the height 1920 - 20 - 40 = 1860.
  EXPECT_EQ(screen->WorldRect(), (Rect{10, 20, 1040, 1860}));
  // The file order is not alphabetical; a reader that sorted its keys would give Button, Image,
  // Label.
  EXPECT_EQ(Kinds(*screen), (std::vector<std::string>{"Label", "Image", "Button"}));
  EXPECT_EQ(screen->GetComponent<Label>()->text, "Camp");
  EXPECT_EQ(screen->GetComponent<Image>()->color, (Color{1, 0, 0, 1}));
  EXPECT_FALSE(screen->GetComponent<Button>()->interactable);

  ASSERT_EQ(screen->ChildCount(), 4);
  // "rect" is relative to the parent's corner: 10 + 5 = 15 and 20 + 6 = 26, with the size taken as
  // written.
  EXPECT_EQ(screen->FindChild("Box")->WorldRect(), (Rect{15, 26, 70, 80}));
  EXPECT_EQ(screen->FindChild("Full")->WorldRect(), screen->WorldRect());
  // Anchors of 1 tie both corners to the parent's far corner at (1050, 1880). The offsets -50 and
  // -60 move the near one to (1000, 1820), which leaves a size of 50 by 60.
  EXPECT_EQ(screen->FindChild("Corner")->WorldRect(), (Rect{1000, 1820, 50, 60}));
  EXPECT_FALSE(screen->FindChild("Off")->ActiveSelf());
}

TEST_F(LayoutTest, IncludeBuildsTheOtherFileAndLetsTheNodeAddToIt) {
  GameObject* list = Build(R"({"name": "List", "children": [
      {"include": "test/StatRow", "name": "Health", "rect": [0, 100, 300, 50],
       "Button": {}, "children": [{"name": "Extra"}]},
      {"include": "test/StatRow"}]})");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->ChildCount(), 2);
  GameObject* health = list->Child(0);
  EXPECT_EQ(health->name, "Health");
  EXPECT_EQ(health->rect.FixedSize(), (Vec2{300, 50}));
  // Image comes from the included file and Button from the including node, whose components are
  // added after those of the file.
  EXPECT_EQ(Kinds(*health), (std::vector<std::string>{"Image", "Button"}));
  ASSERT_EQ(health->ChildCount(), 2);
  // The file's own child stays first, and the child given by the including node follows it.
  EXPECT_EQ(health->Child(0)->GetComponent<Label>()->text, "0");
  EXPECT_EQ(health->Child(1)->name, "Extra");
  EXPECT_EQ(list->Child(1)->name, "StatRow");
  // The second include overrides nothing, so it shows the name and size the file itself gives: 200
  // by 40 against the 300 by 50 set on Health.
  EXPECT_EQ(list->Child(1)->rect.FixedSize(), (Vec2{200, 40}));
}

TEST_F(LayoutTest, BrokenIncludeBuildsNothingAndSaysWhy) {
  struct Case {
    const char* json;
    const char* logged;
  };
  const Case cases[] = {
      {R"({"include": "test/NoSuchLayout"})", "[Layout] Не знайдено макет: ui/test/NoSuchLayout"},
      {R"({"include": "test/IncludesItself"})", "[Layout] Занадто глибока вкладеність (цикл include?)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    log->Clear();
    EXPECT_EQ(Build(c.json), nullptr);
    // A file that includes itself must end in an error and not in endless recursion, and the
    // levels entered before that must leave nothing under the root.
    EXPECT_EQ(GetScene().Root().ChildCount(), 0);
    EXPECT_TRUE(log->Contains(LogLevel::Error, c.logged)) << ::testing::PrintToString(log->Texts());
  }
}

TEST_F(LayoutTest, UnknownComponentKindIsLoggedAndSkipped) {
  GameObject* box = Build(R"({"name": "Box", "Frobnicator": {}, "Label": {"text": "kept"}})");
  ASSERT_NE(box, nullptr);
  // The unknown kind stands before Label, so this also shows that the components after it are
  // still read.
  EXPECT_EQ(Kinds(*box), (std::vector<std::string>{"Label"}));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "[Layout] Невідомий компонент 'Frobnicator' в об'єкті Box"));
}

// A value of the wrong type spoils at most its own setting: the node, its other settings and
// the nodes after it are still built.
TEST_F(LayoutTest, MalformedValuesFallBackAndTheRestOfTheLayoutIsBuilt) {
  // The mistakes cover the rectangle, component settings, a Configure that throws, and the list of
  // children. The node after the bad one shows whether building went on.
  const char* badNodes[] = {
      R"({"name": "Bad", "rect": [0, 0, "wide", 10]})",
      R"({"name": "Bad", "stretch": [0, null, 0, 0]})",
      R"({"name": "Bad", "anchors": [0, 0, "1", 1], "offsets": [0, 0, 0, 0]})",
      R"({"name": "Bad", "Image": {"color": ["red", 0, 0]}, "Label": {"text": 5, "size": "big"}})",
      R"({"name": "Bad", "VerticalLayoutGroup": {"padding": [1, "2", 3, 4], "spacing": "wide"}})",
      R"({"name": "Bad", "GridLayoutGroup": {"cellSize": ["a", 1], "columns": "two"}})",
      R"({"name": "Bad", "Slider": {"min": "low", "max": 10, "value": "half"}})",
      R"({"name": "Bad", "WakeCounter": {"level": "high"}})",
      R"({"name": "Bad", "WakeCounter": {}})",
      R"({"name": "Bad", "children": {"name": "NotAList"}})",
      R"({"name": "Bad", "children": [3, "x", null]})",
  };
  for (const char* bad : badNodes) {
    SCOPED_TRACE(bad);
    const std::string json = std::string(R"({"name": "Holder", "children": [)") + bad +
                             R"(, {"name": "After", "Label": {"text": "fine"}}]})";
    GameObject* holder = nullptr;
    EXPECT_NO_THROW(holder = Build(json.c_str()));
    EXPECT_EQ(GetScene().Root().ChildCount(), 1);
    // Build threw or returned null, which a check above has already reported; the remaining cases
    // can still run.
    if (!holder) continue;
    EXPECT_NE(holder->FindChild("Bad"), nullptr);
    GameObject* after = holder->FindChild("After");
    EXPECT_TRUE(after && after->GetComponent<Label>()->text == "fine");
    // Destroy would wait for the end of a frame, and this test runs none. Removing the holder now
    // keeps the root at one child in the next pass.
    GetScene().DestroyImmediate(holder);
  }
}

// A broken layout is never silent: each mistake is one error naming the object, the component
// and what is wrong, and the rest is built with the defaults.
TEST_F(LayoutTest, UnknownKeysAndMistypedValuesAreErrors) {
  struct Case {
    const char* node;
    const char* logged;
  };
  // Values are not converted: "56" in quotes is no number and 2.5 is not cut down to 2. A key
  // counts as unknown when Configure did not ask for it, so "lvl" is reported while "level" beside
  // it is accepted. Anchors without offsets are an error about the missing "offsets".
  const Case cases[] = {
      {R"({"name": "Hp", "Label": {"text": "9", "size": "56"}})",
       "[Layout] Хибні налаштування компонента 'Label' в об'єкті Hp: field 'size' must be a number"},
      {R"({"name": "Hp", "Label": {"text": "9", "colour": "#FFFFFF"}})",
       "[Layout] Хибні налаштування компонента 'Label' в об'єкті Hp: unknown fields: colour"},
      {R"({"name": "Hp", "Label": {"bold": "yes"}})",
       "[Layout] Хибні налаштування компонента 'Label' в об'єкті Hp: field 'bold' must be true or false"},
      {R"({"name": "Hp", "Image": {"color": "#GG0000"}})",
       "[Layout] Хибні налаштування компонента 'Image' в об'єкті Hp: field 'color' must be a colour (\"#RRGGBB\" or "
       "3-4 numbers)"},
      {R"({"name": "Hp", "GridLayoutGroup": {"columns": 2.5}})",
       "[Layout] Хибні налаштування компонента 'GridLayoutGroup' в об'єкті Hp: field 'columns' must be a whole number"},
      {R"({"name": "Hp", "VerticalLayoutGroup": {"padding": "wide"}})",
       "[Layout] Хибні налаштування компонента 'VerticalLayoutGroup' в об'єкті Hp: field 'padding' must be a number"},
      {R"({"name": "Hp", "Button": true})",
       "[Layout] Хибні налаштування компонента 'Button' в об'єкті Hp: the record is not an object"},
      {R"({"name": "Hp", "WakeCounter": {"level": 1, "lvl": 2}})",
       "[Layout] Хибні налаштування компонента 'WakeCounter' в об'єкті Hp: unknown fields: lvl"},
      {R"({"name": "Hp", "Roster": {"names": "MapButton"}})",
       "[Layout] Хибні налаштування компонента 'Roster' в об'єкті Hp: field 'names' must be a list of strings"},
      {R"({"name": "Hp", "Roster": {"names": ["MapButton", 3]}})",
       "[Layout] Хибні налаштування компонента 'Roster' в об'єкті Hp: field 'names' must be a list of strings"},
      {R"({"name": "Hp", "Roster": {"steps": {"first": 1}}})",
       "[Layout] Хибні налаштування компонента 'Roster' в об'єкті Hp: field 'steps' must be a list"},
      {R"({"name": "Hp", "Roster": {"table": [1, 2]}})",
       "[Layout] Хибні налаштування компонента 'Roster' в об'єкті Hp: field 'table' must be an object"},
      {R"({"name": "Hp", "activ": false, "chidren": []})", "[Layout] Невідомі ключі в об'єкті Hp: activ, chidren"},
      {R"({"name": "Hp", "active": "no"})", "[Layout] Хибний вузол Hp: field 'active' must be true or false"},
      {R"({"name": "Hp", "children": {"name": "x"}})", "[Layout] Хибний вузол Hp: field 'children' must be a list"},
      {R"({"name": "Hp", "children": [7]})", "[Layout] Дочірній елемент об'єкта Hp не є об'єктом: 7"},
      {R"({"name": "Hp", "anchors": [0, 0, 1, 1]})", "[Layout] Хибне значення 'offsets' в об'єкті Hp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    // The count below is meant for one node, so errors from the case before must be gone.
    log->Clear();
    GameObject* built = Build(c.node);
    ASSERT_NE(built, nullptr);
    // Exactly one: a second error for the same mistake would fail as surely as silence.
    EXPECT_EQ(log->Count(LogLevel::Error), 1) << ::testing::PrintToString(log->Texts());
    EXPECT_TRUE(log->Contains(LogLevel::Error, c.logged)) << ::testing::PrintToString(log->Texts());
    GetScene().DestroyImmediate(built);
  }
  // A well-formed node reports nothing, and the settings it gave are applied.
  log->Clear();
  GameObject* fine = Build(R"({"name": "Hp", "active": true, "Label": {"text": "9", "size": 56, "bold": true}})");
  ASSERT_NE(fine, nullptr);
  EXPECT_EQ(fine->GetComponent<Label>()->fontSize, 56.0f);
  // The whole log must be empty, which rules out warnings about correct input as well as errors.
  EXPECT_TRUE(log->Texts().empty()) << ::testing::PrintToString(log->Texts());
  GameObject* lists = Build(R"({"name": "R", "Roster": {"names": ["A", "B"], "steps": [1, 2, 3], "table": {"x": 1}}})");
  ASSERT_NE(lists, nullptr);
  const auto* roster = lists->GetComponent<Roster>();
  EXPECT_EQ(roster->names, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(roster->steps, 3u);
  EXPECT_EQ(roster->entries, 1u);
  EXPECT_TRUE(log->Texts().empty()) << ::testing::PrintToString(log->Texts());
  // A mistyped list keeps the default rather than half of what was written.
  Build(R"({"name": "R", "Roster": {"names": ["A", 3]}})");
  // Earlier objects, among them another one named "R", are still under the root. The newest is the
  // last child, while a search by name could find the older one.
  EXPECT_EQ(GetScene().Root().Children().back()->GetComponent<Roster>()->names, std::vector<std::string>{"Default"});
}

// One panel may hold many objects of one name, so an error names the object by its path.
TEST_F(LayoutTest, ErrorsNameTheObjectByItsPath) {
  // Two objects are named Caption, and the faulty one has two separate mistakes: a mistyped
  // setting and an unknown component. Both errors must give the same path, which starts at the
  // built node and leaves out the scene root.
  Build(R"({"name": "TradersPanel", "children": [
             {"name": "Row", "children": [{"name": "Caption", "Label": {"text": "a"}}]},
             {"name": "Offer", "children": [{"name": "Caption", "Label": {"size": "big"}, "Labl": {}}]}]})");
  EXPECT_TRUE(log->Contains(LogLevel::Error,
                            "[Layout] Хибні налаштування компонента 'Label' в об'єкті TradersPanel/Offer/Caption: "
                            "field 'size' must be a number"))
      << ::testing::PrintToString(log->Texts());
  EXPECT_TRUE(
      log->Contains(LogLevel::Error, "[Layout] Невідомий компонент 'Labl' в об'єкті TradersPanel/Offer/Caption"))
      << ::testing::PrintToString(log->Texts());
}

TEST_F(LayoutTest, ErrorsInAFileNameTheFile) {
  GameObject* row = Layout::Load("test/StatRow", GetScene().Root());
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(log->Texts().empty()) << ::testing::PrintToString(log->Texts());
  // The file has a mistyped label size, yet the row is still built and returned. The error adds
  // the file's path after the object's.
  ASSERT_NE(Layout::Load("test/BadRow", GetScene().Root()), nullptr);
  EXPECT_TRUE(log->Contains(LogLevel::Error,
                            "[Layout] Хибні налаштування компонента 'Label' в об'єкті BadRow "
                            "(ui/test/BadRow.json): field 'size' must be a number"))
      << ::testing::PrintToString(log->Texts());
  // An included file's own nodes are named by that file, the including node by its own.
  log->Clear();
  // "Labl" stands on the including node, which comes from a string, so its error is expected
  // without a file. The label size is wrong inside the included file, so that error names the
  // file, though the object path still begins at List.
  Build(R"({"name": "List", "children": [{"include": "test/BadRow", "Labl": {}}]})");
  EXPECT_TRUE(log->Contains(LogLevel::Error, "[Layout] Невідомий компонент 'Labl' в об'єкті List/BadRow"))
      << ::testing::PrintToString(log->Texts());
  EXPECT_TRUE(log->Contains(LogLevel::Error,
                            "[Layout] Хибні налаштування компонента 'Label' в об'єкті List/BadRow "
                            "(ui/test/BadRow.json): field 'size' must be a number"));
}

TEST_F(LayoutTest, MalformedRectangleKeepsTheDefaultBoxAndIsLogged) {
  GameObject* bad = Build(R"({"name": "Bad", "rect": [0, 0, "wide", 10], "Label": {"text": "x"}})");
  ASSERT_NE(bad, nullptr);
  // One bad number rejects the whole rectangle: the valid 10 is not used either. Comparing with a
  // fresh RectTransform keeps the test right if the default size changes.
  EXPECT_EQ(bad->rect.FixedSize(), RectTransform{}.FixedSize());
  EXPECT_EQ(bad->GetComponent<Label>()->text, "x");
  EXPECT_TRUE(log->Contains(LogLevel::Error, "[Layout] Хибне значення 'rect' в об'єкті Bad"))
      << ::testing::PrintToString(log->Texts());
}

TEST_F(LayoutTest, InstantiateCopiesTheTemplateButNotItsClickBindings) {
  GameObject* list = Build(R"({"name": "List", "children": [
      {"name": "RowTemplate", "active": false, "rect": [0, 0, 300, 60],
       "Label": {"text": "Rusty key"}, "Button": {}, "WakeCounter": {"level": 3},
       "children": [{"name": "Icon", "active": false, "Image": {"sprite": "key"}}]}]})");
  ASSERT_NE(list, nullptr);
  GameObject* original = list->FindChild("RowTemplate");
  // Counts clicks that reach the template's subscriber, so that a binding shared with the copy
  // would show up.
  int originalClicks = 0;
  original->GetComponent<Button>()->onClick.Subscribe([&] { ++originalClicks; });

  GameObject* copy = Layout::Instantiate(*original, *list);
  ASSERT_NE(copy, original);
  // The copy takes over the template's inactive state, so whoever makes a row from a hidden
  // template has to switch it on.
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_EQ(Kinds(*copy), Kinds(*original));
  EXPECT_EQ(copy->rect.FixedSize(), (Vec2{300, 60}));
  EXPECT_EQ(copy->GetComponent<Label>()->text, "Rusty key");
  EXPECT_EQ(copy->GetComponent<WakeCounter>()->level, 3);
  ASSERT_EQ(copy->ChildCount(), 1);
  // The state of nested objects is kept as well: Icon was inactive in the template and stays so.
  EXPECT_FALSE(copy->Child(0)->ActiveSelf());
  EXPECT_EQ(copy->Child(0)->GetComponent<Image>()->sprite, "key");

  // Shown, the copy wakes as a new object; its button starts with no bindings.
  EXPECT_EQ(copy->GetComponent<WakeCounter>()->awakeCount, 0);
  copy->SetActive(true);
  EXPECT_EQ(copy->GetComponent<WakeCounter>()->awakeCount, 1);
  EXPECT_FALSE(copy->GetComponent<Button>()->onClick.HasSubscribers());
  // Click reports success even though nobody is subscribed to the copy's button. The zero below
  // shows that the click did not travel to the template.
  EXPECT_TRUE(copy->GetComponent<Button>()->Click());
  EXPECT_EQ(originalClicks, 0);
  EXPECT_TRUE(original->GetComponent<Button>()->onClick.HasSubscribers());

  // A deep copy: changing the template afterwards leaves the copy as it was.
  original->GetComponent<Label>()->text = "Bent nail";
  EXPECT_EQ(copy->GetComponent<Label>()->text, "Rusty key");
}

}  // namespace
}  // namespace ash
