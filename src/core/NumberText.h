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

// The whole number a float is shown as: the nearest, halves away from zero (money is whole
// credits this way). Past what a counter can hold (a damaged save) it stops at the bound instead
// of the rounding's undefined result; NaN counts as 0. A notice takes this, not its text.
[[nodiscard]] long long NearestWhole(float value);
// A sum of money as every screen shows it: NearestWhole, grouped in the current language.
[[nodiscard]] std::string MoneyText(float amount);

// A number already written with its decimals ("1234.50", "-1234.5") with the thousands of its
// whole part grouped in the current language; the decimal point stays a point in every language,
// as every decimal read-out has always shown it. Text that does not start with digits is kept.
[[nodiscard]] std::string GroupedDecimal(std::string_view written);

// `pattern` filled as FormatIndexed fills it, every whole number grouped in the current language.
// Floats keep their own form: a decimal read-out is written first and grouped by GroupedDecimal.
[[nodiscard]] std::string FormatLocalised(std::string_view pattern, const std::vector<FormatArg>& args);

}  // namespace ash
