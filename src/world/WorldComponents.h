#pragma once

namespace ash {

// Makes the world behaviours known to the layout loader: Location, ExplorationManager,
// LocationStatusHUD, TravelHUD.
void RegisterWorldComponents();

}  // namespace ash
