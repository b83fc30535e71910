#pragma once

#include "combat/MutantDefinition.h"

namespace ash {

// The mutant of one fight, scaled to the encounter level and then to how far the player's gear
// lags behind it. Owned by the battle for the fight's duration; only currentHp changes.
class ActiveMutant {
 public:
  static constexpr float kGearLagFactorPerLevel = 1.05f;

  const MutantDefinition* definition = nullptr;  // shared, not owned
  int level = 1;                                 // the encounter level the values were scaled to
  float currentHp = 0.0f;
  float scaledMaxHealth = 0.0f;
  float scaledDamage = 0.0f;
  float scaledArmor = 0.0f;

  // `overrideLevel` 0 means the current location's level (1 without one). The battle passes the
  // equipment's average item level (empty positions count 0).
  ActiveMutant(const MutantDefinition* def, int overrideLevel, float averageEquippedItemLevel);

  [[nodiscard]] bool HasIndividualScaling() const { return definition && definition->scalingModel; }

  // The id of the exploration manager's current location, or 1 when the game manager, its
  // exploration manager or a current location is missing.
  static int CurrentLocationLevel();
  // 1.05 to the power of floor(level - average) when that is 1 or more, else 1: gear at or above
  // the level never weakens a mutant.
  static float GearLagFactor(int level, float averageEquippedItemLevel);
};

}  // namespace ash
