#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace ash {

// One stretch of text with one look, from rich text such as
// "Found <color=#FF8000>Old Lantern</color> <b>x2</b>". Unknown or broken tags stay as text.
struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
};

std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor, bool bold = false);
// The text a reader sees: tags removed.
std::string StripRichText(std::string_view text);

}  // namespace ash
