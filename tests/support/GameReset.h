#pragma once

namespace ash::test {

// Puts the game's static state (singletons, static tables, signals) back to a fresh run, so
// that tests do not see each other's leftovers.
void ResetGameState();

}  // namespace ash::test
