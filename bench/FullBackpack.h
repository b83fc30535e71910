#pragma once

#include <cstddef>
#include <memory>

#include "game/GameManager.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "player/PlayerCharacter.h"

namespace ash {

// The player's backpack with `count` items of every kind and rarity (60: 46 of them past the
// capacity, so the list scrolls): the busy backpacks the benchmarks and tools/frame-bench measure
// (20,000 is the most a save may hold).
inline void FillBackpack(int count) {
  Inventory* backpack = GameManager::Instance->Player->inventory;
  const auto& all = ItemDatabase::GetAll();
  for (int i = 0; i < count && !all.empty(); ++i) {
    const ItemBase* definition = all[static_cast<std::size_t>(i * 7) % all.size()];
    auto item = std::make_unique<ItemInstance>(definition, definition->minLvl);
    item->rarity = static_cast<ItemRarity>(i % 7);
    backpack->TryAddItem(item);
  }
}

}  // namespace ash
