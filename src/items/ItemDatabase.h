#pragma once

#include <string_view>
#include <vector>

#include "items/ItemBase.h"

namespace ash {

// Every item definition the game knows, in registration order. The database does not own the
// definitions: they are authored data that live for the whole run (ItemRegistry keeps the ones
// read from data). Look-ups return null when nothing matches; callers decide.
class ItemDatabase {
 public:
  // Appends unless null or already present (the same definition object). Two definitions that
  // share a uniqueId are both kept; GetById finds the first.
  static void Register(const ItemBase* item);
  // Removes the first occurrence.
  static void Unregister(const ItemBase* item);

  // The live list; callers must not change it.
  static const std::vector<const ItemBase*>& GetAll();
  // Definitions with minLvl <= level, in registration order.
  static std::vector<const ItemBase*> GetItemsByMinLevel(int level);
  static std::vector<const ItemBase*> GetItemsByMinLevelAndType(int level, ItemType type);
  // A uniform pick from the lists above; an empty list gives null without drawing.
  static const ItemBase* GetRandomItemByLevel(int level);
  static const ItemBase* GetRandomItemByLevelAndType(int level, ItemType type);
  // First exact (case-sensitive) match in registration order.
  static const ItemBase* GetByName(std::string_view name);
  static const ItemBase* GetById(std::string_view id);

  // The game never forgets a definition; tests start from an empty database with this.
  static void Clear();

  // One uniformly drawn element (one integer draw in [0, size)), or null for an empty list.
  static const ItemBase* PickUniform(const std::vector<const ItemBase*>& list);
};

}  // namespace ash
