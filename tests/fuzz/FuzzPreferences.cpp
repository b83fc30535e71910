#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/io/Log.h"
#include "platform/io/Preferences.h"

namespace {

// Puts the parsed values into the store, as opening the file would.
void Fill(const ash::Preferences::Parsed& parsed) {
  ash::Preferences& prefs = ash::Preferences::Instance();
  prefs.Reset();
  for (const auto& [key, value] : parsed.values) {
    if (const int* number = std::get_if<int>(&value)) {
      prefs.SetInt(key, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
      prefs.SetFloat(key, *real);
    } else {
      prefs.SetString(key, std::get<std::string>(value));
    }
  }
}

// The checked reads the game makes of its values, with its kinds of range (depths, counts, the
// store's order counter, a state, a one-time mark; volumes, play time, last uses, ad seconds),
// applied to every key the text holds: a read gives a value of its kind in its range, or the
// fallback with the entry gone from the store.
void ReadEveryValue(const ash::Preferences::Parsed& parsed) {
  struct IntRange {
    int lo, hi;
  };
  static constexpr IntRange kInts[] = {{0, 100000}, {0, INT_MAX}, {1, INT_MAX - 1}, {0, 2}, {1, 1}};
  struct FloatRange {
    float lo, hi;
  };
  static constexpr FloatRange kFloats[] = {{0.0f, 1.0f}, {0.0f, 3.2e9f}, {-1.0f, 3.2e9f}, {0.0f, 600.0f}};
  ash::Preferences& prefs = ash::Preferences::Instance();
  for (const auto& range : kInts) {
    Fill(parsed);
    for (const auto& [key, value] : parsed.values) {
      const int* stored = std::get_if<int>(&value);
      const bool good = stored && *stored >= range.lo && *stored <= range.hi;
      const int read = prefs.ReadInt(key, range.lo, range.hi, -1);
      if (good ? read != *stored : read != -1) __builtin_trap();
      if (prefs.HasKey(key) != good) __builtin_trap();
    }
  }
  for (const auto& range : kFloats) {
    Fill(parsed);
    for (const auto& [key, value] : parsed.values) {
      const float* stored = std::get_if<float>(&value);
      const bool good = stored && std::isfinite(*stored) && *stored >= range.lo && *stored <= range.hi;
      const float read = prefs.ReadFloat(key, range.lo, range.hi, -7.0f);
      if (good ? read != *stored : read != -7.0f) __builtin_trap();
      if (prefs.HasKey(key) != good) __builtin_trap();
    }
  }
  prefs.Reset();
}

}  // namespace

// Any bytes as "preferences.json": parsing never throws or crashes, every entry that comes out has
// a name that was in the text, and no text is longer than the bound. The values then reach the
// game's checked reads (ReadEveryValue).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    ash::Log::SetStderr(false);  // every dropped value is logged
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ash::Preferences::Parsed parsed = ash::Preferences::Parse(text);
  if (!parsed.refused.empty() && (!parsed.values.empty() || !parsed.dropped.empty())) __builtin_trap();
  for (const auto& [key, value] : parsed.values) {
    if (key.size() > size) __builtin_trap();
    if (const auto* string = std::get_if<std::string>(&value);
        string && string->size() > ash::Preferences::kMaxTextBytes)
      __builtin_trap();
  }
  ReadEveryValue(parsed);
  return 0;
}
