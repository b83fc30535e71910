/*
 * Keeps one process-wide list of item definition pointers and answers look-ups by scanning it from
 * the front. Registration order therefore decides which of two equal names or ids is found. The
 * random getters first build a filtered list and then hand it to PickUniform, so an empty filter
 * result comes back as null.
 */
#include "items/ItemDatabase.h"

#include <algorithm>

#include "platform/Random.h"

namespace ash {

namespace {

// Built on first use, so a Register call made during static initialisation still finds a
// constructed list.
std::vector<const ItemBase*>& AllItems() {
  static std::vector<const ItemBase*> allItems;
  return allItems;
}

}  // namespace

void ItemDatabase::Register(const ItemBase* item) {
  if (!item) return;
  auto& all = AllItems();
  if (std::find(all.begin(), all.end(), item) != all.end()) return;
  all.push_back(item);
}

void ItemDatabase::Unregister(const ItemBase* item) {
  auto& all = AllItems();
  if (auto it = std::find(all.begin(), all.end(), item); it != all.end()) all.erase(it);
}

const std::vector<const ItemBase*>& ItemDatabase::GetAll() { return AllItems(); }

std::vector<const ItemBase*> ItemDatabase::GetItemsByMinLevel(int level) {
  std::vector<const ItemBase*> result;
  // The level is an upper bound on minLvl: at level 5, items with minLvl 1 and 5 pass and 6 does
  // not.
  for (const ItemBase* item : AllItems()) {
    if (item->minLvl <= level) result.push_back(item);
  }
  return result;
}

std::vector<const ItemBase*> ItemDatabase::GetItemsByMinLevelAndType(int level, ItemType type) {
  std::vector<const ItemBase*> result;
  for (const ItemBase* item : AllItems()) {
    if (item->minLvl <= level && item->itemType == type) result.push_back(item);
  }
  return result;
}

const ItemBase* ItemDatabase::PickUniform(const std::vector<const ItemBase*>& list) {
  // Must precede the clamp, whose upper bound would be -1 for an empty list.
  if (list.empty()) return nullptr;
  const int index = Random::Range(0, static_cast<int>(list.size()));
  // A scripted or faulty source may hand back anything; never index outside the list.
  return list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

const ItemBase* ItemDatabase::GetRandomItemByLevel(int level) { return PickUniform(GetItemsByMinLevel(level)); }

const ItemBase* ItemDatabase::GetRandomItemByLevelAndType(int level, ItemType type) {
  return PickUniform(GetItemsByMinLevelAndType(level, type));
}

const ItemBase* ItemDatabase::GetByName(std::string_view name) {
  for (const ItemBase* item : AllItems()) {
    if (item->itemName == name) return item;
  }
  return nullptr;
}

const ItemBase* ItemDatabase::GetById(std::string_view id) {
  for (const ItemBase* item : AllItems()) {
    if (item->uniqueId == id) return item;
  }
  return nullptr;
}

void ItemDatabase::Clear() { AllItems().clear(); }

}  // namespace ash
