#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/TextFormat.h"

namespace ash {

// A text kept as the key of its pattern and its arguments, so that a notice already on screen can
// be shown again in another language. An argument is a plain value (a number, a name) or a text of
// its own (an item's name, a rarity), looked up again with the rest. A whole number is grouped as
// the language being shown writes it ("12,500", "12 500"): pass a sum as a number, never as its
// text, or a language switch would not regroup it.
class LocalText {
 public:
  struct Arg {
    Arg(FormatArg plain) : value(std::move(plain)) {}
    Arg(const char* plain) : value(plain) {}
    Arg(std::string plain) : value(std::move(plain)) {}
    Arg(std::string_view plain) : value(plain) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) Arg(T number) : value(number) {}
    Arg(float number) : value(number) {}
    Arg(double number) : value(number) {}
    Arg(LocalText text) : text{std::move(text)} {}

    FormatArg value{""};
    std::vector<LocalText> text;  // one text in the player's language, or none: `value` is shown
  };

  LocalText() = default;
  // The text of `key` in the current language, its placeholders filled with `args`.
  static LocalText Of(std::string_view key, std::vector<Arg> args = {});
  // A pattern that is the same in every language ("{0} {1}"), filled with texts that are not.
  static LocalText Pattern(std::string_view pattern, std::vector<Arg> args);
  // A text that is the same in every language (a name, a number).
  static LocalText Plain(std::string_view text);

  [[nodiscard]] std::string Render() const;
  [[nodiscard]] bool Empty() const { return key.empty() && pattern.empty(); }
  [[nodiscard]] const std::string& Key() const { return key; }

 private:
  std::string key;      // looked up on every render; empty: `pattern` is used as written
  std::string pattern;  // a pattern or plain text that needs no look-up
  std::vector<Arg> args;
};

}  // namespace ash
