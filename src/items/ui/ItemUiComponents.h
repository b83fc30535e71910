#pragma once

namespace ash {

// Makes the item screens' behaviours known to the layout loader, registers their pictures, and
// adds the developer's script command "spawn ID [ID ...]" (fresh items into the player's
// backpack, for headless runs and tests). Safe to call more than once.
void RegisterItemUiComponents();

}  // namespace ash
