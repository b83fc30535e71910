#pragma once

#include <string>
#include <string_view>

#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// The fading banner: one message at a time, a new one replaces the current one at once.
// Finds its label "MessageText" below it and its fade group on its own object.
class GameNotifier : public Component {
  ASH_COMPONENT(GameNotifier)
 public:
  static inline GameNotifier* Instance = nullptr;
  Label* messageText = nullptr;
  FadeGroup* canvasGroup = nullptr;
  float showDuration = 1.0f;
  float fadeDuration = 0.3f;
  RoutineId currentRoutine;

  void Configure(const LayoutNode& node);
  void Awake() override;
  void OnDestroy() override;

  static void ShowMessage(std::string_view message);
  void StartMessageRoutine(std::string message);
  Routine MessageRoutine(std::string message);
  Routine Fade(float from, float to, float duration);
};

}  // namespace ash
