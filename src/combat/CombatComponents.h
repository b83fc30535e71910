#pragma once

namespace ash {

// Makes MutantRegistry known to the layout loader and the enemy pictures known to the sprite
// painter. Safe to call more than once.
void RegisterCombatComponents();

// The enemy pictures, drawn by our own code, under the names the mutant definitions use
// ("mutant_hound", ...). Part of RegisterCombatComponents; safe to call more than once.
void RegisterMutantSprites();

}  // namespace ash
