/*
 * Checks when routines resume, in what order, and what ends them, by comparing the frame numbers
 * they write with exact lists. A routine gets pointers to the engine clock and to a vector in the
 * test body; the test then runs virtual frames and compares. StartRoutine runs the body up to its
 * first wait, so a routine started before the first frame marks 0 and one started from Start or
 * Update in that frame marks 1. A vector must outlive the last step that writes to it, so tests
 * that loop over cases end their routines before the next case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

namespace ash {
namespace {

using Marks = std::vector<std::int64_t>;

// A behaviour that lets a test start routines from inside a frame.
class Runner : public Component {
  ASH_COMPONENT(Runner)
 public:
  std::function<void(Runner&)> onStart;
  std::function<void(Runner&)> onUpdate;
  void Start() override {
    // Calling an empty std::function throws, so a Runner without hooks has to skip the call.
    if (onStart) onStart(*this);
  }
  void Update() override {
    if (onUpdate) onUpdate(*this);
  }
};

// The frame (clock.frameCount) at every point a routine reaches is written into `marks`.
Routine Mark(const Clock* clock, Marks* marks, std::function<detail::WaitAwaiter()> wait, int steps) {
  // Written before the first wait, so it holds the frame the routine was started in: one-frame
  // waits with `steps` 2, begun in frame 0, give 0, 1, 2. `wait` is taken by value so that it
  // lives in the coroutine frame; a reference to the caller's function would dangle at the first
  // resume.
  marks->push_back(clock->frameCount);
  for (int i = 0; i < steps; ++i) {
    co_await wait();
    marks->push_back(clock->frameCount);
  }
}

Routine FramesChild(const Clock* clock, Marks* marks, int frames) {
  marks->push_back(clock->frameCount);
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  marks->push_back(clock->frameCount);
}

// The child writes to a list of its own, so a test can see both sides of the hand-over within one
// frame.
Routine AwaitChild(const Clock* clock, Marks* parentMarks, Marks* childMarks) {
  parentMarks->push_back(clock->frameCount);
  co_await FramesChild(clock, childMarks, 2);
  parentMarks->push_back(clock->frameCount);
  co_await NextFrame();
  parentMarks->push_back(clock->frameCount);
}

class RoutineTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    runner = GetScene().Root().CreateChild("Runner")->AddComponent<Runner>();
  }
  void Frame() { engine->VirtualFrame(); }
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  const Clock* clock() const { return &engine->clock; }
  // The routine keeps the address of `marks`, so the vector has to live until the routine has
  // ended or been stopped.
  RoutineId StartMarking(Marks& marks, std::function<detail::WaitAwaiter()> wait, int steps) {
    return runner->StartRoutine(Mark(clock(), &marks, std::move(wait), steps));
  }

  Runner* runner = nullptr;
};

struct TimedCase {
  const char* name;
  float timeScale;
  bool real;
  std::int64_t expectedFrame;  // -1: never within the run
};

TEST_F(RoutineTest, TimedWaitsFollowScaledOrRealTime) {
  // At 60 frames a second half a second is 30 frames. At time scale 0.5 a frame adds half as much
  // game time, which makes it 60; real time ignores the scale and stays at 30.
  const TimedCase cases[] = {
      {"game time at normal speed", 1.0f, false, 30}, {"game time at half speed", 0.5f, false, 60},
      {"game time frozen", 0.0f, false, -1},          {"real time at half speed", 0.5f, true, 30},
      {"real time while frozen", 0.0f, true, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine->clock.targetFrameRate = 60;
    engine->clock.timeScale = c.timeScale;
    const std::int64_t begin = engine->clock.frameCount;
    Marks marks;
    const bool real = c.real;
    StartMarking(
        marks, [real] { return real ? WaitRealSeconds(0.5f) : WaitSeconds(0.5f); }, 1);
    // The longest expected wait is 60 frames, so a frozen wait that did end would show up as a
    // second mark.
    RunFrames(200);
    if (c.expectedFrame < 0) {
      EXPECT_EQ(marks, (Marks{begin}));
    } else {
      EXPECT_EQ(marks, (Marks{begin, begin + c.expectedFrame}));
    }
    // The frozen routine is still waiting here. Left alone, it would go on once the next case lets
    // time run, and write into a `marks` that no longer exists.
    runner->StopAllRoutines();
  }
}

// A float cannot hold 1/120 exactly, so summed frame times may land just beside one second. The
// exact lists allow neither a frame too few nor one too many.
TEST_F(RoutineTest, OneSecondAt120FramesPerSecondEndsOnTheExpectedFrame) {
  engine->clock.targetFrameRate = 120;
  Marks beforeFirstFrame, fromStart;
  StartMarking(
      beforeFirstFrame, [] { return WaitSeconds(1.0f); }, 1);
  runner->onStart = [&](Runner& r) {
    r.StartRoutine(Mark(
        clock(), &fromStart, [] { return WaitSeconds(1.0f); }, 1));
  };
  RunFrames(130);
  EXPECT_EQ(beforeFirstFrame, (Marks{0, 120}));
  EXPECT_EQ(fromStart, (Marks{1, 121}));
}

TEST_F(RoutineTest, ZeroLengthWaitsResumeInTheNextFrameWhereverTheyStarted) {
  struct Case {
    const char* name;
    std::function<detail::WaitAwaiter()> wait;
  };
  const Case cases[] = {
      {"NextFrame", [] { return NextFrame(); }},
      {"WaitSeconds(0)", [] { return WaitSeconds(0.0f); }},
      {"WaitUntil(true)", [] { return WaitUntil([] { return true; }); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Marks betweenFrames, inUpdate;
    const std::int64_t now = engine->clock.frameCount;
    StartMarking(betweenFrames, c.wait, 2);
    // Begun in the Update of frame now + 1, the routine must not resume later in that same frame:
    // its second mark is now + 2.
    runner->onUpdate = [&](Runner& r) {
      r.StartRoutine(Mark(clock(), &inUpdate, c.wait, 2));
      // Without this a new routine would start in each later frame and add its marks to
      // `inUpdate`.
      r.onUpdate = nullptr;
    };
    RunFrames(4);
    EXPECT_EQ(betweenFrames, (Marks{now, now + 1, now + 2}));
    EXPECT_EQ(inUpdate, (Marks{now + 1, now + 2, now + 3}));
  }
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstFrameThatFindsTheConditionTrue) {
  bool ready = false;
  Marks marks;
  // The condition refers to the test's own `ready`, so a change made between two frames is seen at
  // the next check.
  StartMarking(
      marks, [&ready] { return WaitUntil([&ready] { return ready; }); }, 1);
  RunFrames(5);
  EXPECT_EQ(marks, (Marks{0}));
  ready = true;
  Frame();
  EXPECT_EQ(marks, (Marks{0, 6}));
}

TEST_F(RoutineTest, AwaitedChildRunsAtOnceAndItsParentGoesOnInTheFrameTheChildEnds) {
  Marks parent, child;
  RoutineId id = runner->StartRoutine(AwaitChild(clock(), &parent, &child));
  EXPECT_EQ(parent, (Marks{0}));
  EXPECT_EQ(child, (Marks{0}));
  RunFrames(5);
  EXPECT_EQ(child, (Marks{0, 2}));
  // The child ends in frame 2 and the parent marks 2 as well, so coming back from a child costs no
  // extra frame; the parent's own wait then gives 3.
  EXPECT_EQ(parent, (Marks{0, 2, 3}));
  EXPECT_FALSE(runner->IsRoutineRunning(id));
  EXPECT_EQ(GetScene().RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, StopRoutineAndStopAllRoutinesEndOnlyWhatTheyName) {
  auto* other = GetScene().Root().CreateChild("Other")->AddComponent<Runner>();
  Marks first, second, others;
  RoutineId a = StartMarking(
      first, [] { return NextFrame(); }, 100);
  RoutineId b = StartMarking(
      second, [] { return NextFrame(); }, 100);
  other->StartRoutine(Mark(
      clock(), &others, [] { return NextFrame(); }, 100));
  Frame();
  runner->StopRoutine(a);
  EXPECT_FALSE(runner->IsRoutineRunning(a));
  EXPECT_TRUE(runner->IsRoutineRunning(b));
  Frame();
  runner->StopAllRoutines();
  EXPECT_FALSE(runner->IsRoutineRunning(b));
  Frame();
  EXPECT_EQ(first, (Marks{0, 1}));
  EXPECT_EQ(second, (Marks{0, 1, 2}));
  EXPECT_EQ(others, (Marks{0, 1, 2, 3}));
  EXPECT_EQ(GetScene().RunningRoutineCount(), 1);
}

// `self` is a pointer because the id is assigned after StartRoutine returns, while the body up to
// the first wait runs before that. The opening NextFrame puts the read of `*self` after the
// assignment.
Routine StopsItself(Component* owner, const RoutineId* self, const Clock* clock, Marks* marks) {
  co_await NextFrame();
  marks->push_back(clock->frameCount);
  owner->StopRoutine(*self);
  marks->push_back(-1);  // the rest of this step still runs
  co_await NextFrame();
  marks->push_back(clock->frameCount);
}

TEST_F(RoutineTest, RoutineThatStopsItselfNeverResumesAgain) {
  Marks marks;
  RoutineId id;
  id = runner->StartRoutine(StopsItself(runner, &id, clock(), &marks));
  RunFrames(4);
  EXPECT_EQ(marks, (Marks{1, -1}));
  EXPECT_FALSE(runner->IsRoutineRunning(id));
  EXPECT_EQ(GetScene().RunningRoutineCount(), 0);
}

Routine StartsAnother(Component* owner, const Clock* clock, Marks* outer, Marks* inner, RoutineId* innerId) {
  co_await NextFrame();
  outer->push_back(clock->frameCount);
  *innerId = owner->StartRoutine(Mark(
      clock, inner, [] { return NextFrame(); }, 2));
  co_await NextFrame();
  outer->push_back(clock->frameCount);
}

TEST_F(RoutineTest, RoutineStartedFromARoutineRunsOnItsOwn) {
  Marks outer, inner;
  RoutineId innerId;
  runner->StartRoutine(StartsAnother(runner, clock(), &outer, &inner, &innerId));
  RunFrames(5);
  // The inner routine marks 1 inside the outer one's step and marks 3 after the outer one has
  // ended in frame 2, so it does not depend on its starter.
  EXPECT_EQ(outer, (Marks{1, 2}));
  EXPECT_EQ(inner, (Marks{1, 2, 3}));
  EXPECT_TRUE(innerId.Valid());
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnerAndDoNotComeBack) {
  struct Case {
    const char* name;
    std::function<void(Scene&, GameObject*)> end;
    size_t stepsLeft;  // a destroyed owner lives to the end of the frame, and so do its routines
  };
  const Case cases[] = {
      {"object deactivated", [](Scene&, GameObject* o) { o->SetActive(false); }, 0},
      {"parent deactivated", [](Scene&, GameObject* o) { o->Parent()->SetActive(false); }, 0},
      {"object destroyed", [](Scene& s, GameObject* o) { s.Destroy(o); }, 1},
      {"component destroyed", [](Scene& s, GameObject* o) { s.Destroy(o->GetComponent<Runner>()); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* holder = GetScene().Root().CreateChild("Holder");
    GameObject* object = holder->CreateChild("Owner");
    auto* owner = object->AddComponent<Runner>();
    Marks marks;
    RoutineId id = owner->StartRoutine(Mark(
        clock(), &marks, [] { return NextFrame(); }, 100));
    Frame();
    // This is 2: one mark from the start and one from the frame. Deactivation allows no further
    // step, while destruction waits for the end of the next frame and so lets the count reach 3.
    const auto before = marks.size();
    c.end(GetScene(), object);
    Frame();
    // Switching the objects back on must not revive the routine. A destroyed Owner is no longer
    // found, hence the null check below.
    holder->SetActive(true);
    if (GameObject* again = holder->FindChild("Owner")) again->SetActive(true);
    RunFrames(2);
    EXPECT_EQ(marks.size(), before + c.stepsLeft);
    EXPECT_FALSE(GetScene().IsRoutineRunning(id));
    GetScene().DestroyImmediate(holder);
    EXPECT_EQ(GetScene().RunningRoutineCount(), 0);
  }
}

TEST_F(RoutineTest, RoutineOnAnInactiveObjectIsRefusedWithAWarning) {
  GameObject* sleeper = GetScene().Root().CreateChild("Sleeper");
  sleeper->SetActive(false);
  auto* owner = sleeper->AddComponent<Runner>();
  Marks marks;
  RoutineId id = owner->StartRoutine(Mark(
      clock(), &marks, [] { return NextFrame(); }, 1));
  EXPECT_FALSE(id.Valid());
  // Creating the coroutine runs none of its body, so a refused routine leaves not even its first
  // mark.
  EXPECT_TRUE(marks.empty());
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "[Routine] Не можна запустити: об'єкт неактивний (Sleeper)"));
  EXPECT_EQ(GetScene().RunningRoutineCount(), 0);
}

// `tag` is taken by value because the temporary string made from the literal at the call is gone
// before the routine resumes.
Routine Tagged(std::vector<std::string>* order, std::string tag) {
  for (int i = 0; i < 2; ++i) {
    order->push_back(tag);
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, RoutinesStartedInOneFrameStepInStartOrder) {
  std::vector<std::string> order;
  runner->StartRoutine(Tagged(&order, "a"));
  runner->StartRoutine(Tagged(&order, "b"));
  RunFrames(2);
  // The first pair comes from the two starts, the second from frame 1; in frame 2 both loops just
  // end.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a", "b"}));
}

}  // namespace
}  // namespace ash
