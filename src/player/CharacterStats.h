#pragma once

namespace ash {

// The nine numbers that describe the player, for the base, the equipment bonus and the total.
struct CharacterStats {
  float maxHealth = 0.0f;
  float maxStamina = 0.0f;
  float damage = 0.0f;
  float ProtectionVsBullets = 0.0f;
  float ProtectionVsMutants = 0.0f;
  float RadiationProtection = 0.0f;
  float ExplosionProtection = 0.0f;
  float Rarity = 0.0f;
  float Slot = 0.0f;

  CharacterStats& operator+=(const CharacterStats& o) {
    maxHealth += o.maxHealth;
    maxStamina += o.maxStamina;
    damage += o.damage;
    ProtectionVsBullets += o.ProtectionVsBullets;
    ProtectionVsMutants += o.ProtectionVsMutants;
    RadiationProtection += o.RadiationProtection;
    ExplosionProtection += o.ExplosionProtection;
    Rarity += o.Rarity;
    Slot += o.Slot;
    return *this;
  }
  friend bool operator==(const CharacterStats&, const CharacterStats&) = default;
};

}  // namespace ash
