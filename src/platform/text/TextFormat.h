#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ash {

// One argument of FormatIndexed. Integers print as decimal, floats in their default form
// (FloatToString) unless the placeholder asks for "F<N>". A double is narrowed to float, since the
// game's numbers are floats and a double literal would otherwise be ambiguous.
struct FormatArg {
  std::variant<std::string, long long, float> value;

  FormatArg(std::string text) : value(std::move(text)) {}
  FormatArg(std::string_view text) : value(std::string(text)) {}
  FormatArg(const char* text) : value(std::string(text ? text : "")) {}
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
           !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>) FormatArg(T number)
      : value(static_cast<long long>(number)) {}
  FormatArg(float number) : value(number) {}
  FormatArg(double number) : value(static_cast<float>(number)) {}
  FormatArg(bool) = delete;  // almost always a mistake in a localised text
};

// Fills numbered placeholders {0}, {1}, ... in a localised pattern. Never throws: a placeholder
// whose index has no argument, or a malformed brace, is left as written. "{{" and "}}" are literal
// braces. A format part after a colon, "{0:F1}", prints a number (float or integer) fixed with that
// many decimals; any other format part prints the default form, and strings ignore it.
std::string FormatIndexed(std::string_view pattern, std::initializer_list<FormatArg> args);
std::string FormatIndexed(std::string_view pattern, const std::vector<FormatArg>& args);
// As FormatIndexed, with every integer in the default form written by GroupDigits with `separator`.
std::string FormatIndexedGrouped(std::string_view pattern, const std::vector<FormatArg>& args,
                                 std::string_view separator);

// The digits of a whole number in threes from the right, joined by `separator`: (-1234567, ",")
// gives "-1,234,567"; an empty separator gives the bare digits.
std::string GroupDigits(long long value, std::string_view separator);
// The same for a number already written: the run of digits after an optional "-" is grouped and
// the rest (decimals, a suffix) kept: ("-1234.50", ",") gives "-1,234.50".
std::string GroupDigits(std::string_view written, std::string_view separator);

// The default number format of a float, for screens and log lines: at most 7 significant
// digits, trailing zeros dropped, no exponent for magnitudes from 1e-7 to 1e16 (0.70000005f ->
// "0.7", 3.0f -> "3", 123456789.0f -> "123456800"; 3.4e38f -> "3.402823e+38"). Non-finite values
// give "nan", "inf", "-inf".
std::string FloatToString(float value);

// The shortest text that reads back as the same float (std::to_chars), for files.
std::string FloatToRoundTripString(float value);

// Fixed-point with exactly `decimals` places ("F2" style), with std::snprintf("%.*f") semantics:
// the exact binary value is rounded by the C library (ties to even in the default rounding mode),
// so 2.675 gives "2.67" and 0.125 with 2 places gives "0.12". `decimals` is clamped to [0, 99].
std::string FixedToString(double value, int decimals);

}  // namespace ash
