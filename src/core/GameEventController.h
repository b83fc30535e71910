#pragma once

#include <string_view>

#include "platform/ui/ComponentFactory.h"

namespace ash {

// Hooks for artifact and quest events bound in a scene; nothing in the game calls them yet.
class GameEventController : public Component {
  ASH_COMPONENT(GameEventController)
 public:
  static inline GameEventController* Instance = nullptr;
  float banditAmbushChanceAfterArtifact = 0.25f;

  void Configure(const LayoutNode& node);
  void Awake() override;
  void OnDestroy() override;
  void OnArtifactFound();
  void TriggerBanditAmbush();
  void OnQuestProgressChanged(std::string_view questId);
};

}  // namespace ash
