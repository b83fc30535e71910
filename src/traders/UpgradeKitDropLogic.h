#pragma once

#include <string_view>

#include "items/ItemTypes.h"
#include "items/ProgressiveChanceConfig.h"

namespace ash {

// The rarity of an upgrade kit found while exploring: the successes of the step table
// "Configs/UpgradeKitRarityConfig", at least one (so never a Common kit).
class UpgradeKitDropLogic {
 public:
  static constexpr std::string_view kConfigPath = "Configs/UpgradeKitRarityConfig";

  // Reads the table on first use and keeps it for the run.
  static ItemRarity RollKitRarity(float effectiveRarity);
  // The same roll on a given table: one float draw per step, failed steps do not stop the count.
  static ItemRarity RollKitRarity(const ProgressiveChanceConfig& config, float effectiveRarity);
};

}  // namespace ash
