#pragma once

namespace ash {

// Registers the game-core behaviours with the layout loader.
void RegisterCoreComponents();

}  // namespace ash
