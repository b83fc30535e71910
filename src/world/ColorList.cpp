/*
 * Turns a layout list of colour strings into Color values, all or nothing; an empty list gives an
 * empty result, not the fallback.
 */
#include "world/ColorList.h"

#include <optional>
#include <string>

#include "platform/io/Log.h"

namespace ash {

std::vector<Color> ReadColorList(const LayoutNode& node, std::string_view key, std::vector<Color> fallback,
                                 std::string_view owner) {
  const LayoutNode* it = layout::List(node, key);
  if (!it) return fallback;
  std::vector<Color> out;
  for (const auto& v : *it) {
    // The type is checked first because get<std::string> throws on a number.
    std::optional<Color> c = v.is_string() ? ParseColor(v.get<std::string>()) : std::nullopt;
    if (!c) {
      Log::Error("[" + std::string(owner) + "] Хибний колір у налаштуваннях '" + std::string(key) + "'");
      return fallback;
    }
    out.push_back(*c);
  }
  return out;
}

}  // namespace ash
