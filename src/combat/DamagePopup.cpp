#include "combat/DamagePopup.h"

#include <algorithm>

#include "core/Localization.h"
#include "platform/scene/Scene.h"

namespace ash {

void DamagePopup::Awake() { FindWidgets(); }

void DamagePopup::FindWidgets() {
  if (!icon) Bind(icon, "Icon");
  if (!valueText) Bind(valueText, "ValueText");
  if (!fade) fade = gameObject->GetComponent<FadeGroup>();
  if (!fade) {
    // Every popup fades, whether or not its layout gave it a fade group.
    fade = gameObject->AddComponent<FadeGroup>();
  }
  // A rising number must never catch a press meant for the button under it.
  fade->blocksRaycasts = false;
}

void DamagePopup::Show(std::string_view sprite, const LocalText& text, const Color& colour) {
  FindWidgets();
  if (icon) icon->sprite = std::string(sprite);
  shown = text;
  if (!languageChanged.Connected()) {
    languageChanged = Localization::OnLanguageChanged.Connect([this] {
      if (animating && valueText) valueText->text = shown.Render();
    });
  }
  if (valueText) {
    valueText->text = shown.Render();
    valueText->color = colour;
  }
  startMin = gameObject->rect.offsetMin;
  startMax = gameObject->rect.offsetMax;
  elapsed = 0.0f;
  animating = true;
  fade->alpha = 1.0f;
  Place(0.0f);
}

void DamagePopup::Update() {
  if (!animating) return;
  elapsed += GetScene()->GetClock().deltaTime;
  Place(std::clamp(elapsed / kDuration, 0.0f, 1.0f));
  fade->alpha = std::clamp(1.0f - (elapsed - kHold) / (kDuration - kHold), 0.0f, 1.0f);
  if (elapsed >= kDuration) {
    animating = false;
    GetScene()->Destroy(gameObject);
  }
}

void DamagePopup::Place(float progress) {
  const Vec2 lift{0.0f, -kRise * progress};  // y grows downwards
  gameObject->rect.offsetMin = startMin + lift;
  gameObject->rect.offsetMax = startMax + lift;
}

}  // namespace ash
