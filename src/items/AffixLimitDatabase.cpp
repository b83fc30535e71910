/*
 * Works out, for each item type, which affix keys apply to it and how many there are, then serves
 * both from static maps. Initialize copies the keys out of AffixDatabase::All, so it has to run
 * after that list is filled and again whenever it changes. Before the first run the queries answer
 * as if no affix were allowed.
 */
#include "items/AffixLimitDatabase.h"

#include <algorithm>

#include "items/AffixDatabase.h"

namespace ash {

void AffixLimitDatabase::Initialize() {
  maxAffixesPerType.clear();
  allowedAffixKeys.clear();
  for (int t = 0; t < kItemTypeCount; ++t) {
    const auto type = static_cast<ItemType>(t);
    std::vector<std::string> keys;
    for (const auto& definition : AffixDatabase::All) {
      if (!definition.IsApplicableTo(type)) continue;
      if (std::find(keys.begin(), keys.end(), definition.affixKey) == keys.end()) keys.push_back(definition.affixKey);
    }
    // The count has to be taken before the next line moves keys away.
    maxAffixesPerType[type] = static_cast<int>(keys.size());
    allowedAffixKeys[type] = std::move(keys);
  }
}

int AffixLimitDatabase::GetMaxAffixCount(ItemType type) {
  auto it = maxAffixesPerType.find(type);
  return it == maxAffixesPerType.end() ? 0 : it->second;
}

const std::vector<std::string>& AffixLimitDatabase::GetAllowedAffixKeys(ItemType type) {
  static const std::vector<std::string> none;
  auto it = allowedAffixKeys.find(type);
  return it == allowedAffixKeys.end() ? none : it->second;
}

bool AffixLimitDatabase::IsAffixAllowedForType(ItemType type, std::string_view affixKey) {
  auto it = allowedAffixKeys.find(type);
  if (it == allowedAffixKeys.end()) return false;
  return std::find(it->second.begin(), it->second.end(), affixKey) != it->second.end();
}

}  // namespace ash
