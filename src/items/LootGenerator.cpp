/*
 * Creates item instances for artifact finds, weighted category drops and mutant loot. A level
 * window or a phase list narrows the definitions, one is chosen, and a new ItemInstance is built
 * from it and handed to the caller. Artifacts and category drops then get random affixes according
 * to a rarity value; phased items get none here. A null result means nothing dropped, so callers
 * must test for it.
 */
#include "items/LootGenerator.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "combat/MutantDefinition.h"
#include "core/GameContext.h"
#include "items/ItemDatabase.h"
#include "items/ProgressiveChanceConfig.h"
#include "items/ProgressiveChanceUtility.h"
#include "platform/Random.h"
#include "platform/io/Log.h"
#include "player/PlayerCharacter.h"

namespace ash {

namespace {

// Definitions of the type whose level gate lies in the window ending at the level.
std::vector<const ItemBase*> InWindow(int locationLevel, ItemType type, bool defaultOnly) {
  const int lowest = LootGenerator::MinAllowedLevel(locationLevel);
  auto candidates = ItemDatabase::GetItemsByMinLevelAndType(locationLevel, type);
  // Erases pointers from this function's own list; the definitions they lead to are untouched.
  std::erase_if(candidates, [&](const ItemBase* d) {
    return d->minLvl < lowest || (defaultOnly && d->dropCategory != ItemDropCategory::Default);
  });
  return candidates;
}

bool Passes(int locationLevel, int minLocationLevel, float dropChance) {
  // The level is tested first, so an entry that is not yet open uses up no random draw.
  if (locationLevel < minLocationLevel) return false;
  return Random::Value() <= dropChance;
}

}  // namespace

// The lower end of the level window never drops below 1, however low the location.
int LootGenerator::MinAllowedLevel(int locationLevel) { return std::max(1, locationLevel - kLevelWindow); }

std::unique_ptr<ItemInstance> LootGenerator::GenerateArtifact(int locationLevel, int gridSizeX) {
  // Passing false lets artifacts of any drop category in, whereas GenerateMicroLoot restricts
  // itself to Default ones.
  const auto candidates = InWindow(locationLevel, ItemType::Artifact, false);
  if (candidates.empty()) {
    Log::Warning("[LootGenerator] Не знайдено артефактів для рівня " + std::to_string(locationLevel) +
                 " (мінімальний рівень " + std::to_string(MinAllowedLevel(locationLevel)) + ").");
    return nullptr;
  }
  const ItemBase* definition = ItemDatabase::PickUniform(candidates);
  const float rarity = GetPlayerRarityStatSafe();
  auto item = std::make_unique<ItemInstance>(definition, locationLevel);
  RollAffixes(*item, CalculateEffectiveRarityBonus(gridSizeX, rarity));
  return item;
}

// Without a player the find still works, with a rarity of 0 and a warning in the log.
float LootGenerator::GetPlayerRarityStatSafe() {
  const PlayerCharacter* player = GameContext::Take(&GameContext::Player, "LootGenerator", Need::Optional);
  if (!player) {
    Log::Warning("[LootGenerator] PlayerCharacter не знайдено, використовую базовий rarity = 0");
    return 0.0f;
  }
  return player->TotalStats().Rarity;
}

// Columns beyond the fifth add 5 each: width 8 with a base of 10 gives 10 + 3 * 5 = 25. Width 5 or
// less adds nothing and never subtracts.
float LootGenerator::CalculateEffectiveRarityBonus(int gridSizeX, float baseRarity) {
  return baseRarity + static_cast<float>(std::max(0, gridSizeX - 5)) * 5.0f;
}

// The rarity influences how many affixes are rolled; a count of zero leaves the item plain.
void LootGenerator::RollAffixes(ItemInstance& item, float effectiveRarity) {
  const ProgressiveChanceConfig& config = ProgressiveChanceConfig::Load(kAffixChanceConfig);
  const int count = ProgressiveChanceUtility::RollSteps(config, effectiveRarity, false);
  for (int i = 0; i < count; ++i) item.AddRandomAffix();
}

// Draws in three stages: category, then type, then definition. Types in a category are drawn
// without regard to how many definitions each has. If the drawn type has nothing in the window the
// result is null; the other types are not tried.
std::unique_ptr<ItemInstance> LootGenerator::GenerateMicroLoot(int locationLevel, const CategoryWeights& dropChances,
                                                               float rarityStat) {
  const auto types = GetItemTypesByCategory(RollDropCategory(dropChances));
  if (types.empty()) return nullptr;
  const int count = static_cast<int>(types.size());
  // The clamp keeps the index valid even at the edge of the range; for Armor, with 5 types, it
  // stays in 0 to 4.
  const int pick = std::clamp(Random::Range(0, count), 0, count - 1);
  const auto candidates = InWindow(locationLevel, types[static_cast<std::size_t>(pick)], true);
  if (candidates.empty()) return nullptr;
  auto item = std::make_unique<ItemInstance>(ItemDatabase::PickUniform(candidates), locationLevel);
  RollAffixes(*item, rarityStat);
  return item;
}

// Each entry is rolled on its own, so a mutant can yield several items or none. Guaranteed entries
// come first in the result, and rarityStat affects those alone.
std::vector<std::unique_ptr<ItemInstance>> LootGenerator::GenerateLootForMutant(const MutantDefinition& mutant,
                                                                                int locationLevel, float rarityStat) {
  std::vector<std::unique_ptr<ItemInstance>> items;
  for (const auto& entry : mutant.guaranteedLoot) {
    if (!Passes(locationLevel, entry.minLocationLevel, entry.dropChance)) continue;
    // A table with a single positive weight leaves RollDropCategory just this category to return.
    const CategoryWeights only{{entry.category, kGuaranteedCategoryWeight}};
    // Passing the chance is not enough: the window may hold no definition, and null must not enter
    // the list.
    if (auto item = GenerateMicroLoot(locationLevel, only, rarityStat)) items.push_back(std::move(item));
  }
  for (const auto& entry : mutant.specialLoot) {
    if (!Passes(locationLevel, entry.minLocationLevel, entry.dropChance)) continue;
    if (auto item = GenerateSpecificPhasedItem(entry.specificItemBases, locationLevel))
      items.push_back(std::move(item));
  }
  return items;
}

// Picks the highest phase the level has reached: with phases at 1, 10 and 20, level 15 gives the
// one at 10. Between phases of equal level the later one in the authored list wins.
std::unique_ptr<ItemInstance> LootGenerator::GenerateSpecificPhasedItem(const std::vector<const ItemBase*>& phases,
                                                                        int locationLevel) {
  // Sorted in a copy: the definition is shared read-only data. A stable sort gives the very
  // order sorting the authored list would, so the pick is the same.
  std::vector<const ItemBase*> sorted;
  sorted.reserve(phases.size());
  for (const ItemBase* phase : phases) {
    // Null entries must go before the sort, whose comparison dereferences both sides.
    if (phase) sorted.push_back(phase);
  }
  if (sorted.empty()) return nullptr;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const ItemBase* a, const ItemBase* b) { return a->minLvl < b->minLvl; });
  // Starting from the lowest phase means a location below all of them still gets an item.
  const ItemBase* chosen = sorted.front();
  for (const ItemBase* phase : sorted) {
    // Stopping here is right because the list is sorted; later phases need at least this level.
    if (phase->minLvl > locationLevel) break;
    chosen = phase;
  }
  return std::make_unique<ItemInstance>(chosen, locationLevel);
}

// Subtracts weights until the draw turns negative. With weights 50, 30 and 20, a draw of 60 leaves
// 10, then -20, so the second category is returned. A zero weight cannot turn the draw negative
// and is passed over.
DropCategory LootGenerator::RollDropCategory(const CategoryWeights& chances) {
  // Summed wide: authored weights are small, but a sum past the int range must not wrap negative.
  std::int64_t total = 0;
  for (const auto& [category, weight] : chances) total += weight;
  std::int64_t r = 0;
  // The cap lets the total fit the int parameter. With no positive total, r stays 0.
  if (total > 0) r = Random::Range(0, static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max())));
  for (const auto& [category, weight] : chances) {
    r -= weight;
    if (r < 0) return category;
  }
  // Reached when no weight turned the draw negative, for instance with an empty table.
  return DropCategory::Weapon;
}

// GenerateMicroLoot draws from this list by index, so naming a type twice would raise its odds. A
// value outside the cases gives an empty list, which becomes a null item there.
std::vector<ItemType> LootGenerator::GetItemTypesByCategory(DropCategory category) {
  switch (category) {
    case DropCategory::Armor:
      return {ItemType::Helmet, ItemType::BodyArmor, ItemType::Pants, ItemType::Boots, ItemType::TacticalVest};
    case DropCategory::Backpack:
      return {ItemType::Backpack};
    case DropCategory::Weapon:
      return {ItemType::Weapon, ItemType::SecondaryWeapon};
    case DropCategory::Grenade:
      return {ItemType::Grenade};
    case DropCategory::Medical:
      return {ItemType::Medkit};
    case DropCategory::Detector:
      return {ItemType::Detector};
    case DropCategory::Amulet:
      return {ItemType::Amulet};
    case DropCategory::Artifact:
      return {ItemType::Artifact};
  }
  return {};
}

}  // namespace ash
