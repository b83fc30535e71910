#include <gtest/gtest.h>

#include "platform/Invariant.h"
#include "platform/io/Log.h"

namespace ash::test {
namespace {

// A release build logs a broken invariant once for each place and goes on with the value false.
TEST(InvariantTest, WithoutStoppingEachPlaceIsLoggedOnceAndTheCallerGoesOn) {
  LogCapture log;
  for (int i = 0; i < 3; ++i)
    invariant::Broken("p != nullptr", "a run starts only with a player", "src/labx/L.cpp", 7, false);
  invariant::Broken("p != nullptr", "a run starts only with a player", "src/labx/L.cpp", 9, false);
  EXPECT_EQ(log.Texts(),
            (std::vector<std::string>{"[Invariant] L.cpp:7: a run starts only with a player (p != nullptr)",
                                      "[Invariant] L.cpp:9: a run starts only with a player (p != nullptr)"}));
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(InvariantTest, AKeptInvariantIsTrueAndSaysNothing) {
  LogCapture log;
  const int answer = 42;
  const int* p = &answer;
  EXPECT_TRUE(ASH_INVARIANT(p != nullptr, "never null"));
  EXPECT_TRUE(log.Lines().empty());
}

#ifndef NDEBUG
// Debug and sanitizer builds stop at the broken invariant, with its message and place.
TEST(InvariantDeathTest, ADebugBuildStopsWithTheMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int* p = nullptr;
  EXPECT_DEATH((void)ASH_INVARIANT(p != nullptr, "the card template carries its behaviour"),
               R"(\[Invariant\] InvariantTest\.cpp:[0-9]+: the card template carries its behaviour \(p != nullptr\))");
}
#endif

}  // namespace
}  // namespace ash::test
