#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Signal.h"

namespace ash {
namespace {

TEST(SignalTest, ChangesDuringARaiseApplyFromTheNextRaise) {
  Signal<int> signal;
  std::vector<std::string> heard;
  Signal<int>::Token late = 0;
  Signal<int>::Token second = 0;
  const Signal<int>::Token first = signal.Subscribe([&](int v) {
    heard.push_back("first " + std::to_string(v));
    if (v == 1) {
      late = signal.Subscribe([&](int w) { heard.push_back("late " + std::to_string(w)); });
      EXPECT_TRUE(signal.Unsubscribe(second));
    }
  });
  second = signal.Subscribe([&](int v) { heard.push_back("second " + std::to_string(v)); });

  signal.Raise(1);
  // The raise runs on the list it started with: the removed one still hears it, the new one not.
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1"}));

  heard.clear();
  signal.Raise(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 2", "late 2"}));
  EXPECT_EQ(signal.Count(), 2);
  EXPECT_TRUE(signal.Unsubscribe(first));
  EXPECT_TRUE(signal.Unsubscribe(late));
  EXPECT_FALSE(signal.Unsubscribe(late));
  EXPECT_FALSE(signal.HasSubscribers());
}

TEST(SignalTest, SubscriberMayRemoveItselfAndClearTheSignalWhileRaised) {
  Signal<> signal;
  int selfCalls = 0, clearCalls = 0;
  Signal<>::Token self = 0;
  self = signal.Subscribe([&] {
    ++selfCalls;
    signal.Unsubscribe(self);
  });
  signal.Subscribe([&] {
    ++clearCalls;
    signal.Clear();
  });
  signal.Raise();
  signal.Raise();
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(clearCalls, 1);
}

TEST(SignalTest, CopyIsEmptyAndLeavesTheOriginalBound) {
  Signal<> original;
  int calls = 0;
  original.Subscribe([&] { ++calls; });

  Signal<> copy(original);
  EXPECT_FALSE(copy.HasSubscribers());
  Signal<> assigned;
  assigned.Subscribe([&] { calls += 100; });
  assigned = original;
  EXPECT_FALSE(assigned.HasSubscribers());
  copy.Raise();
  assigned.Raise();
  EXPECT_EQ(calls, 0);

  original.Raise();
  EXPECT_EQ(calls, 1);

  // A move carries the bindings along.
  Signal<> moved(std::move(original));
  moved.Raise();
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace ash
