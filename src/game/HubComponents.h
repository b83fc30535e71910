#pragma once

namespace ash {

// Registers the game scene's hub with the layout loader.
void RegisterHubComponents();

}  // namespace ash
