/*
 * Checks the ways to look things up in a scene: by path, by component type, by Bind() and by
 * ComponentCast. Most tests share a small tree in which names repeat and some objects are hidden,
 * so each look-up has to choose between candidates. That choice differs: Find() prefers a visible
 * match, while Bind() takes the first in child order. Two further tests build their own
 * components, one to see what Clone() carries over, the other to check casts to a second base
 * class.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Signal.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Widgets.h"
#include "support/EngineFixture.h"

namespace ash {
namespace {

// Holds no data; it only gives the type look-ups and Bind() something to find.
class Marker : public Component {
  ASH_COMPONENT(Marker)
};

// Root
//   Game
//     Panel            (inactive)
//       Button  Marker
//     Panel
//       Button  Marker
//       Box
//         Button
//   Faded              (FadeGroup alpha 0)
//     Button
class FindTest : public test::EngineFixture {
 protected:
  // The order of creation matters: the hidden panel comes before the visible one of the same name.
  // A search that simply took the first match would return the hidden one, and that is what the
  // tests tell apart.
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject& root = GetScene().Root();
    game = root.CreateChild("Game");
    hiddenPanel = game->CreateChild("Panel");
    hiddenButton = hiddenPanel->CreateChild("Button");
    hiddenMarker = hiddenButton->AddComponent<Marker>();
    hiddenPanel->SetActive(false);
    shownPanel = game->CreateChild("Panel");
    shownButton = shownPanel->CreateChild("Button");
    shownMarker = shownButton->AddComponent<Marker>();
    deepButton = shownPanel->CreateChild("Box")->CreateChild("Button");
    faded = root.CreateChild("Faded");
    // Hidden by its alpha while still active, a different way of being hidden from the inactive
    // panel.
    faded->AddComponent<FadeGroup>()->alpha = 0.0f;
    fadedButton = faded->CreateChild("Button");
  }

  // Plain pointers into the scene's tree, which the fixture does not free. After a test destroys
  // an object they are good only for comparing.
  GameObject* game = nullptr;
  GameObject* hiddenPanel = nullptr;
  GameObject* hiddenButton = nullptr;
  GameObject* shownPanel = nullptr;
  GameObject* shownButton = nullptr;
  GameObject* deepButton = nullptr;
  GameObject* faded = nullptr;
  GameObject* fadedButton = nullptr;
  Marker* hiddenMarker = nullptr;
  Marker* shownMarker = nullptr;
};

TEST_F(FindTest, PathsMatchNamesStarsAndDoubleStars) {
  GameObject* box = deepButton->Parent();
  struct Case {
    const char* path;
    GameObject* expected;
  };
  // A single star stands for exactly one level, a double star for any number including none. Empty
  // parts from extra slashes are skipped, so "/Game//Panel/" means the same as "Game/Panel".
  const Case cases[] = {
      {"Game/Panel/Button", shownButton},  // the visible one beats the earlier hidden one
      {"Game/Panel", shownPanel},
      {"Game/*/Button", shownButton},
      {"*/Panel/Box/Button", deepButton},
      {"Game/**/Box/Button", deepButton},
      {"**/Box", box},
      {"Faded/Button", fadedButton},  // hidden, but the only match
      {"/Game//Panel/", shownPanel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetScene().Find(c.path), c.expected);
  }
  // A path starts at the root's children and must match to its end. "Button" fails because no
  // button sits directly under the root, and three stars fail because the deepest button has only
  // two levels between Game and itself.
  for (const char* missing : {"", "Button", "Game/Button", "Game/*/*/*/Button", "Game/Panel/Button/Extra"}) {
    SCOPED_TRACE(missing);
    EXPECT_EQ(GetScene().Find(missing), nullptr);
  }
}

TEST_F(FindTest, DoubleStarReachesEveryDepthIncludingNone) {
  auto all = GetScene().Root().FindAll("**/Button");
  std::vector<GameObject*> expected{hiddenButton, shownButton, deepButton, fadedButton};
  // Sorted by address on both sides, so the check covers which objects are found and not their
  // order. Hidden ones are included, unlike the preference Find() shows below.
  std::sort(all.begin(), all.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(all, expected);
  EXPECT_EQ(game->Find("**/Panel"), shownPanel);
  EXPECT_EQ(game->Find("Panel/**"), shownPanel);  // zero levels: the panel itself
  EXPECT_EQ(GetScene().Find("**/Button"), shownButton);
}

TEST_F(FindTest, ObjectQueuedForDestructionIsNotFound) {
  // No frame runs after this, so the object is only queued, yet the look-ups below must already
  // pass over it and whatever is under it. That leaves the hidden panel as the best match.
  GetScene().Destroy(shownPanel);
  EXPECT_EQ(GetScene().Find("Game/Panel/Button"), hiddenButton);
  EXPECT_EQ(GetScene().Find("**/Box/Button"), nullptr);
  EXPECT_EQ(game->FindChild("Panel"), hiddenPanel);
  EXPECT_EQ(game->FindDescendant("Box"), nullptr);
  EXPECT_EQ(GetScene().FindObjectOfType<Marker>(true), hiddenMarker);
  EXPECT_EQ(GetScene().FindObjectsOfType<Marker>(true), (std::vector<Marker*>{hiddenMarker}));
}

TEST_F(FindTest, FindObjectOfTypeSkipsInactiveObjectsUnlessAsked) {
  EXPECT_EQ(GetScene().FindObjectOfType<Marker>(), shownMarker);
  // Once inactive objects are allowed, tree order decides, and the hidden marker comes first.
  EXPECT_EQ(GetScene().FindObjectOfType<Marker>(true), hiddenMarker);
  EXPECT_EQ(GetScene().FindObjectsOfType<Marker>(), (std::vector<Marker*>{shownMarker}));
  EXPECT_EQ(GetScene().FindObjectsOfType<Marker>(true), (std::vector<Marker*>{hiddenMarker, shownMarker}));
  // The marker's own object is not touched; switching off an ancestor is enough to exclude it.
  shownPanel->SetActive(false);
  EXPECT_EQ(GetScene().FindObjectOfType<Marker>(), nullptr);
}

// Binds the widgets of the fixture the way a screen controller does in Awake.
class Binder : public Component {
  ASH_COMPONENT(Binder)
};

TEST_F(FindTest, BindStoresTheWidgetOrNamesWhatIsMissing) {
  Binder* binder = game->AddComponent<Binder>();
  Marker* marker = nullptr;
  FadeGroup* fade = nullptr;
  // Leaves the log empty, so the check below sees only what these two calls write.
  log->Clear();

  EXPECT_EQ(binder->Bind(marker, "Button"), hiddenMarker);  // the first in child order, shown or not
  // With Need::Optional a missing widget gives null without an error line.
  EXPECT_EQ(binder->Bind(fade, faded, "Nowhere", Need::Optional), nullptr);
  EXPECT_TRUE(log->Texts().empty());

  struct Case {
    const GameObject* under;
    const char* name;
    const char* line;
  };
  // Three different failures, each with its own message: no object of that name, an object without
  // the wanted component, and no object to search under.
  const Case cases[] = {
      {game, "PlayerHealthText", "[Bind] Binder: не знайдено Marker 'PlayerHealthText' (під 'Game')"},
      {game, "Box", "[Bind] Binder: об'єкт 'Box' не має компонента Marker (під 'Game')"},
      {nullptr, "Button", "[Bind] Binder: не знайдено Marker 'Button' (немає об'єкта, де шукати)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log->Clear();
    // Set to a real marker before each call, so that a null afterwards can only come from Bind()
    // clearing it.
    marker = shownMarker;
    EXPECT_EQ(binder->Bind(marker, c.under, c.name), nullptr);
    EXPECT_EQ(marker, nullptr);  // a stale pointer is never left behind
    EXPECT_TRUE(log->Contains(LogLevel::Error, c.line)) << testing::PrintToString(log->Texts());
  }
  // Searching below the component's own object: the object itself counts.
  log->Clear();
  // This temporary was never added to an object, so it has no place to search from.
  EXPECT_EQ(Marker{}.Bind(marker, "Button"), nullptr);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "[Bind] Marker: не знайдено Marker 'Button' (немає об'єкта, де шукати)"));
  EXPECT_EQ(hiddenMarker->Bind(marker, "Button"), hiddenMarker);
}

// A component whose authored settings sit in one struct, with runtime state beside it.
class Configured : public Component {
  ASH_COMPONENT(Configured)
 public:
  // The part Clone() is expected to carry over; the two members after it belong to one running
  // instance and must start empty in a copy.
  struct Settings {
    std::string label = "default";
    int count = 1;
  } settings;
  Marker* bound = nullptr;
  Connection connection;
};

TEST_F(FindTest, CopyOfAComponentWithSettingsTakesThemAndNothingElse) {
  Signal<> signal;
  int calls = 0;
  Configured original;
  original.settings = {"authored", 7};
  original.bound = shownMarker;
  // The signal and the counter are declared before the component, so they outlive the connection
  // that refers to them.
  original.connection = signal.Connect([&] { ++calls; });
  // The enabled flag lies outside the settings struct but is copied as well, as checked below.
  original.SetEnabled(false);

  auto copy = original.Clone();
  // Clone() is called without naming a kind, so the cast confirms that the copy is a Configured
  // and opens its fields to the checks.
  auto* typed = dynamic_cast<Configured*>(copy.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->settings.label, "authored");
  EXPECT_EQ(typed->settings.count, 7);
  EXPECT_FALSE(typed->Enabled());
  EXPECT_EQ(typed->bound, nullptr);
  EXPECT_FALSE(typed->connection.Connected());
  signal.Raise();
  // The single call comes from the original, which stays connected; the copy adds none.
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace ash

namespace ash {
namespace {

// Look-ups by kind remember, per concrete kind, whether it is a T and where the T sits inside it;
// a kind with a second base puts that base at another address than the component itself.
struct Listener {
  virtual ~Listener() = default;
  int heard = 0;
};
class Speaker : public Component {
  ASH_COMPONENT(Speaker)
};
// Speaker comes first and Listener second, so the Listener part lies at some distance from the
// start of the object.
class LoudSpeaker : public Speaker, public Listener {
  ASH_COMPONENT(LoudSpeaker)
};

TEST(ComponentCastTest, BasesAndSecondBasesAreFoundAtTheirOwnAddressEveryTime) {
  // Declared before the scene that is built on it, so it is destroyed after the scene.
  Clock clock;
  Scene scene(clock);
  GameObject* object = scene.Root().CreateChild("Box");
  Marker* marker = object->AddComponent<Marker>();
  LoudSpeaker* loud = object->AddComponent<LoudSpeaker>();
  Speaker* plain = object->AddComponent<Speaker>();
  for (int ask = 0; ask < 3; ++ask) {  // the first answer is worked out, later ones read back
    SCOPED_TRACE(ask);
    // Passing a Component* hides the concrete type, so the answer has to be found at run time.
    EXPECT_EQ(ComponentCast<Listener>(static_cast<Component*>(loud)), static_cast<Listener*>(loud));
    // Guards the test itself: were both addresses equal, a cast that forgot the offset would pass
    // unnoticed.
    EXPECT_NE(static_cast<void*>(static_cast<Listener*>(loud)), static_cast<void*>(loud));
    EXPECT_EQ(ComponentCast<Speaker>(static_cast<Component*>(loud)), static_cast<Speaker*>(loud));
    EXPECT_EQ(ComponentCast<Listener>(static_cast<Component*>(plain)), nullptr);
    EXPECT_EQ(ComponentCast<Listener>(static_cast<Component*>(marker)), nullptr);
    EXPECT_EQ(ComponentCast<const Speaker>(static_cast<const Component*>(plain)), plain);
    // The relation works one way only: a plain Speaker is not a LoudSpeaker.
    EXPECT_EQ(ComponentCast<LoudSpeaker>(static_cast<Component*>(plain)), nullptr);
    EXPECT_EQ(object->GetComponent<Listener>(), static_cast<Listener*>(loud));
    // Both speakers fit, and the one added first is returned. The count below finds both, on the
    // very object the search starts from.
    EXPECT_EQ(object->GetComponent<Speaker>(), static_cast<Speaker*>(loud));
    EXPECT_EQ(object->GetComponentsInChildren<Speaker>().size(), 2u);
  }
}

}  // namespace
}  // namespace ash
