/*
 * Reads the affix records of one asset folder into a static list and answers lookups on it by
 * linear scan. Load builds the new list aside, dropping records that do not parse or that repeat a
 * key, and moves it into place at the end, so nothing half read is ever visible in All.
 * IsStatBoosted leaves that list alone and compares the stat table's affix keys with the affixes
 * the item holds.
 */
#include "items/AffixDatabase.h"

#include <set>

#include "items/ItemInstance.h"
#include "items/ItemUtils.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"

namespace ash {

void AffixDatabase::Load() {
  std::vector<AffixDefinition> loaded;
  std::set<std::string, std::less<>> keys;
  for (const auto& [name, json] : Assets::LoadFolder("Affixes")) {
    const std::string file = "Affixes/" + name;
    std::string error;
    std::string unknown;
    auto definition = AffixDefinition::FromJson(json, error, &unknown);
    if (!definition) {
      Log::Error("[AffixDatabase] " + file + ": " + error + "; affix skipped.");
      continue;
    }
    if (!unknown.empty()) {
      Log::Warning("[AffixDatabase] " + file + " (" + definition->affixKey + "): unknown fields " + unknown + ".");
    }
    // Items keep affixes by key: a second definition of a key would only skew which tiers roll.
    if (!keys.insert(definition->affixKey).second) {
      Log::Error("[AffixDatabase] " + file + ": affixKey '" + definition->affixKey +
                 "' is already used; affix skipped.");
      continue;
    }
    // An unknown stat only earns a warning: the definition is still stored and can be found by its
    // key.
    if (!ItemUtils::FindStat(definition->statAffected)) {
      Log::Warning("[AffixDatabase] " + file + " (" + definition->affixKey + "): statAffected '" +
                   definition->statAffected + "' is no stat.");
    }
    loaded.push_back(std::move(*definition));
  }
  All = std::move(loaded);
}

const AffixDefinition* AffixDatabase::Get(std::string_view key) {
  for (const auto& definition : All) {
    if (definition.affixKey == key) return &definition;
  }
  return nullptr;
}

const AffixDefinition* AffixDatabase::GetByStatAffected(std::string_view statAffected) {
  for (const auto& definition : All) {
    if (definition.statAffected == statAffected) return &definition;
  }
  return nullptr;
}

bool AffixDatabase::IsStatBoosted(const ItemInstance& item, std::string_view statLabel) {
  const StatDescriptor* stat = ItemUtils::FindStat(statLabel);
  if (!stat) return false;
  for (const auto& key : stat->AdditiveAffixKeys) {
    if (item.affixes.Contains(key)) return true;
  }
  for (const auto& key : stat->MultiplicativeAffixKeys) {
    if (item.affixes.Contains(key)) return true;
  }
  return false;
}

}  // namespace ash
