#pragma once

#include "platform/Math.h"

namespace ash {

// Where an object sits inside its parent: two anchor points as fractions of the parent's
// rectangle plus pixel offsets from them (y grows downwards). A fixed box has both anchors at
// the parent's top-left; a stretched one has anchors (0,0) and (1,1) and inset offsets.
struct RectTransform {
  Vec2 anchorMin{0, 0};
  Vec2 anchorMax{0, 0};
  Vec2 offsetMin{0, 0};
  Vec2 offsetMax{100, 100};

  static RectTransform Fixed(float x, float y, float w, float h) { return {{0, 0}, {0, 0}, {x, y}, {x + w, y + h}}; }
  static RectTransform Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0) {
    return {{0, 0}, {1, 1}, {left, top}, {-right, -bottom}};
  }

  [[nodiscard]] Rect Resolve(const Rect& parent) const {
    float x0 = parent.x + anchorMin.x * parent.w + offsetMin.x;
    float y0 = parent.y + anchorMin.y * parent.h + offsetMin.y;
    float x1 = parent.x + anchorMax.x * parent.w + offsetMax.x;
    float y1 = parent.y + anchorMax.y * parent.h + offsetMax.y;
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // Size when both anchors coincide (what layout groups read as the preferred size).
  [[nodiscard]] Vec2 FixedSize() const { return {offsetMax.x - offsetMin.x, offsetMax.y - offsetMin.y}; }
  void SetFixed(float x, float y, float w, float h) { *this = Fixed(x, y, w, h); }
};

}  // namespace ash
