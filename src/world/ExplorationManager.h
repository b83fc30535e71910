#pragma once

#include "platform/scene/Component.h"

namespace ash {

// The exploration loop of the current location.
class ExplorationManager : public Component {
  ASH_COMPONENT(ExplorationManager)
 public:
  // Writes the exploration snapshot; called with the save when the app is left.
  void SaveExplorationLight() {}
};

}  // namespace ash
