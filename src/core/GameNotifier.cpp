/*
 * Fades a message label in, holds it and fades it out. The static ShowMessage calls go through
 * Instance; while that is null, a message is logged as a warning and dropped. The current message
 * stays in `shown` as a LocalText, which both the routine and the language listener render.
 */
#include "core/GameNotifier.h"

#include <algorithm>

#include "core/Localization.h"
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
  languageChanged = Localization::OnLanguageChanged.Connect([this] {
    // MessageRoutine clears the label when it ends, so a language switch after that does not bring
    // an old message back.
    if (messageText && !messageText->text.empty()) messageText->text = shown.Render();
  });
}

void GameNotifier::OnDestroy() { ReleaseSingleInstance(Instance, *this); }

void GameNotifier::ShowMessage(const LocalText& message) {
  if (!Instance) {
    Log::Warning("[GameNotifier] Не знайдено в сцені.");
    return;
  }
  Instance->StartMessageRoutine(message);
}

void GameNotifier::ShowMessage(std::string_view message) { ShowMessage(LocalText::Plain(message)); }

void GameNotifier::StartMessageRoutine(LocalText message) {
  // The old routine stops first; otherwise two fades would write the same alpha and the older one
  // would clear the newer text.
  StopRoutine(currentRoutine);
  shown = std::move(message);
  currentRoutine = StartRoutine(MessageRoutine());
}

Routine GameNotifier::MessageRoutine() {
  if (messageText) messageText->text = shown.Render();
  co_await Fade(0.0f, 1.0f, fadeDuration);
  co_await WaitSeconds(showDuration);
  co_await Fade(1.0f, 0.0f, fadeDuration);
  if (messageText) messageText->text.clear();
}

Routine GameNotifier::Fade(float from, float to, float duration) {
  float elapsed = 0.0f;
  // A zero duration skips the loop, and with it the division; the line after the loop sets the end
  // value.
  while (elapsed < duration) {
    elapsed += Time::DeltaTime();
    if (canvasGroup) canvasGroup->alpha = from + std::clamp(elapsed / duration, 0.0f, 1.0f) * (to - from);
    co_await NextFrame();
  }
  if (canvasGroup) canvasGroup->alpha = to;
}

}  // namespace ash
