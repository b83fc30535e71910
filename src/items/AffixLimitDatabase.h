#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "items/ItemTypes.h"

namespace ash {

// Per item type, the distinct affix keys that can roll on it and their count; the workshop
// uses the count as the type's affix limit.
class AffixLimitDatabase {
 public:
  static inline std::map<ItemType, int> maxAffixesPerType;
  static inline std::map<ItemType, std::vector<std::string>> allowedAffixKeys;

  // Rebuilds both tables from AffixDatabase::All, type by type in numeric order, keys in All's
  // order with repeats dropped.
  static void Initialize();
  // 0 for a type without an entry.
  static int GetMaxAffixCount(ItemType type);
  // The stored list, or an empty one for a type without an entry.
  static const std::vector<std::string>& GetAllowedAffixKeys(ItemType type);
  static bool IsAffixAllowedForType(ItemType type, std::string_view affixKey);
};

}  // namespace ash
