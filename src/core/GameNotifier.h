#pragma once

#include <string>
#include <string_view>

#include "core/LocalText.h"
#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// The fading banner: one message at a time, a new one replaces the current one at once.
// Finds its label "MessageText" below it and its fade group on its own object. A message kept as
// a text to look up follows a language switch while it shows.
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

  static void ShowMessage(const LocalText& message);
  // A text that is already in its final form (the same in every language).
  static void ShowMessage(std::string_view message);
  void StartMessageRoutine(LocalText message);
  Routine MessageRoutine();
  Routine Fade(float from, float to, float duration);

 private:
  LocalText shown;
  Connection languageChanged;
};

}  // namespace ash
