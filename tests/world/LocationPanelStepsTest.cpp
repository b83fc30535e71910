/*
 * Checks the trip length from LocationUIManager::CalculateStepsToLocation on plain Location
 * objects, with no scene or engine. The table varies id distance, discovery, safety and
 * exploration one at a time, then combines them; a second test passes no origin at all.
 */
#include <gtest/gtest.h>

#include "world/Location.h"
#include "world/LocationUIManager.h"

namespace ash {
namespace {

// The trip length, with base cost 200 and the default 0.7% saved per exploration level.
TEST(LocationPanelSteps, TripLengthsForEveryEdgeOfTheFormula) {
  struct Case {
    const char* what;
    int from, to;
    SafetyLevel level;
    int explorationLevel;
    bool discovered;
    int steps;
  };
  // The last row starts from 200, halves it for the discovered route, takes 1.2 for Dangerous and
  // 0.965 for five levels at 0.7%: 115.8, rounded up to 116. At level 200 the saving would be
  // 140%, so a floor of 40 is expected, not a negative length.
  const Case cases[] = {
      {"next id, undiscovered", 1, 2, SafetyLevel::Neutral, 0, false, 200},
      {"next id, discovered", 1, 2, SafetyLevel::Neutral, 0, true, 100},
      {"one id skipped", 1, 3, SafetyLevel::Neutral, 0, false, 220},
      {"two ids skipped", 1, 4, SafetyLevel::Neutral, 0, false, 240},
      {"backwards, however far", 5, 1, SafetyLevel::Neutral, 0, false, 200},
      {"the same id", 3, 3, SafetyLevel::Neutral, 0, false, 200},
      {"safe target", 1, 2, SafetyLevel::Safe, 0, false, 160},
      // 1.2f x 200 rounds to just above 240 in single precision, so the ceiling is one more.
      {"dangerous target", 1, 2, SafetyLevel::Dangerous, 0, false, 241},
      {"aggressive target", 1, 2, SafetyLevel::Aggressive, 0, false, 300},
      {"explored to level 10", 1, 2, SafetyLevel::Neutral, 10, false, 186},
      {"explored to level 200: the floor", 1, 2, SafetyLevel::Neutral, 200, false, 40},
      {"everything at once, rounded up", 2, 3, SafetyLevel::Dangerous, 5, true, 116},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Location origin;
    origin.id = c.from;
    Location target;
    target.id = c.to;
    target.baseStepsCost = 200;
    target.safetyLevel = c.level;
    target.explorationLevel = c.explorationLevel;
    target.routeDiscovered = c.discovered;
    EXPECT_EQ(LocationUIManager::CalculateStepsToLocation(origin, target), c.steps);
  }
}

// With a null origin there is no id distance to charge for, so even id 9 costs the bare 200.
TEST(LocationPanelSteps, APlayerPlacedNowherePaysTheBaseAlone) {
  Location target;
  target.id = 9;
  target.baseStepsCost = 200;
  EXPECT_EQ(LocationUIManager::CalculateStepsToLocation(nullptr, target), 200);
}

}  // namespace
}  // namespace ash
