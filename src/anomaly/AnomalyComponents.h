#pragma once

namespace ash {

// Makes the anomaly field's behaviours known to the layout loader and its cell pictures known to
// the sprite painter. Safe to call more than once.
void RegisterAnomalyComponents();

// The field's pictures, drawn by our own code: "anomaly_radiation", "anomaly_magnetic",
// "anomaly_bolt", "anomaly_player", "anomaly_step" and "anomaly_artifact".
void RegisterAnomalySprites();

}  // namespace ash
