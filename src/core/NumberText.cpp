/*
 * Writes numbers with the digit group mark of a language. The grouping functions that take no
 * language read Localization::language when called, so a string made earlier keeps its old mark
 * after a switch.
 */
#include "core/NumberText.h"

#include <cmath>

namespace ash {

std::string_view DigitGroupMark(Localization::Language language) {
  switch (language) {
    case Localization::Language::English:
      return ",";
    case Localization::Language::Russ:
    case Localization::Language::Ukraine:
      return "\u202F";
  }
  return ",";
}

std::string WholeNumber(long long value) { return WholeNumber(value, Localization::language); }

std::string WholeNumber(long long value, Localization::Language language) {
  return GroupDigits(value, DigitGroupMark(language));
}

long long NearestWhole(float value) {
  constexpr double kBound = 9.0e18;  // below the largest long long, and a float's whole number
  // NaN is caught first: every comparison with it is false, so the bound check below would return
  // the positive bound.
  if (std::isnan(value)) return 0;
  const double wide = static_cast<double>(value);
  if (!(std::fabs(wide) < kBound)) return wide < 0 ? -static_cast<long long>(kBound) : static_cast<long long>(kBound);
  return std::llround(wide);
}

// In English, 12499.5 rounds to 12500 and is written "12,500".
std::string MoneyText(float amount) { return WholeNumber(NearestWhole(amount)); }

std::string GroupedDecimal(std::string_view written) {
  return GroupDigits(written, DigitGroupMark(Localization::language));
}

std::string FormatLocalised(std::string_view pattern, const std::vector<FormatArg>& args) {
  return FormatIndexedGrouped(pattern, args, DigitGroupMark(Localization::language));
}

}  // namespace ash
