/*
 * Declares a panel that polls the player instead of listening for changes: widgets are bound on
 * waking, and the frame update drives the refresh.
 */
#pragma once

#include "platform/ui/Widgets.h"

namespace ash {

class PlayerCharacter;

// The stats panel; refreshes every frame from the player's numbers.
class PlayerStatsUI : public Component {
  ASH_COMPONENT(PlayerStatsUI)
 public:
  // Borrowed, not owned. While null, Refresh looks it up in the game context; once set, it is
  // kept.
  PlayerCharacter* player = nullptr;
  Label* staminaText = nullptr;
  Label* damageText = nullptr;
  Label* ProtectionVsBulletsText = nullptr;
  Label* ProtectionVsMutantsText = nullptr;
  Label* RadiationProtectionText = nullptr;
  Label* ExplosionProtectionText = nullptr;
  Label* RarityText = nullptr;
  Label* healthText = nullptr;
  Label* MaxhealthText = nullptr;
  Label* radiationText = nullptr;
  Image* radiationLimitFill = nullptr;
  Image* currentHealthFill = nullptr;

  void Awake() override;
  void Update() override;
  void Refresh();
};

}  // namespace ash
