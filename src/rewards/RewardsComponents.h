#pragma once

namespace ash {

// Registers the rewards behaviours (ads, promo codes, purchases) with the layout loader.
void RegisterRewardsComponents();

}  // namespace ash
