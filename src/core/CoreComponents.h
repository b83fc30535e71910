#pragma once

namespace ash {

// Registers the game-core and player behaviours with the layout loader.
void RegisterCoreComponents();

}  // namespace ash
