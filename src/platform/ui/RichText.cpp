/*
 * Splits marked-up text into runs of one colour and weight. ParseRichText walks the text, asks
 * ReadTag at each position whether a tag starts there, and closes the current run before a tag
 * changes the style.
 */
#include "platform/ui/RichText.h"

namespace ash {

namespace {

struct Tag {
  enum class Kind { None, ColorOpen, ColorClose, BoldOpen, BoldClose } kind = Kind::None;
  Color color;
  size_t length = 0;
};

// Needs at to be inside the text. Kind None means that the character is plain text, which covers
// an unclosed "<", an unknown tag and a colour that does not parse. The length counts both
// brackets: "<b>" gives 3.
Tag ReadTag(std::string_view text, size_t at) {
  if (text[at] != '<') return {};
  size_t close = text.find('>', at);
  if (close == std::string_view::npos) return {};
  std::string_view body = text.substr(at + 1, close - at - 1);
  size_t length = close - at + 1;
  if (body == "/color") return {Tag::Kind::ColorClose, {}, length};
  if (body == "b") return {Tag::Kind::BoldOpen, {}, length};
  if (body == "/b") return {Tag::Kind::BoldClose, {}, length};
  if (body.starts_with("color=")) {
    std::string_view value = body.substr(6);
    // The size check keeps a lone quote from being taken as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (auto color = ParseColor(value)) return {Tag::Kind::ColorOpen, *color, length};
  }
  return {};
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor, bool bold) {
  std::vector<TextRun> runs;
  // The base colour stays at the bottom of the stack, so back() is valid even after a surplus
  // "</color>".
  std::vector<Color> colors{baseColor};
  int boldDepth = bold ? 1 : 0;
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    runs.push_back({current, colors.back(), boldDepth > 0});
    current.clear();
  };
  for (size_t i = 0; i < text.size();) {
    Tag tag = ReadTag(text, i);
    switch (tag.kind) {
      case Tag::Kind::None:
        current += text[i++];
        continue;
      case Tag::Kind::ColorOpen:
        flush();
        // The tag's alpha is scaled by that of the base, so coloured words fade with the rest: 0.5
        // on a base of 0.5 gives 0.25.
        colors.push_back(tag.color.WithAlpha(tag.color.a * baseColor.a));
        break;
      case Tag::Kind::ColorClose:
        flush();
        if (colors.size() > 1) colors.pop_back();
        break;
      case Tag::Kind::BoldOpen:
        flush();
        ++boldDepth;
        break;
      case Tag::Kind::BoldClose:
        flush();
        if (boldDepth > 0) --boldDepth;
        break;
    }
    i += tag.length;
  }
  flush();
  return runs;
}

// Uses the same parser as the styled text, so both agree on what counts as a tag; the colour
// passed does not matter.
std::string StripRichText(std::string_view text) {
  std::string out;
  for (const auto& run : ParseRichText(text, Color{})) out += run.text;
  return out;
}

}  // namespace ash
