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

long long WholeCredits(float amount) {
  constexpr double kBound = 9.0e18;  // below the largest long long, and a float's whole number
  if (std::isnan(amount)) return 0;
  const double value = static_cast<double>(amount);
  if (!(std::fabs(value) < kBound)) return value < 0 ? -static_cast<long long>(kBound) : static_cast<long long>(kBound);
  return std::llround(value);
}

std::string MoneyText(float amount) { return WholeNumber(WholeCredits(amount)); }

std::string FormatLocalised(std::string_view pattern, const std::vector<FormatArg>& args) {
  return FormatIndexedGrouped(pattern, args, DigitGroupMark(Localization::language));
}

}  // namespace ash
