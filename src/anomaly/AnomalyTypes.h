#pragma once

#include <algorithm>
#include <cstdlib>

namespace ash {

enum class AnomalyType : int { Radiation = 0, Magnetic = 1 };

// What an anomaly cell does to the player; its type is drawn when it is placed.
struct Anomaly {
  AnomalyType type = AnomalyType::Radiation;
};

// What a cell of the field holds; a cell holds each at most once.
enum class CellProperty : int { Anomaly = 0, Artifact = 1, Player = 2, Bolt = 3 };

// A cell's coordinates on the field, x across and y down.
struct GridPosition {
  int x = 0;
  int y = 0;
  friend bool operator==(GridPosition, GridPosition) = default;
};

// Every distance on the field is of this kind: a diagonal step counts as one.
[[nodiscard]] inline int GetChebyshevDistance(GridPosition a, GridPosition b) {
  return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

}  // namespace ash
