#pragma once

#include "items/ProgressiveChanceConfig.h"

namespace ash {

class ProgressiveChanceUtility {
 public:
  // One float draw in 0..1 per step, in step order; a step succeeds when its chance is above the
  // draw (a chance of 1 or more always does). Counts the successes; with `stopOnFail` the first
  // failure ends the roll (and its draws).
  static int RollSteps(const ProgressiveChanceConfig& config, float effectiveValue, bool stopOnFail);
};

}  // namespace ash
