#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// The picture of a found artifact that jumps out of the field and fades away, then removes
// itself. Its widgets: the child "Icon" and a fade group on its own object. Layout settings:
// "jumpHeight", "duration", "endOffset" ([x, y], y up as the eye reads a jump) and "jumpCurve"
// (heights over normalised time, evenly spaced from 0 to 1).
class ArtifactPopupEffect : public Component {
  ASH_COMPONENT(ArtifactPopupEffect)
 public:
  Image* iconImage = nullptr;
  FadeGroup* canvasGroup = nullptr;
  struct Settings {
    float jumpHeight = 150.0f;
    float duration = 1.2f;
    Vec2 endOffset{300.0f, -200.0f};
    std::vector<float> jumpCurve{0.0f, 0.55f, 0.9f, 1.0f, 0.9f, 0.55f, 0.0f};
  } settings;
  Vec2 startPosition;

  ArtifactPopupEffect() = default;

  void Configure(const LayoutNode& node);
  void Awake() override;

  void Launch(std::string_view sprite);
  // The curve's height at normalised time t (clamped to 0..1), read between its samples.
  [[nodiscard]] float CurveAt(float t) const;

 private:
  void FindWidgets();
  Routine Animate();
};

}  // namespace ash
