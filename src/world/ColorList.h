#pragma once

#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

// A list of "#RRGGBB" colours from a layout setting. A missing key keeps the fallback; a list with
// an entry that is no colour is an error naming the owner, and keeps the fallback too.
std::vector<Color> ReadColorList(const LayoutNode& node, std::string_view key, std::vector<Color> fallback,
                                 std::string_view owner);

}  // namespace ash
