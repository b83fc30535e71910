#pragma once

namespace ash {

// Makes the class manager and the class selection screen known to the layout loader and
// registers the class portraits. Safe to call more than once.
void RegisterPlayerComponents();

// The painted class portraits ("portrait_stalker", ...); src/player/ClassPortraits.cpp.
void RegisterClassPortraits();

}  // namespace ash
