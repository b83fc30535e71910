#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Localization.h"
#include "platform/text/TextFormat.h"

namespace ash {

// Whole numbers as people read them in their language: English "12,500", Ukrainian and Russian
// "12 500" with a narrow no-break space (U+202F), which never breaks a line and which the game's
// fonts draw. Every whole number of credits, items, steps or kits on a screen comes through here,
// at the moment it is shown, so a language switch regroups it.

// The mark between groups of three digits in `language`.
[[nodiscard]] std::string_view DigitGroupMark(Localization::Language language);

// `value` grouped in the current language, or in `language`.
[[nodiscard]] std::string WholeNumber(long long value);
[[nodiscard]] std::string WholeNumber(long long value, Localization::Language language);

// A sum of money in whole credits, halves away from zero. Past what a counter can hold (a damaged
// save) it stops at the bound instead of the rounding's undefined result; NaN counts as 0.
[[nodiscard]] long long WholeCredits(float amount);
// The same grouped in the current language: every screen's money read-out.
[[nodiscard]] std::string MoneyText(float amount);

// `pattern` filled as FormatIndexed fills it, every whole number grouped in the current language.
// Floats keep their own form: decimal read-outs are never grouped.
[[nodiscard]] std::string FormatLocalised(std::string_view pattern, const std::vector<FormatArg>& args);

}  // namespace ash
