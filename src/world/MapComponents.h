#pragma once

namespace ash {

// Makes the map's behaviours known to the layout loader (MapManager, LocationUIManager) and
// registers the map picture with the sprite painter.
void RegisterMapComponents();

}  // namespace ash
