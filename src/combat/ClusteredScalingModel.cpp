#include "combat/ClusteredScalingModel.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ash {

ScaledStats ClusteredScalingModel::Evaluate(const MutantDefinition& def, int level) const {
  // Summed wide: an extreme offset from data must not wrap round to a low level.
  const std::int64_t sum = static_cast<std::int64_t>(level) + levelOffset;
  const int target = static_cast<int>(std::clamp<std::int64_t>(sum, 1, std::numeric_limits<int>::max()));
  ScaledStats s{def.stats.maxHealth, def.stats.damage, def.stats.armor};
  for (const Cluster& c : clusters) {
    const int from = std::max(1, c.startLevel);
    const int to = std::min(c.endLevel, target);
    if (to < from) continue;
    const auto n = static_cast<float>(static_cast<std::int64_t>(to) - from + 1);
    s.hp += c.hpIncreasePerLevel * n;
    s.dmg += c.dmgIncreasePerLevel * n;
    s.armor += c.armorIncreasePerLevel * n;
  }
  return s;
}

}  // namespace ash
