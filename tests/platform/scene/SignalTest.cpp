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

TEST(SignalTest, ConnectionEndsItsSubscriptionWhenItGoes) {
  Signal<> signal;
  int calls = 0;
  {
    Connection scoped = signal.Connect([&] { ++calls; });
    signal.Raise();
    EXPECT_TRUE(scoped.Connected());
  }
  signal.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(signal.HasSubscribers());

  // Reassigning ends the old subscription and keeps the new one.
  Connection held = signal.Connect([&] { calls += 10; });
  held = signal.Connect([&] { calls += 100; });
  signal.Raise();
  EXPECT_EQ(calls, 101);

  // A copy is empty, so a component copied from a template does not share the original's.
  Connection copy(held);
  EXPECT_FALSE(copy.Connected());
  copy.Disconnect();
  signal.Raise();
  EXPECT_EQ(calls, 201);

  // A move hands the subscription over; the moved-from connection no longer ends it.
  Connection moved(std::move(held));
  held.Disconnect();
  signal.Raise();
  EXPECT_EQ(calls, 301);
  moved.Disconnect();
  signal.Raise();
  EXPECT_EQ(calls, 301);
}

TEST(SignalTest, ConnectionOutlivingItsSignalIsHarmless) {
  Connection survivor;
  int calls = 0;
  {
    Signal<int> signal;
    survivor = signal.Connect([&](int v) { calls += v; });
    // The subscription follows a moved signal.
    Signal<int> moved(std::move(signal));
    moved.Raise(2);
  }
  survivor.Disconnect();  // the signal is gone: nothing to do, nothing to crash on
  EXPECT_FALSE(survivor.Connected());
  EXPECT_EQ(calls, 2);
}

TEST(SignalTest, ConnectionMayEndItselfWhileRaised) {
  Signal<> signal;
  int calls = 0;
  Connection self;
  self = signal.Connect([&] {
    ++calls;
    self.Disconnect();
  });
  signal.Raise();
  signal.Raise();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace ash
