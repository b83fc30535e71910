#pragma once

#include <vector>

#include "combat/MutantDefinition.h"

namespace ash {

// Growth by level bands: every level from 1 to the target that lies in a cluster adds that
// cluster's increments once (overlapping clusters both add; levels in no cluster add nothing).
class ClusteredScalingModel final : public MutantScalingModel {
 public:
  struct Cluster {
    int startLevel = 1;
    int endLevel = 5;
    float hpIncreasePerLevel = 0.0f;
    float dmgIncreasePerLevel = 0.0f;
    float armorIncreasePerLevel = 0.0f;
  };

  std::vector<Cluster> clusters;

  // Target level max(1, level + levelOffset), from the definition's base stats.
  [[nodiscard]] ScaledStats Evaluate(const MutantDefinition& def, int level) const override;
};

}  // namespace ash
