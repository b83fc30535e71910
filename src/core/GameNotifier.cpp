#include "core/GameNotifier.h"

#include <algorithm>

#include "platform/io/Log.h"
#include "platform/scene/Clock.h"
#include "platform/scene/SingleInstance.h"

namespace ash {

void GameNotifier::Configure(const LayoutNode& node) {
  showDuration = layout::Float(node, "showDuration", showDuration);
  fadeDuration = layout::Float(node, "fadeDuration", fadeDuration);
}

void GameNotifier::Awake() {
  if (!ClaimSingleInstance(Instance, *this)) return;
  if (!messageText) Bind(messageText, "MessageText", Need::Optional);
  if (!canvasGroup) canvasGroup = gameObject->GetComponent<FadeGroup>();
  if (canvasGroup) canvasGroup->alpha = 0.0f;
}

void GameNotifier::OnDestroy() { ReleaseSingleInstance(Instance, *this); }

void GameNotifier::ShowMessage(std::string_view message) {
  if (!Instance) {
    Log::Warning("[GameNotifier] Не знайдено в сцені.");
    return;
  }
  Instance->StartMessageRoutine(std::string(message));
}

void GameNotifier::StartMessageRoutine(std::string message) {
  StopRoutine(currentRoutine);
  currentRoutine = StartRoutine(MessageRoutine(std::move(message)));
}

Routine GameNotifier::MessageRoutine(std::string message) {
  if (messageText) messageText->text = message;
  co_await Fade(0.0f, 1.0f, fadeDuration);
  co_await WaitSeconds(showDuration);
  co_await Fade(1.0f, 0.0f, fadeDuration);
  if (messageText) messageText->text.clear();
}

Routine GameNotifier::Fade(float from, float to, float duration) {
  float elapsed = 0.0f;
  while (elapsed < duration) {
    elapsed += Time::DeltaTime();
    if (canvasGroup) canvasGroup->alpha = from + std::clamp(elapsed / duration, 0.0f, 1.0f) * (to - from);
    co_await NextFrame();
  }
  if (canvasGroup) canvasGroup->alpha = to;
}

}  // namespace ash
