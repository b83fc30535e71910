#include "items/ProgressiveChanceUtility.h"

#include "platform/Random.h"

namespace ash {

int ProgressiveChanceUtility::RollSteps(const ProgressiveChanceConfig& config, float effectiveValue, bool stopOnFail) {
  int successes = 0;
  for (int step = 0; step < config.maxSteps; ++step) {
    const float chance = config.GetChanceForStep(step, effectiveValue);
    const float draw = Random::Value();
    // The draw includes 1, where "chance > draw" would fail a certain step.
    if (chance >= 1.0f || chance > draw) {
      ++successes;
    } else if (stopOnFail) {
      break;
    }
  }
  return successes;
}

}  // namespace ash
