#pragma once

#include <memory>

#include "items/EquipmentContainer.h"
#include "items/EquipmentSlotType.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "player/PlayerCharacter.h"

namespace ash::test {

// Gear that Lab X lets in (every slot worn at level 5) with a rifle strong enough (level 93) to
// win its fights in a few shots, and money for its entry: the screen tests walk a whole run.
inline void GearUpForLabX(PlayerCharacter& player) {
  for (int slot = 0; slot < player.equipment->SlotCount(); ++slot) {
    player.equipment->SetItem(slot, std::make_unique<ItemInstance>(ItemDatabase::GetById("helmet_felt_hood"), 5));
  }
  player.equipment->SetItem(static_cast<int>(EquipmentSlotType::WeaponMain),
                            std::make_unique<ItemInstance>(ItemDatabase::GetById("rifle_deep_core"), 93));
  player.currentMoney = 5000;
}

}  // namespace ash::test
