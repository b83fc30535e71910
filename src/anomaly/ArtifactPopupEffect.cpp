/*
 * Flies a picture along an arc while fading it out, then destroys its own object. Launch sets the
 * sprite, takes the current place as the start and begins the Animate routine, which reads the
 * jump height from CurveAt once per frame. The curve is a list of evenly spaced samples that the
 * layout can replace.
 */
#include "anomaly/ArtifactPopupEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Scene.h"

namespace ash {

void ArtifactPopupEffect::Configure(const LayoutNode& node) {
  settings.jumpHeight = layout::Float(node, "jumpHeight", settings.jumpHeight);
  settings.duration = layout::Float(node, "duration", settings.duration);
  settings.endOffset = layout::Vec(node, "endOffset", settings.endOffset);
  if (const LayoutNode* it = layout::List(node, "jumpCurve"); it && !it->empty()) {
    std::vector<float> samples;
    for (const auto& v : *it) {
      // Entries that are not numbers are dropped, and if no number is left the earlier curve stays
      // in force.
      if (v.is_number()) samples.push_back(v.get<float>());
    }
    if (!samples.empty()) settings.jumpCurve = std::move(samples);
  }
}

void ArtifactPopupEffect::Awake() { FindWidgets(); }

void ArtifactPopupEffect::FindWidgets() {
  if (!iconImage) Bind(iconImage, "Icon");
  if (!canvasGroup) canvasGroup = gameObject->GetComponent<FadeGroup>();
  if (!canvasGroup) canvasGroup = gameObject->AddComponent<FadeGroup>();
  // A flying picture never catches a tap meant for the field under it.
  canvasGroup->blocksRaycasts = false;
}

float ArtifactPopupEffect::CurveAt(float t) const {
  if (settings.jumpCurve.empty()) return 0.0f;
  if (settings.jumpCurve.size() == 1) return settings.jumpCurve.front();
  const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(settings.jumpCurve.size() - 1);
  // The cap at size - 2 keeps i + 1 inside the list at t = 1. With the seven default samples, t =
  // 0.25 gives at = 1.5, i = 1 and f = 0.5, so the height is halfway between 0.55 and 0.9, or
  // 0.725.
  const auto i = std::min(static_cast<std::size_t>(at), settings.jumpCurve.size() - 2);
  const float f = at - static_cast<float>(i);
  return settings.jumpCurve[i] + (settings.jumpCurve[i + 1] - settings.jumpCurve[i]) * f;
}

void ArtifactPopupEffect::Launch(std::string_view sprite) {
  FindWidgets();
  if (iconImage) {
    iconImage->sprite = std::string(sprite);
    iconImage->gameObject->SetActive(true);
  }
  startPosition = gameObject->rect.offsetMin;
  canvasGroup->alpha = 1.0f;
  StartRoutine(Animate());
}

Routine ArtifactPopupEffect::Animate() {
  const Vec2 size = gameObject->rect.FixedSize();
  float elapsed = 0.0f;
  while (elapsed < settings.duration) {
    // Time is added before the picture is placed, so the last pass can have t above 1, which the
    // clamps below absorb. A duration of zero or less skips the loop and destroys the object at
    // once.
    elapsed += GetScene()->GetClock().deltaTime;
    const float t = elapsed / settings.duration;
    // The canvas has y growing downwards: an offset or a jump upwards is a smaller y.
    const float x = startPosition.x + settings.endOffset.x * std::min(t, 1.0f);
    const float y = startPosition.y - settings.endOffset.y * std::min(t, 1.0f) - CurveAt(t) * settings.jumpHeight;
    gameObject->rect.SetFixed(x, y, size.x, size.y);
    canvasGroup->alpha = std::clamp(1.0f - t, 0.0f, 1.0f);
    co_await NextFrame();
  }
  GetScene()->Destroy(gameObject);
}

}  // namespace ash
