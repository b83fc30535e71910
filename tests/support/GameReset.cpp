#include "support/GameReset.h"

namespace ash::test {

void ResetGameState() {}

}  // namespace ash::test
