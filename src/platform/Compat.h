#pragma once

// What one of our compilers lacks, in one place, so that the rest of the code reads the same on
// every front-end. The browser build's toolchain (clang 14 with its libc++) has coroutines only
// under std::experimental and no floating-point to_chars/from_chars.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#if __has_include(<coroutine>)
#include <coroutine>
namespace ash::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace ash::coro
#else
#include <experimental/coroutine>
namespace ash::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace ash::coro
#endif

namespace ash::compat {

// std::bit_cast, which the browser build's library lacks; both compilers have the builtin.
template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}

#if defined(__EMSCRIPTEN__)
// The shortest %g text that reads back as the same value: what to_chars gives, save that large
// whole numbers may come out in exponent form. Returns first when the buffer is too small.
template <typename Float>
char* ShortestChars(char* first, char* last, Float value) {
  const int maxDigits = sizeof(Float) == sizeof(float) ? 9 : 17;
  int length = 0;
  for (int digits = 1; digits <= maxDigits; ++digits) {
    length = std::snprintf(first, static_cast<std::size_t>(last - first), "%.*g", digits, static_cast<double>(value));
    if (length < 0 || length >= last - first) return first;
    if (static_cast<Float>(std::strtod(first, nullptr)) == value) break;
  }
  return first + length;
}

// Reads a number as from_chars does (no leading space or plus sign); returns the end of what was
// read, or null when nothing was.
template <typename Float>
const char* ParseFloat(const char* first, const char* last, Float& out) {
  if (first == last || *first == ' ' || *first == '+' || *first == '\t' || *first == '\n') return nullptr;
  const std::string text(first, last);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return nullptr;
  out = static_cast<Float>(value);
  return first + (end - text.c_str());
}
#else
template <typename Float>
char* ShortestChars(char* first, char* last, Float value) {
  const auto result = std::to_chars(first, last, value);
  return result.ec == std::errc{} ? result.ptr : first;
}

template <typename Float>
const char* ParseFloat(const char* first, const char* last, Float& out) {
  const auto result = std::from_chars(first, last, out);
  return result.ec == std::errc{} ? result.ptr : nullptr;
}
#endif

}  // namespace ash::compat
