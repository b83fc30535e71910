#include "platform/scene/CanvasShape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Compat.h"

namespace ash {

CanvasShape FitCanvas(float outputWidth, float outputHeight, Insets in) {
  if (outputWidth <= 0 || outputHeight <= 0) return {};
  // Insets that leave no screen to play on are not believed (a page measured mid-rotation).
  const float most = outputHeight * 0.25f;
  in.top = std::clamp(in.top, 0.0f, most);
  in.bottom = std::clamp(in.bottom, 0.0f, most);
  in.left = std::clamp(in.left, 0.0f, outputWidth * 0.25f);
  in.right = std::clamp(in.right, 0.0f, outputWidth * 0.25f);

  const float perPoint = kCanvasWidth / outputWidth;  // canvas px per output unit, width filled
  const float full = outputHeight * perPoint;
  const float covered = (in.top + in.bottom) * perPoint;
  float height = full;
  if (full - covered < kMinSafeHeight) {
    // Too wide: the height is filled and the canvas is narrower than the screen; the insets
    // then cover the same share of the canvas's height as of the screen's.
    height = kMinSafeHeight / (1.0f - (in.top + in.bottom) / outputHeight);
  } else if (full - covered > kMaxSafeHeight) {
    height = kMaxSafeHeight + covered;  // too tall: bars above and below
  }
  height = std::round(height);

  // Where the canvas is shown, and which part of each inset falls on it.
  const float scale = std::min(outputWidth / kCanvasWidth, outputHeight / height);
  const float shownW = kCanvasWidth * scale, shownH = height * scale;
  const float x0 = (outputWidth - shownW) / 2, y0 = (outputHeight - shownH) / 2;
  auto onCanvas = [scale](float inset, float bar) { return std::round(std::max(0.0f, inset - bar) / scale); };
  return {height, {onCanvas(in.top, y0), onCanvas(in.bottom, y0), onCanvas(in.left, x0), onCanvas(in.right, x0)}};
}

std::optional<CanvasShape> ParseCanvasShape(std::string_view text, std::string& error) {
  std::vector<float> numbers;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find_first_of(", ", at), text.size());
    const std::string_view word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    float value = 0;
    if (compat::ParseFloat(word.data(), word.data() + word.size(), value) != word.data() + word.size() ||
        !std::isfinite(value)) {
      error = "'" + std::string(word) + "' is no number";
      return std::nullopt;
    }
    numbers.push_back(value);
  }
  if (numbers.size() != 1 && numbers.size() != 3 && numbers.size() != 5) {
    error = "needs HEIGHT, HEIGHT TOP BOTTOM or HEIGHT TOP BOTTOM LEFT RIGHT";
    return std::nullopt;
  }
  numbers.resize(5, 0.0f);
  CanvasShape shape{numbers[0], {numbers[1], numbers[2], numbers[3], numbers[4]}};
  const Insets& in = shape.safeArea;
  if (shape.height < kMinSafeHeight / 2 || shape.height > kMaxSafeHeight * 2) {
    error = "the height must be 960 to 4800";
    return std::nullopt;
  }
  if (std::min({in.top, in.bottom, in.left, in.right}) < 0 || in.top + in.bottom > shape.height / 2 ||
      in.left + in.right > kCanvasWidth / 2) {
    error = "the insets must be 0 or more and leave half the canvas";
    return std::nullopt;
  }
  return shape;
}

}  // namespace ash
