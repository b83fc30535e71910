/*
 * Pins the order in which a scene sends life-cycle calls to its components, and when destroyed
 * objects really go. Probes write each call they get into one shared list; a test builds objects,
 * clears the list to drop the set-up calls, runs virtual frames and compares the list with the
 * exact sequence. Awake and OnEnable come as soon as a component is active, Start and the updates
 * come with a frame, and OnDisable and OnDestroy of a destroyed object come at the end of that
 * frame. Hooks on the probes let a test change the scene in the middle of an update.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Layout.h"
#include "support/EngineFixture.h"

namespace ash {
namespace {

// Global so that a probe can write to it without knowing the fixture. SetUp and TearDown empty it,
// which keeps the calls of one test out of the next.
std::vector<std::string> calls;

// Writes every life-cycle call it gets as "tag.Call" into `calls`.
class LifecycleProbe : public Component {
  ASH_COMPONENT(LifecycleProbe)
 public:
  LifecycleProbe() = default;
  explicit LifecycleProbe(std::string probeTag, int probeOrder = 0) : tag(std::move(probeTag)), order(probeOrder) {}
  // Gives tag and order to a probe that comes from a layout. The present value is the fallback, so
  // a record without "order" keeps 0.
  void Configure(const LayoutNode& n) {
    tag = layout::String(n, "tag", tag);
    order = layout::Int(n, "order", order);
  }
  [[nodiscard]] int ExecutionOrder() const override { return order; }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    // Noted before the hook runs, so whatever the hook sets off is listed after this call.
    Note("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

  std::string tag = "?";
  int order = 0;
  std::function<void(LifecycleProbe&)> onStart;
  std::function<void(LifecycleProbe&)> onUpdate;

 private:
  void Note(const char* what) { calls.push_back(tag + "." + what); }
};

using Calls = std::vector<std::string>;

// The calls of one kind, in the order they came.
Calls Only(const std::string& call) {
  Calls out;
  for (const auto& c : calls) {
    // The dot keeps longer names out: ".Update" matches "a.Update" but not "a.LateUpdate".
    if (c.ends_with("." + call)) out.push_back(c);
  }
  return out;
}

class SceneLifecycleTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ComponentFactory::Register<LifecycleProbe>();
    calls.clear();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    // Emptied after the base tear-down, so calls noted while it runs are dropped too.
    calls.clear();
  }
  GameObject& Root() { return GetScene().Root(); }
  void Frame() { engine->VirtualFrame(); }
};

// The whole tree wakes before the first OnEnable, so a component can rely in OnEnable on the
// others of its layout having woken. Within a phase the lower order goes first: -5, 0, 10,
// whatever the place in the tree.
TEST_F(SceneLifecycleTest, BuildWakesTheWholeLayoutBeforeAnyEnableAndOrdersByExecutionOrder) {
  // Created in the order screen, late, early; execution order says early, screen, late.
  auto node = LayoutNode::parse(R"({"name": "Screen", "LifecycleProbe": {"tag": "screen"},
    "children": [{"name": "Late", "LifecycleProbe": {"tag": "late", "order": 10}},
                 {"name": "Early", "LifecycleProbe": {"tag": "early", "order": -5}}]})");
  ASSERT_NE(Layout::Build(node, Root()), nullptr);
  EXPECT_EQ(calls,
            (Calls{"early.Awake", "screen.Awake", "late.Awake", "early.OnEnable", "screen.OnEnable", "late.OnEnable"}));

  calls.clear();
  Frame();
  // A phase is finished for the three probes before the next one begins; no probe runs from Start
  // to LateUpdate in one go.
  EXPECT_EQ(calls, (Calls{"early.Start", "screen.Start", "late.Start", "early.Update", "screen.Update", "late.Update",
                          "early.LateUpdate", "screen.LateUpdate", "late.LateUpdate"}));
}

TEST_F(SceneLifecycleTest, ExecutionOrderHoldsForComponentsAddedOneByOne) {
  GameObject* a = Root().CreateChild("A");
  a->AddComponent<LifecycleProbe>("second", 1);
  a->AddComponent<LifecycleProbe>("third", 2);
  // Added last and on another object, yet it must come first: the order is kept across the scene
  // and not per object.
  Root().CreateChild("B")->AddComponent<LifecycleProbe>("first", -1);
  calls.clear();
  Frame();
  EXPECT_EQ(Only("Start"), (Calls{"first.Start", "second.Start", "third.Start"}));
  EXPECT_EQ(Only("Update"), (Calls{"first.Update", "second.Update", "third.Update"}));
}

TEST_F(SceneLifecycleTest, StartRunsOnceBeforeTheFirstUpdateEvenWhenEnabledMidFrame) {
  GameObject* late = Root().CreateChild("Late");
  // Done before the probe is added, so that adding it does not wake it.
  late->SetActive(false);
  late->AddComponent<LifecycleProbe>("late");
  auto* trigger = Root().CreateChild("Trigger")->AddComponent<LifecycleProbe>("trigger");
  trigger->onUpdate = [late](LifecycleProbe&) { late->SetActive(true); };

  Frame();
  // Woken and enabled in this frame's Update, but it does not start or update until the next.
  EXPECT_EQ(calls, (Calls{"trigger.Awake", "trigger.OnEnable", "trigger.Start", "trigger.Update", "late.Awake",
                          "late.OnEnable", "trigger.LateUpdate"}));

  trigger->onUpdate = nullptr;
  calls.clear();
  Frame();
  EXPECT_EQ(Only("Start"), (Calls{"late.Start"}));
  // Both have order 0, and `late` comes first although it woke after `trigger`, so the time of
  // waking does not settle a tie.
  EXPECT_EQ(Only("Update"), (Calls{"late.Update", "trigger.Update"}));

  // Off and on again enables the probe a second time but must not bring a second Start.
  late->SetActive(false);
  late->SetActive(true);
  calls.clear();
  Frame();
  EXPECT_TRUE(Only("Start").empty());
}

TEST_F(SceneLifecycleTest, AwakeWaitsForFirstActivationAndAncestorsDriveEnableAndDisable) {
  GameObject* panel = Root().CreateChild("Panel");
  panel->SetActive(false);
  GameObject* row = panel->CreateChild("Row");
  // The row itself is active; its inactive parent is what holds back Awake.
  row->AddComponent<LifecycleProbe>("row");
  GameObject* hidden = panel->CreateChild("Hidden");
  hidden->SetActive(false);
  hidden->AddComponent<LifecycleProbe>("hidden");
  Frame();
  EXPECT_TRUE(calls.empty());

  panel->SetActive(true);
  // "hidden" is missing because its own object is still off. Switching on an ancestor does not
  // override that.
  EXPECT_EQ(calls, (Calls{"row.Awake", "row.OnEnable"}));

  calls.clear();
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(calls, (Calls{"row.OnDisable", "row.OnEnable"}));

  // A disabled component wakes with its object but is not enabled until it is switched on.
  calls.clear();
  auto* off = panel->CreateChild("Off")->AddComponent<LifecycleProbe>("off");
  EXPECT_EQ(calls, (Calls{"off.Awake", "off.OnEnable"}));
  // The list is not cleared from here on, so the "off.OnEnable" expected below is the one from
  // adding the component. Toggling the panel adds an OnEnable for the row alone.
  off->SetEnabled(false);
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(Only("OnEnable"), (Calls{"off.OnEnable", "row.OnEnable"}));
}

TEST_F(SceneLifecycleTest, OnDestroyReachesOnlyWokenComponents) {
  GameObject* asleep = Root().CreateChild("Asleep");
  asleep->SetActive(false);
  asleep->AddComponent<LifecycleProbe>("asleep");
  GameObject* awake = Root().CreateChild("Awake");
  awake->AddComponent<LifecycleProbe>("awake");
  calls.clear();

  GetScene().Destroy(asleep);
  GetScene().Destroy(awake);
  Frame();
  // The sleeping probe had no Awake, so it gets neither OnDisable nor OnDestroy, though its object
  // is removed as well.
  EXPECT_EQ(Only("OnDisable"), (Calls{"awake.OnDisable"}));
  EXPECT_EQ(Only("OnDestroy"), (Calls{"awake.OnDestroy"}));
  EXPECT_EQ(Root().ChildCount(), 0);
}

TEST_F(SceneLifecycleTest, DestroyHidesTheObjectAtOnceAndRemovesItAtTheEndOfTheFrame) {
  GameObject* victim = Root().CreateChild("Victim");
  auto* probe = victim->AddComponent<LifecycleProbe>("victim", 5);
  // Order -5 against 5 makes the killer update first, so the victim's own Update in that frame has
  // to come after it was destroyed.
  auto* killer = Root().CreateChild("Killer")->AddComponent<LifecycleProbe>("killer", -5);
  Frame();
  killer->onUpdate = [&](LifecycleProbe&) {
    GetScene().Destroy(victim);
    // Gone from every look-up at once, so code that replaces it finds the replacement.
    EXPECT_EQ(GetScene().Find("Victim"), nullptr);
    EXPECT_EQ(Root().FindChild("Victim"), nullptr);
    // The victim was created first and has the same type, so a search that still counted it could
    // return it here.
    EXPECT_EQ(GetScene().FindObjectOfType<LifecycleProbe>(), killer);
    EXPECT_FALSE(victim->IsVisible());
    EXPECT_TRUE(GetScene().IsAlive(probe));
  };
  calls.clear();
  Frame();
  // It still gets the rest of the frame; the destruction calls come after everything else.
  EXPECT_EQ(calls, (Calls{"killer.Update", "victim.Update", "killer.LateUpdate", "victim.LateUpdate",
                          "victim.OnDisable", "victim.OnDestroy"}));
  // The killer is the one child left.
  EXPECT_EQ(Root().ChildCount(), 1);
  EXPECT_FALSE(GetScene().IsAlive(probe));
}

TEST_F(SceneLifecycleTest, DestroyingAParentWithAQueuedChildDestroysEachOnce) {
  // Destroying the parent takes the child along, although the child has an entry of its own in the
  // queue. Both queue orders are tried, since either could reach the child twice.
  for (bool childFirst : {true, false}) {
    SCOPED_TRACE(childFirst ? "child queued first" : "parent queued first");
    GameObject* parent = Root().CreateChild("Parent");
    parent->AddComponent<LifecycleProbe>("parent");
    GameObject* child = parent->CreateChild("Child");
    child->AddComponent<LifecycleProbe>("child");
    calls.clear();
    if (childFirst) GetScene().Destroy(child);
    GetScene().Destroy(parent);
    if (!childFirst) GetScene().Destroy(child);
    Frame();
    Calls destroyed = Only("OnDestroy");
    // Sorted because the test does not fix which of the two goes first, just that neither is
    // listed twice.
    std::sort(destroyed.begin(), destroyed.end());
    EXPECT_EQ(destroyed, (Calls{"child.OnDestroy", "parent.OnDestroy"}));
    EXPECT_EQ(Root().ChildCount(), 0);
  }
}

TEST_F(SceneLifecycleTest, BehaviourThatDestroysItselfInUpdateFinishesTheFrameAndGoes) {
  auto* self = Root().CreateChild("Self")->AddComponent<LifecycleProbe>("self");
  Root().CreateChild("Other")->AddComponent<LifecycleProbe>("other", 1);
  Frame();
  // The destruction must wait until the frame is over, because the probe is still inside its own
  // Update when it asks for it.
  self->onUpdate = [this](LifecycleProbe& p) { GetScene().Destroy(p.gameObject); };
  calls.clear();
  Frame();
  EXPECT_EQ(calls, (Calls{"self.Update", "other.Update", "self.LateUpdate", "other.LateUpdate", "self.OnDisable",
                          "self.OnDestroy"}));
  calls.clear();
  Frame();
  EXPECT_EQ(calls, (Calls{"other.Update", "other.LateUpdate"}));
}

TEST_F(SceneLifecycleTest, DestroyedComponentLeavesItsObjectInPlace) {
  GameObject* box = Root().CreateChild("Box");
  auto* doomed = box->AddComponent<LifecycleProbe>("doomed");
  box->AddComponent<LifecycleProbe>("kept");
  Frame();
  calls.clear();
  GetScene().Destroy(doomed);
  Frame();
  EXPECT_EQ(Only("OnDestroy"), (Calls{"doomed.OnDestroy"}));
  // Both components have the same type, so this shows that the one passed in was removed and not
  // simply the first match by type.
  ASSERT_EQ(box->Components().size(), 1u);
  EXPECT_EQ(static_cast<LifecycleProbe*>(box->Components()[0].get())->tag, "kept");
  EXPECT_EQ(GetScene().Find("Box"), box);
}

TEST_F(SceneLifecycleTest, PauseAndQuitReachOnlyActiveEnabledBehaviours) {
  Root().CreateChild("On")->AddComponent<LifecycleProbe>("on");
  Root().CreateChild("Off")->AddComponent<LifecycleProbe>("off")->SetEnabled(false);
  GameObject* hidden = Root().CreateChild("Hidden");
  hidden->AddComponent<LifecycleProbe>("hidden");
  hidden->SetActive(false);
  Frame();
  calls.clear();

  engine->Pause(true);
  engine->Pause(false);
  engine->Quit();
  // The second Quit must send nothing. The exact list also shows that quitting brings no OnDisable
  // or OnDestroy by itself.
  engine->Quit();
  EXPECT_EQ(calls, (Calls{"on.Pause", "on.Resume", "on.Quit"}));
  EXPECT_TRUE(engine->IsPaused() == false && engine->HasQuit());
}

}  // namespace
}  // namespace ash
