#include "items/ItemUtils.h"

#include <algorithm>
#include <cmath>

#include "platform/text/TextFormat.h"

namespace ash {

std::string ItemUtils::FloorToString(float value, int decimals) {
  decimals = std::clamp(decimals, 0, 7);
  const float scale = std::pow(10.0f, static_cast<float>(decimals));
  float floored = std::floor(value * scale) / scale;
  if (floored == 0.0f) floored = 0.0f;  // turns -0 into 0, so nothing reads "-0.0"
  return FixedToString(floored, decimals);
}

std::string ItemUtils::SmartToString(float value, int decimals) {
  if (value <= 1.0f) return FixedToString(1.0, std::clamp(decimals, 0, 7));
  return FloorToString(value, decimals);
}

}  // namespace ash
