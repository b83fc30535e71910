/*
 * Turns category names into enum values and merges location bonuses into a copy of the base
 * weights, using front-to-back searches that preserve entry order.
 */
#include "combat/DropCategory.h"

namespace ash {

std::optional<DropCategory> ParseDropCategory(std::string_view name) {
  // The index becomes the enum value, so the names must stay in enumerator order.
  for (size_t i = 0; i < kDropCategoryNames.size(); ++i) {
    if (kDropCategoryNames[i] == name) return static_cast<DropCategory>(i);
  }
  return std::nullopt;
}

int& WeightOf(CategoryWeights& weights, DropCategory category) {
  for (auto& [c, w] : weights) {
    if (c == category) return w;
  }
  // Appending may reallocate, which invalidates references returned earlier.
  weights.emplace_back(category, 0);
  return weights.back().second;
}

const int* FindWeight(const CategoryWeights& weights, DropCategory category) {
  for (const auto& [c, w] : weights) {
    if (c == category) return &w;
  }
  return nullptr;
}

CategoryWeights DropCategoryChanceTable::GetEffectiveChances(const CategoryWeights* locationModifiers) const {
  CategoryWeights copy = categoryChances;
  if (!locationModifiers) return copy;
  // Armor 10 with a bonus of -15 gives -5; an absent category starts at 0.
  for (const auto& [category, value] : *locationModifiers) WeightOf(copy, category) += value;
  return copy;
}

}  // namespace ash
