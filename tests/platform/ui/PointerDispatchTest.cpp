#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"
#include "support/EngineFixture.h"

namespace ash {
namespace {

// Something the player can pick up and carry (an inventory item, say).
class CarriedProbe : public Component {
  ASH_COMPONENT(CarriedProbe)
 public:
  [[nodiscard]] bool HandlesDrag() const override { return true; }
  [[nodiscard]] bool IsPointerTarget() const override { return true; }
  void OnBeginDrag(const PointerEvent&) override { events.push_back("begin"); }
  void OnDrag(const PointerEvent&) override {
    if (events.back() != "drag") events.push_back("drag");
  }
  void OnEndDrag(const PointerEvent& e) override { events.push_back("end at " + std::to_string(int(e.position.x))); }
  std::vector<std::string> events;
};

class DropSlotProbe : public Component {
  ASH_COMPONENT(DropSlotProbe)
 public:
  [[nodiscard]] bool HandlesDrop() const override { return true; }
  [[nodiscard]] bool IsPointerTarget() const override { return true; }
  void OnDrop(const PointerEvent& e) override { received.push_back(e.dragObject); }
  std::vector<GameObject*> received;
};

class PointerDispatchTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ComponentFactory::Register<CarriedProbe>();
    ComponentFactory::Register<DropSlotProbe>();
  }
  GameObject* Build(const char* json) { return Layout::Build(LayoutNode::parse(json), GetScene().Root()); }
  int CountClicks(const char* path) {
    auto* button = Find(path)->GetComponent<Button>();
    auto counter = std::make_shared<int>(0);
    button->onClick.Subscribe([counter] { ++*counter; });
    counters.push_back(counter);
    return static_cast<int>(counters.size()) - 1;
  }
  int Clicks(int counter) const { return *counters[static_cast<size_t>(counter)]; }
  void Tap(Vec2 p) {
    engine->PointerDown(p);
    engine->PointerUp(p);
  }
  void Press(Vec2 from, Vec2 to) {
    engine->PointerDown(from);
    engine->PointerMove(to);
    engine->PointerUp(to);
  }
  std::vector<std::shared_ptr<int>> counters;
};

TEST_F(PointerDispatchTest, TapClicksTheButtonUnderThePointerThroughItsCaption) {
  Build(R"({"name": "Screen", "stretch": true, "Panel": {}, "children": [
    {"name": "Ok", "rect": [100, 100, 200, 80], "Button": {},
     "children": [{"name": "Caption", "stretch": [10, 10, 10, 10], "Label": {"text": "OK"}},
                  {"name": "Badge", "rect": [0, 0, 20, 20], "Label": {"text": "!", "raycast": true}}]},
    {"name": "Other", "rect": [100, 300, 200, 80], "Button": {}}]})");
  const int ok = CountClicks("Screen/Ok");
  const int other = CountClicks("Screen/Other");

  EXPECT_EQ(engine->HitTest({150, 140}), Find("Screen/Ok"));  // the caption takes no pointer
  Tap({150, 140});
  EXPECT_EQ(Clicks(ok), 1);
  Tap({105, 105});  // on the badge, which does: it passes the click up to its button
  EXPECT_EQ(Clicks(ok), 2);

  Press({150, 140}, {150, 340});  // released on another button
  Press({150, 340}, {150, 140});
  Press({150, 140}, {150, 700});  // released on the bare panel
  EXPECT_EQ(Clicks(ok), 2);
  EXPECT_EQ(Clicks(other), 0);
  Press({150, 140}, {155, 145});  // a wobble is still a tap
  EXPECT_EQ(Clicks(ok), 3);
}

TEST_F(PointerDispatchTest, LaterSiblingOnTopBlocksTheButtonBelow) {
  Build(R"({"name": "Screen", "stretch": true, "children": [
    {"name": "Ok", "rect": [100, 100, 200, 80], "Button": {}},
    {"name": "Cover", "rect": [0, 0, 400, 400], "Image": {}},
    {"name": "Glass", "rect": [0, 0, 400, 400], "Image": {"raycast": false}}]})");
  const int ok = CountClicks("Screen/Ok");
  Tap({150, 140});
  EXPECT_EQ(Clicks(ok), 0);
  Find("Screen/Cover")->SetActive(false);
  Tap({150, 140});
  EXPECT_EQ(Clicks(ok), 1);
}

// Scroll (0,500 300x200) / Viewport / Content (1000 high) / Item (Button at content y 300)
TEST_F(PointerDispatchTest, ScrollViewClipsHitsAndADragScrollsInsteadOfClicking) {
  Build(R"({"name": "Scroll", "rect": [0, 500, 300, 200], "ScrollView": {}, "children": [
    {"name": "Viewport", "stretch": true, "children": [
      {"name": "Content", "rect": [0, 0, 300, 1000], "children": [
        {"name": "Top", "rect": [0, 50, 300, 50], "Button": {}},
        {"name": "Item", "rect": [0, 300, 300, 50], "Button": {}}]}]}]})");
  const int top = CountClicks("Scroll/**/Top");
  const int item = CountClicks("Scroll/**/Item");
  auto* view = Find("Scroll")->GetComponent<ScrollView>();

  Tap({150, 820});  // where the item lies, below the view
  EXPECT_EQ(Clicks(item), 0);
  EXPECT_EQ(engine->HitTest({150, 820}), nullptr);

  Press({150, 570}, {150, 520});  // starts on Top, moves past the drag threshold
  EXPECT_EQ(Clicks(top), 0);
  EXPECT_FALSE(engine->Dragging());
  EXPECT_EQ(view->ScrollOffset(), (Vec2{0, 50}));

  view->SetScrollOffset({0, 250});
  Tap({150, 570});  // the item has scrolled into view
  EXPECT_EQ(Clicks(item), 1);
}

TEST_F(PointerDispatchTest, DropGoesToTheSlotUnderThePointer) {
  Build(R"({"name": "Bag", "stretch": true, "children": [
    {"name": "Left", "rect": [0, 0, 100, 100], "DropSlotProbe": {}},
    {"name": "Right", "rect": [200, 0, 100, 100], "DropSlotProbe": {}},
    {"name": "Flask", "rect": [0, 300, 100, 100], "CarriedProbe": {}}]})");
  auto* left = Find("Bag/Left")->GetComponent<DropSlotProbe>();
  auto* right = Find("Bag/Right")->GetComponent<DropSlotProbe>();
  auto* flask = Find("Bag/Flask")->GetComponent<CarriedProbe>();

  engine->PointerDown({50, 350});
  engine->PointerMove({50, 340});
  EXPECT_FALSE(engine->Dragging());  // not yet past the threshold
  engine->PointerMove({150, 200});
  EXPECT_TRUE(engine->Dragging());
  engine->PointerMove({250, 50});
  engine->PointerUp({250, 50});

  EXPECT_TRUE(left->received.empty());
  EXPECT_EQ(right->received, (std::vector<GameObject*>{flask->gameObject}));
  EXPECT_EQ(flask->events, (std::vector<std::string>{"begin", "drag", "end at 250"}));
  EXPECT_FALSE(engine->Dragging());

  // Dropped on nothing: the drag still ends.
  Press({50, 350}, {600, 900});
  EXPECT_EQ(right->received.size(), 1u);
  EXPECT_EQ(flask->events.back(), "end at 600");
}

TEST_F(PointerDispatchTest, WidgetsUnderAGroupThatRefusesInteractionIgnoreThePointer) {
  Build(R"({"name": "Settings", "stretch": true, "FadeGroup": {"interactable": false}, "children": [
    {"name": "Volume", "rect": [0, 0, 400, 50], "Slider": {"min": 0, "max": 1, "value": 0.5}},
    {"name": "Sound", "rect": [0, 100, 100, 50], "Toggle": {}},
    {"name": "Name", "rect": [0, 200, 400, 50], "TextInput": {}}]})");
  auto* volume = Find("Settings/Volume")->GetComponent<Slider>();
  auto* sound = Find("Settings/Sound")->GetComponent<Toggle>();
  auto* name = Find("Settings/Name")->GetComponent<TextInput>();

  Press({300, 25}, {390, 25});
  Tap({50, 125});
  Tap({200, 225});
  engine->TextTyped("x");
  EXPECT_EQ(volume->Value(), 0.5f);
  EXPECT_FALSE(sound->isOn);
  EXPECT_FALSE(name->focused);
  EXPECT_EQ(name->text, "");

  Find("Settings")->GetComponent<FadeGroup>()->interactable = true;
  Press({300, 25}, {390, 25});
  Tap({50, 125});
  Tap({200, 225});
  engine->TextTyped("x");
  EXPECT_FLOAT_EQ(volume->Value(), 390.0f / 400.0f);
  EXPECT_TRUE(sound->isOn);
  EXPECT_TRUE(name->focused);
  EXPECT_EQ(name->text, "x");
}

// A fight closes while the finger is still on Attack and the next fight opens with Attack in the
// same place (or the screen beneath has a button there): lifting the finger clicks nothing.
TEST_F(PointerDispatchTest, AScreenThatOpenedDuringAPressIgnoresThatTap) {
  Build(R"({"name": "Below", "stretch": true, "Panel": {}, "children": [
    {"name": "Enter", "rect": [100, 100, 200, 80], "Button": {}}]})");
  Build(R"({"name": "Fight", "stretch": true, "Panel": {}, "children": [
    {"name": "Attack", "rect": [100, 100, 200, 80], "Button": {}}]})");
  const int attack = CountClicks("Fight/Attack");
  const int enter = CountClicks("Below/Enter");
  GameObject* fight = Find("Fight");

  struct Case {
    const char* name;
    bool reopenFight;  // false: the fight closes and stays closed
  };
  for (const Case& c : {Case{"the fight closes", false}, Case{"the next fight opens", true}}) {
    SCOPED_TRACE(c.name);
    fight->SetActive(true);
    engine->PointerDown({150, 140});
    fight->SetActive(false);
    if (c.reopenFight) fight->SetActive(true);
    engine->PointerUp({150, 140});
    EXPECT_EQ(Clicks(attack), 0);
    EXPECT_EQ(Clicks(enter), 0);
  }
  // A tap that begins after the screen opened is the player's and clicks.
  Tap({150, 140});
  EXPECT_EQ(Clicks(attack), 1);
  fight->SetActive(false);
  Wait(0.5f);  // not a quick second tap of the one on Attack (below)
  Tap({150, 140});
  EXPECT_EQ(Clicks(enter), 1);
}

// A double tap on a button that closes its screen: the second tap, on the same spot, belongs to
// the first and does not click what has come there (the screen beneath, a map marker scrolled
// under it). The same button tapped twice, another spot, or a later tap click as usual.
TEST_F(PointerDispatchTest, AQuickSecondTapOnTheSpotOfAButtonThatWentAwayClicksNothing) {
  Build(R"({"name": "Below", "stretch": true, "Panel": {}, "children": [
    {"name": "Enter", "rect": [100, 100, 200, 80], "Button": {}},
    {"name": "Other", "rect": [100, 300, 200, 80], "Button": {}}]})");
  Build(R"({"name": "Fight", "stretch": true, "Panel": {}, "children": [
    {"name": "Attack", "rect": [150, 120, 200, 80], "Button": {}}]})");
  const int attack = CountClicks("Fight/Attack");
  const int enter = CountClicks("Below/Enter");
  const int other = CountClicks("Below/Other");
  GameObject* fight = Find("Fight");
  struct Case {
    const char* name;
    bool fightStays;  // false: the first tap's button goes away
    float after;      // seconds between the taps
    Vec2 second;
    int attacks, enters, others;  // clicks after both taps
  };
  const Case cases[] = {
      {"the screen closed, second tap at once", false, 0.0f, {200, 150}, 1, 0, 0},
      {"the screen closed, second tap 0.3 s later", false, 0.3f, {200, 150}, 1, 0, 0},
      {"the screen closed, second tap 0.5 s later", false, 0.5f, {200, 150}, 1, 1, 0},
      {"the screen closed, second tap off the button's spot", false, 0.0f, {120, 110}, 1, 1, 0},
      {"the screen closed, second tap elsewhere", false, 0.0f, {150, 340}, 1, 0, 1},
      {"the button stays: a double tap clicks twice", true, 0.0f, {200, 150}, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wait(1.0f);
    fight->SetActive(true);
    const int attacks = Clicks(attack), enters = Clicks(enter), others = Clicks(other);
    Tap({200, 150});
    if (!c.fightStays) fight->SetActive(false);
    if (c.after > 0.0f) Wait(c.after);
    // The browser's tests wait until a tap would reach its button.
    if (!c.fightStays) {
      EXPECT_EQ(engine->TakesTap(*Find("Below/Enter")), c.after >= 0.4f);
    }
    Tap(c.second);
    EXPECT_EQ(Clicks(attack) - attacks, c.attacks);
    EXPECT_EQ(Clicks(enter) - enters, c.enters);
    EXPECT_EQ(Clicks(other) - others, c.others);
  }
}

}  // namespace
}  // namespace ash
