/*
 * Builds display text from patterns and numbers. The public FormatIndexed variants all run through
 * one left-to-right scan in Format, which copies plain text, settles doubled or malformed braces,
 * and hands each placeholder that has an argument to AppendArg. AppendArg picks the writer:
 * FixedToString for a number whose format gives decimals, otherwise GroupDigits for integers and
 * FloatToString for floats. Nothing is kept between calls.
 */
#include "platform/text/TextFormat.h"

#include "platform/Compat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace ash {
namespace {

constexpr int MaxDecimals = 99;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "F<N>" / "f<N>" gives N; anything else means the default form.
std::optional<int> FixedDecimals(std::string_view format) {
  // "F2" gives 2, while a bare "F", "F2x" or "F100" gives nullopt and so the default form; the
  // number must run to the end of the format.
  if (format.size() < 2 || (format[0] != 'F' && format[0] != 'f')) return std::nullopt;
  int decimals = 0;
  const char* begin = format.data() + 1;
  const char* end = format.data() + format.size();
  const auto [rest, error] = std::from_chars(begin, end, decimals);
  if (error != std::errc() || rest != end || decimals > MaxDecimals) return std::nullopt;
  return decimals;
}

void AppendArg(std::string& out, const FormatArg& arg, std::string_view format, std::string_view separator) {
  const auto decimals = FixedDecimals(format);
  if (const auto* text = std::get_if<std::string>(&arg.value)) {
    out += *text;
  } else if (const auto* integer = std::get_if<long long>(&arg.value)) {
    // The separator matters only for an integer in its default form: with "," 1234567 becomes
    // "1,234,567", but under "F1" it is "1234567.0".
    out += decimals ? FixedToString(static_cast<double>(*integer), *decimals) : GroupDigits(*integer, separator);
  } else {
    const float number = std::get<float>(arg.value);
    out += decimals ? FixedToString(number, *decimals) : FloatToString(number);
  }
}

std::string Format(std::string_view pattern, const FormatArg* args, std::size_t count,
                   std::string_view separator = {}) {
  std::string out;
  out.reserve(pattern.size() + 16 * count);
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '}') {
      // "}}" is one literal brace; a lone "}" is malformed and stays as written.
      out += '}';
      i += (i + 1 < pattern.size() && pattern[i + 1] == '}') ? 2 : 1;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // A placeholder is "{" digits [":" format] "}", the format holding no brace.
    std::size_t j = i + 1;
    while (j < pattern.size() && IsDigit(pattern[j])) ++j;
    const std::size_t digitsEnd = j;
    std::string_view format;
    if (j < pattern.size() && pattern[j] == ':') {
      const std::size_t formatBegin = ++j;
      while (j < pattern.size() && pattern[j] != '{' && pattern[j] != '}') ++j;
      format = pattern.substr(formatBegin, j - formatBegin);
    }
    // Catches "{}", "{x}" and an unclosed "{0". Only the brace is consumed, so "{x{0}" with the
    // argument 5 still gives "{x5".
    if (digitsEnd == i + 1 || j >= pattern.size() || pattern[j] != '}') {
      out += '{';  // malformed: keep the brace and read on from the next character
      ++i;
      continue;
    }
    std::size_t index = 0;
    bool inRange = true;
    for (std::size_t k = i + 1; k < digitsEnd; ++k) {
      index = index * 10 + static_cast<std::size_t>(pattern[k] - '0');
      if (index >= count) {
        inRange = false;  // also stops overflow on absurdly long indices
        break;
      }
    }
    if (!inRange || index >= count) {
      out.append(pattern.substr(i, j + 1 - i));
    } else {
      // The inserted text goes straight to the output and is not scanned again, so an argument
      // containing "{1}" appears literally.
      AppendArg(out, args[index], format, separator);
    }
    i = j + 1;
  }
  return out;
}

}  // namespace

std::string FormatIndexed(std::string_view pattern, std::initializer_list<FormatArg> args) {
  return Format(pattern, args.begin(), args.size());
}

std::string FormatIndexed(std::string_view pattern, const std::vector<FormatArg>& args) {
  return Format(pattern, args.data(), args.size());
}

std::string FormatIndexedGrouped(std::string_view pattern, const std::vector<FormatArg>& args,
                                 std::string_view separator) {
  return Format(pattern, args.data(), args.size(), separator);
}

std::string GroupDigits(long long value, std::string_view separator) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // room. It writes no terminator, hence the length taken from result.ptr.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return GroupDigits(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), separator);
}

std::string GroupDigits(std::string_view written, std::string_view separator) {
  const std::size_t sign = written.starts_with('-') ? 1 : 0;
  std::size_t end = sign;
  while (end < written.size() && IsDigit(written[end])) ++end;
  if (separator.empty()) return std::string(written);
  std::string out(written.substr(0, sign));
  for (std::size_t i = sign; i < end; ++i) {
    // Counts the digits left in the run: in "-1234.50" end is 5, so the separator falls before
    // index 2 and gives "-1,234.50". The first test keeps "123" from starting with a separator.
    if (i > sign && (end - i) % 3 == 0) out += separator;
    out += written[i];
  }
  out += written.substr(end);
  return out;
}

std::string FloatToString(float value) {
  if (!std::isfinite(value)) return FloatToRoundTripString(value);
  // Zero must leave before the logarithm below, which would be minus infinity and cannot be
  // converted to int.
  if (value == 0.0f) return "0";  // also -0
  // Rounded to 7 significant digits, then written out without an exponent, as people read it.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(value));
  const double rounded = std::strtod(buffer, nullptr);
  const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
  // Beyond what a screen shows sensibly, the short scientific form.
  if (exponent < -7 || exponent > 15) {
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
  }
  // Keeps 7 significant digits: 0.70000005f has exponent -1, so 7 decimals give "0.7000000",
  // trimmed below to "0.7"; 123456789.0f has exponent 8, so no decimals are written and the
  // rounded value gives "123456800".
  std::string text = FixedToString(rounded, std::max(0, 6 - exponent));
  // Without a point the zeros belong to the number: "100" must not shrink to "1".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

std::string FloatToRoundTripString(float value) {
  char buffer[64];
  return std::string(buffer, compat::ShortestChars(buffer, buffer + sizeof buffer, value));
}

std::string FixedToString(double value, int decimals) {
  decimals = std::clamp(decimals, 0, MaxDecimals);
  char small[64];
  // snprintf returns the full length even when the text does not fit, so the second pass can
  // allocate exactly enough.
  const int length = std::snprintf(small, sizeof small, "%.*f", decimals, value);
  if (length < 0) return {};
  if (static_cast<std::size_t>(length) < sizeof small) return std::string(small, static_cast<std::size_t>(length));
  // Large magnitudes (up to ~1e308) need more room than the usual case.
  std::string big(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(big.data(), big.size(), "%.*f", decimals, value);
  big.resize(static_cast<std::size_t>(length));
  return big;
}

}  // namespace ash
