#pragma once

namespace ash {

// Headless commands that set the stand-in services (idempotent; the script driver calls it):
//   network online|offline
//   ads fail-load|fail-show none|all|UNIT[,UNIT]   ads seconds N
//   store fail-connect|fail-fetch|fail-purchase|fail-confirm on|off
//   drop FILE (as if dropped onto the window)
void RegisterServiceCommands();

}  // namespace ash
