/*
 * Parses authored affix records and answers questions about one of them: which item types it fits,
 * which tier a roll lands on and which text follows the value. FromJson gathers the first problem
 * it meets in a RecordReader and leaves the verdict to Finish. Tier order matters after that,
 * because GetRandomTier turns a skewed chance into a position among the eligible tiers.
 */
#include "items/AffixDefinition.h"

#include <algorithm>
#include <cmath>

#include "core/Localization.h"
#include "items/ItemUtils.h"
#include "platform/io/RecordReader.h"

namespace ash {

bool AffixDefinition::IsApplicableTo(ItemType itemType) const {
  return std::find(applicableItemTypes.begin(), applicableItemTypes.end(), itemType) != applicableItemTypes.end();
}

const AffixTier* AffixDefinition::GetRandomTier(int itemLvl) const {
  const int count = static_cast<int>(
      std::count_if(tiers.begin(), tiers.end(), [&](const AffixTier& t) { return t.Covers(itemLvl); }));
  if (count == 0) return nullptr;
  int pick = 0;
  if (count > 1) {
    const float t = std::clamp(ItemUtils::GetSegmentedChanceValue(), 0.0f, 1.0f);
    // Scales the chance to a position among the eligible tiers. With three of them, t = 0.2 gives
    // 0.4 and picks 0, while t = 0.8 gives 1.6 and picks 2.
    pick = std::clamp(static_cast<int>(std::nearbyint(t * static_cast<float>(count - 1))), 0, count - 1);
  }
  for (const auto& tier : tiers) {
    // The level test comes first, so pick counts down on eligible tiers alone and a tier outside
    // the level uses up no step.
    if (tier.Covers(itemLvl) && pick-- == 0) return &tier;
  }
  return nullptr;
}

const AffixTier* AffixDefinition::FindTier(std::string_view tierName) const {
  for (const auto& tier : tiers) {
    if (tier.tierName == tierName) return &tier;
  }
  return nullptr;
}

std::string AffixDefinition::SuffixText() const {
  return suffixKey.empty() ? suffix : Localization::GetLocalisedValue(suffixKey);
}

std::optional<AffixDefinition> AffixDefinition::FromJson(const nlohmann::json& node, std::string& error,
                                                         std::string* unknownFields) {
  RecordReader r(node);
  AffixDefinition d;
  r.String("affixKey", d.affixKey);
  r.String("displayName", d.displayName);
  r.String("statAffected", d.statAffected);
  r.String("suffix", d.suffix);
  r.String("suffixKey", d.suffixKey);
  r.String("icon", d.icon);
  if (const auto* types = r.Find("applicableItemTypes")) {
    if (!types->is_array()) {
      r.Fail("field 'applicableItemTypes' must be a list of type names");
    } else {
      for (const auto& type : *types) {
        const auto parsed = type.is_string() ? ParseItemType(type.get_ref<const std::string&>()) : std::nullopt;
        if (!parsed) {
          r.Fail("applicableItemTypes holds " + type.dump() + ", which is no item type");
          break;
        }
        d.applicableItemTypes.push_back(*parsed);
      }
    }
  }
  std::string tierUnknown;
  if (const auto* tiers = r.Find("tiers")) {
    if (!tiers->is_array()) {
      r.Fail("field 'tiers' must be a list");
    } else {
      for (std::size_t i = 0; i < tiers->size() && r.Ok(); ++i) {
        // Each tier gets its own reader, so its error can be passed on with the tier's index in
        // front.
        RecordReader t((*tiers)[i]);
        AffixTier tier;
        t.Int("minItemLevel", tier.minItemLevel);
        t.Int("maxItemLevel", tier.maxItemLevel);
        t.Float("minValue", tier.minValue);
        t.Float("maxValue", tier.maxValue);
        t.String("tierName", tier.tierName);
        if (!t.Ok()) {
          r.Fail("tier #" + std::to_string(i) + ": " + t.Error());
          break;
        }
        for (const auto& field : t.UnknownFields()) {
          if (!tierUnknown.empty()) tierUnknown += ", ";
          // A stray field "weight" in the third tier is listed as tiers[2].weight, apart from the
          // errors.
          tierUnknown += "tiers[" + std::to_string(i) + "]." + field;
        }
        d.tiers.push_back(std::move(tier));
      }
    }
  }
  // Asked only while the record is still good, so an earlier failure keeps its own message.
  if (r.Ok() && d.affixKey.empty()) r.Fail("no affixKey");
  return r.Finish(std::move(d), error, unknownFields, tierUnknown);
}

}  // namespace ash
