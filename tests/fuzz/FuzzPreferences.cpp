#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "platform/io/Preferences.h"

// Any bytes as "preferences.json": parsing never throws or crashes, every entry that comes out has
// a name that was in the text, and no text is longer than the bound.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ash::Preferences::Parsed parsed = ash::Preferences::Parse(text);
  if (!parsed.refused.empty() && (!parsed.values.empty() || !parsed.dropped.empty())) __builtin_trap();
  for (const auto& [key, value] : parsed.values) {
    if (key.size() > size) __builtin_trap();
    if (const auto* string = std::get_if<std::string>(&value);
        string && string->size() > ash::Preferences::kMaxTextBytes)
      __builtin_trap();
  }
  return 0;
}
