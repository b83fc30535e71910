#include "traders/UpgradeKitDropLogic.h"

#include <algorithm>

#include "items/ProgressiveChanceUtility.h"

namespace ash {

ItemRarity UpgradeKitDropLogic::RollKitRarity(float effectiveRarity) {
  return RollKitRarity(ProgressiveChanceConfig::Load(kConfigPath), effectiveRarity);
}

ItemRarity UpgradeKitDropLogic::RollKitRarity(const ProgressiveChanceConfig& config, float effectiveRarity) {
  const int successes = ProgressiveChanceUtility::RollSteps(config, effectiveRarity, false);
  // A table with more than six steps could count past Unique; no kit may carry a rarity that
  // does not exist.
  const int highest = std::clamp(config.maxSteps, 1, static_cast<int>(ItemRarity::Unique));
  return static_cast<ItemRarity>(std::clamp(successes, 1, highest));
}

}  // namespace ash
