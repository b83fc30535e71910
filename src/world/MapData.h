#pragma once

#include <vector>

#include "world/Location.h"

namespace ash {

// The save record of the map: every location's state, in map order.
struct MapData {
  std::vector<LocationData> locations;
};

}  // namespace ash
