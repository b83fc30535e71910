#pragma once

namespace ash {

// Makes the class manager and the class selection screen known to the layout loader and
// registers the pictures they and the item data name. Safe to call more than once.
void RegisterPlayerComponents();

// The painted class portraits ("portrait_stalker", ...); src/player/ClassPortraits.cpp.
void RegisterClassPortraits();
// The painted item pictures ("item_helmet", "item_rifle", ...); src/items/ItemSprites.cpp.
void RegisterItemSprites();

}  // namespace ash
