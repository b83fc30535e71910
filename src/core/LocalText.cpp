#include "core/LocalText.h"

#include "core/Localization.h"
#include "core/NumberText.h"

namespace ash {

LocalText LocalText::Of(std::string_view key, std::vector<Arg> args) {
  LocalText t;
  t.key = std::string(key);
  t.args = std::move(args);
  return t;
}

LocalText LocalText::Pattern(std::string_view pattern, std::vector<Arg> args) {
  LocalText t;
  t.pattern = std::string(pattern);
  t.args = std::move(args);
  return t;
}

LocalText LocalText::Plain(std::string_view text) { return Pattern(text, {}); }

std::string LocalText::Render() const {
  std::string base = key.empty() ? pattern : Localization::GetLocalisedValue(key);
  // A plain text is shown as written: braces in a name are not placeholders.
  if (args.empty()) return base;
  std::vector<FormatArg> filled;
  filled.reserve(args.size());
  for (const Arg& a : args) filled.push_back(a.text.empty() ? a.value : FormatArg(a.text.front().Render()));
  // Whole numbers are grouped now, in the language being shown, not when the notice was made.
  return FormatLocalised(base, filled);
}

}  // namespace ash
