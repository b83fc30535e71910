#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace ash {

// The parts of a screen that a notch, rounded corners or a home bar may cover.
struct Insets {
  float top = 0, bottom = 0, left = 0, right = 0;
  friend bool operator==(const Insets&, const Insets&) = default;
};

// The canvas is 1080 wide; its height follows the screen's shape, so that a tall phone shows
// no bars. The part between the safe insets stays 1920 to 2400 high: the layouts are made for
// 1920 and spread up to 2400; a screen of another shape shows the nearest bound centred.
inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kMinSafeHeight = 1920.0f;
inline constexpr float kMaxSafeHeight = 2400.0f;

struct CanvasShape {
  float height = kMinSafeHeight;
  Insets safeArea;  // in canvas px, only where they overlap the canvas as it is shown
  friend bool operator==(const CanvasShape&, const CanvasShape&) = default;
};

// The canvas for an output of the given size and insets (one unit for all: window points, CSS
// px). The canvas is shown as large as fits, centred (Window::Letterbox).
CanvasShape FitCanvas(float outputWidth, float outputHeight, Insets outputInsets = {});

// A canvas given by hand (headless runs, tests): "HEIGHT[,TOP,BOTTOM[,LEFT,RIGHT]]" in canvas px,
// commas or spaces between. None, with the reason, when it is not a canvas the game can use.
std::optional<CanvasShape> ParseCanvasShape(std::string_view text, std::string& error);

}  // namespace ash
