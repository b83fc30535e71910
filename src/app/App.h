#pragma once

#include "app/Options.h"

namespace ash {

// Sets up the data folder, log, preferences and assets, builds the game and runs it in a
// window or headless. Returns the process exit code.
int RunApp(const Options& options);

// Registers every game behaviour with the layout loader (idempotent).
void RegisterGameComponents();

// The first scene the game shows.
inline constexpr const char* kFirstScene = "StartScene";

}  // namespace ash
