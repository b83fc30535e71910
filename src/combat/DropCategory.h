#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace ash {

enum class DropCategory { Armor = 0, Backpack, Weapon, Grenade, Medical, Detector, Amulet, Artifact };

inline constexpr std::array<std::string_view, 8> kDropCategoryNames{"Armor",   "Backpack", "Weapon", "Grenade",
                                                                    "Medical", "Detector", "Amulet", "Artifact"};
std::optional<DropCategory> ParseDropCategory(std::string_view name);

// A weight per loot category, kept in the order the categories were entered: the category
// roll walks the weights in that order, so the order is part of the result.
using CategoryWeights = std::vector<std::pair<DropCategory, int>>;

int& WeightOf(CategoryWeights& weights, DropCategory category);  // inserted at the end when new
const int* FindWeight(const CategoryWeights& weights, DropCategory category);

// Base weights of the loot categories with the defaults every location starts from.
struct DropCategoryChanceTable {
  CategoryWeights categoryChances{{DropCategory::Armor, 10},  {DropCategory::Weapon, 5},  {DropCategory::Backpack, 3},
                                  {DropCategory::Grenade, 1}, {DropCategory::Medical, 2}, {DropCategory::Detector, 2},
                                  {DropCategory::Amulet, 1},  {DropCategory::Artifact, 0}};

  // A new map: the table's weights plus the location's bonuses (no clamping; a negative sum
  // is kept).
  [[nodiscard]] CategoryWeights GetEffectiveChances(const CategoryWeights* locationModifiers) const;
};

}  // namespace ash
