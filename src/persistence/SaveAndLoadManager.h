#pragma once

#include "platform/scene/Component.h"

namespace ash {

// Writes and reads "save.json". The game manager calls it at start-up and when the app is
// paused or closed; while no save manager is in the scene, nothing is saved or loaded.
class SaveAndLoadManager : public Component {
  ASH_COMPONENT(SaveAndLoadManager)
 public:
  static inline SaveAndLoadManager* Instance = nullptr;
  void Awake() override;
  void OnDestroy() override;
  // Both never throw; failures are logged and play goes on.
  void SaveGame();
  void LoadGame();
};

}  // namespace ash
