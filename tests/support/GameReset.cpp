#include "support/GameReset.h"

#include "core/ExplorationNotifier.h"
#include "core/GameManager.h"
#include "core/Localization.h"
#include "platform/scene/Input.h"

namespace ash::test {

void ResetGameState() {
  GameManager::OnGameLoaded.Clear();
  ExplorationNotifier::ResetStatics();
  Localization::Reset();
  Input::Clear();
}

}  // namespace ash::test
