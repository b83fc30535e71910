#pragma once

#include <string_view>

namespace ash {

// What the exploration manager is doing. Exploring is never entered by the game; it exists so
// that stored records keep their numbers.
enum class ExplorationMode { Idle = 0, Exploring = 1, Traveling = 2 };

inline std::string_view ExplorationModeName(ExplorationMode mode) {
  switch (mode) {
    case ExplorationMode::Idle:
      return "Idle";
    case ExplorationMode::Exploring:
      return "Exploring";
    case ExplorationMode::Traveling:
      return "Traveling";
  }
  return "Idle";
}

// The exploration snapshot: where the player explores and the trip under way, by location id.
// Fields a stored record lacks read as 0.
struct ExplorationManagerState {
  int currentLocationId = 0;
  int targetLocationId = 0;  // -1: no trip
  int stepsToTarget = 0;
  int stepsTotalToTarget = 0;
  ExplorationMode mode = ExplorationMode::Idle;
  int safeStepCounter = 0;

  friend bool operator==(const ExplorationManagerState&, const ExplorationManagerState&) = default;
};

}  // namespace ash
