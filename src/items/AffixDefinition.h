#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "items/ItemTypes.h"

namespace ash {

// One value range of an affix, gated by item level.
struct AffixTier {
  int minItemLevel = 0;
  int maxItemLevel = 0;  // 0: no upper bound
  float minValue = 0.0f;
  float maxValue = 0.0f;
  std::string tierName;  // kept on rolled affixes and saved with them

  [[nodiscard]] bool Covers(int itemLvl) const {
    return minItemLevel <= itemLvl && (maxItemLevel == 0 || itemLvl <= maxItemLevel);
  }
};

// The value an item keeps for one affix.
struct RolledAffix {
  float value = 0.0f;
  std::string tierName;

  RolledAffix() = default;
  RolledAffix(float rolledValue, std::string rolledTierName)
      : value(rolledValue), tierName(std::move(rolledTierName)) {}
  friend bool operator==(const RolledAffix&, const RolledAffix&) = default;
};

// One authored kind of affix. Which stat it changes, and whether it adds or multiplies, comes
// from the stat table (ItemUtils), keyed by affixKey.
class AffixDefinition {
 public:
  std::string affixKey;
  std::string displayName;   // localisation key of the row label; empty: the stat's label
  std::string statAffected;  // a stat label; lends the affix's icon to that stat's row
  std::string suffix;        // text after the value, as written ("%"); empty: the stat's suffix
  std::string suffixKey;     // a localisation key for the text after the value; wins over `suffix`
  std::string icon;          // sprite name
  std::vector<ItemType> applicableItemTypes;
  std::vector<AffixTier> tiers;  // weakest first: the tier roll favours the earliest eligible tier

  [[nodiscard]] bool IsApplicableTo(ItemType itemType) const;
  // The tiers that cover the level, in authored order; none gives null without drawing, one is
  // returned without drawing, otherwise a skewed draw picks one (mostly the first).
  [[nodiscard]] const AffixTier* GetRandomTier(int itemLvl) const;
  // The tier of that name, or null (the workshop finds a rolled affix's range this way).
  [[nodiscard]] const AffixTier* FindTier(std::string_view tierName) const;
  // The text after the value: the localised suffixKey when set, else `suffix` as written; empty
  // when the affix has neither (the caller then uses the stat's).
  [[nodiscard]] std::string SuffixText() const;

  // Reads one authored record: "affixKey", "displayName", "statAffected", "suffix",
  // "suffixKey", "icon", "applicableItemTypes" (type names) and "tiers". A record without an
  // affixKey, with a field of the wrong type or with an unknown type name gives none and the
  // reason in `error`.
  static std::optional<AffixDefinition> FromJson(const nlohmann::json& node, std::string& error,
                                                 std::string* unknownFields = nullptr);
};

}  // namespace ash
