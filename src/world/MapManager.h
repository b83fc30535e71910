#pragma once

#include "platform/scene/Component.h"

namespace ash {

// The zone map: the route's locations with their factions and safety ratings.
class MapManager : public Component {
  ASH_COMPONENT(MapManager)
};

}  // namespace ash
