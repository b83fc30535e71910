#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "combat/DropCategory.h"
#include "items/ItemInstance.h"
#include "items/ItemTypes.h"

namespace ash {

struct ItemBase;
struct MutantDefinition;

// Turns a place and a level into items: artifacts for the anomaly field, micro loot for finds
// and the Lab X shop, and a defeated mutant's drops. Random loot comes from definitions whose
// level gate lies in the eight levels ending at the location's level, and its affix count from a
// step roll over "Configs/AffixChanceConfig" that grows with the player's "Rarity". Stateless.
class LootGenerator {
 public:
  static constexpr std::string_view kAffixChanceConfig = "Configs/AffixChanceConfig";
  // How far below the location's level random loot may lie.
  static constexpr int kLevelWindow = 7;
  // Weight of the one category of a mutant's guaranteed drop.
  static constexpr int kGuaranteedCategoryWeight = 100;

  // max(1, level - 7): the lowest definition level random loot admits.
  static int MinAllowedLevel(int locationLevel);

  // An artifact from the level window with affixes rolled at the player's rarity plus 5 per grid
  // column beyond five. None, with a warning, when no artifact fits the window.
  static std::unique_ptr<ItemInstance> GenerateArtifact(int locationLevel, int gridSizeX);
  // The player's total "Rarity"; 0 with a warning when there is no player.
  static float GetPlayerRarityStatSafe();
  // baseRarity + max(0, gridSizeX - 5) * 5.
  static float CalculateEffectiveRarityBonus(int gridSizeX, float baseRarity);
  // One step roll over the affix chance table (failures do not stop it), then that many random
  // affixes.
  static void RollAffixes(ItemInstance& item, float effectiveRarity);

  // A category by weight, one of its types, then a Default definition of that type from the
  // level window, with affixes. None when the category has no types or the type no definition.
  static std::unique_ptr<ItemInstance> GenerateMicroLoot(int locationLevel, const CategoryWeights& dropChances,
                                                         float rarityStat);
  // Guaranteed drops first (each a micro-loot roll of its one category), then special drops;
  // entries in list order, each at most one item.
  static std::vector<std::unique_ptr<ItemInstance>> GenerateLootForMutant(const MutantDefinition& mutant,
                                                                          int locationLevel, float rarityStat);
  // The highest phase (by minLvl; of equal ones the later listed) the level reaches, or the
  // lowest when it reaches none, at the location's level and without affixes. None for an empty
  // list. The list itself keeps its order.
  static std::unique_ptr<ItemInstance> GenerateSpecificPhasedItem(const std::vector<const ItemBase*>& phases,
                                                                  int locationLevel);

  // One integer draw in [0, total) walked through the weights in their order; Weapon when the
  // walk finds nothing (no draw when the total is not positive).
  static DropCategory RollDropCategory(const CategoryWeights& chances);
  static std::vector<ItemType> GetItemTypesByCategory(DropCategory category);
};

}  // namespace ash
