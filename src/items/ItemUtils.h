#pragma once

#include <string>

namespace ash {

// Shared item helpers. Number read-outs round down, never up, so a shown value is never more
// than the player has.
class ItemUtils {
 public:
  // value rounded down to `decimals` places, printed with exactly that many places.
  static std::string FloorToString(float value, int decimals);
  // As FloorToString above 1; at or below 1 it reads 1, so health never shows 0 while alive.
  static std::string SmartToString(float value, int decimals);
};

}  // namespace ash
