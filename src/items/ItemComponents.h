#pragma once

namespace ash {

// Makes ItemRegistry known to the layout loader and has the affix definitions read once the
// first scene's objects exist (before any Start). Safe to call more than once.
void RegisterItemComponents();

// The painted item pictures ("item_helmet", "item_rifle", ...); src/items/ItemSprites.cpp.
// RegisterItemComponents registers them too.
void RegisterItemSprites();

}  // namespace ash
