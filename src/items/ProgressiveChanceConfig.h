#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ash {

// A table of step chances that grow with an effective rarity: the loot affix roll and the
// upgrade-kit roll each read one from data. The default table has six steps that never succeed.
struct ProgressiveChanceConfig {
  int maxSteps = 6;
  std::vector<float> thresholds = std::vector<float>(6, 0.0f);   // rarity from which a step's chance grows
  std::vector<float> baseChances = std::vector<float>(6, 0.0f);  // chance at or below the threshold
  std::vector<float> gainPer5 = std::vector<float>(6, 0.0f);     // added per full 5 points above it

  // base below the threshold, else base + floor((rarity - threshold) / 5) * gain; not capped.
  // 0 for a step outside 0..maxSteps-1, or one the arrays do not reach.
  [[nodiscard]] float GetChanceForStep(int step, float effectiveRarity) const;

  // Reads "maxSteps", "thresholds", "baseChances" and "gainPer5". A field of the wrong type, a
  // negative maxSteps or an array shorter than maxSteps gives none and the reason in `error`.
  static std::optional<ProgressiveChanceConfig> FromJson(const nlohmann::json& node, std::string& error);

  // The table of a data asset ("Configs/AffixChanceConfig"), read on first use under the current
  // data root and kept for the run. A missing or bad asset is logged and gives the default table,
  // so loot still comes out, only without affixes.
  static const ProgressiveChanceConfig& Load(std::string_view path);
};

}  // namespace ash
