#pragma once

#include <string_view>
#include <vector>

#include "items/AffixDefinition.h"

namespace ash {

class ItemInstance;

// Every affix definition, read from the data folder "Affixes" (one definition per file, in file
// name order) once the first scene's objects exist. Tests may fill All by hand.
class AffixDatabase {
 public:
  static inline std::vector<AffixDefinition> All;

  // Replaces All with the definitions of the folder. Bad records and repeated affix keys are
  // logged and left out; calling it again reads the folder afresh.
  static void Load();

  // First exact match, or null. Pointers stay valid until the next Load.
  static const AffixDefinition* Get(std::string_view key);
  static const AffixDefinition* GetByStatAffected(std::string_view statAffected);
  // Whether the item holds any affix that adds to or multiplies the stat; false for a label
  // that is not in the stat table.
  static bool IsStatBoosted(const ItemInstance& item, std::string_view statLabel);
};

}  // namespace ash
