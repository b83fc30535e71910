/*
 * Turns the command-line words into an Options value or a one-line error. Words are read from left
 * to right and the first bad one ends the parse, with the options before it already set, so
 * callers must look at the error first. A repeated option overwrites its earlier value.
 */
#include "app/Options.h"

#include <charconv>

#include "platform/scene/CanvasShape.h"

namespace ash {

namespace {
// The whole string must be used up: "12x" stops at the x and fails, as do an empty string, a
// leading space or plus sign, and a number too large for T. An unsigned T refuses a minus sign
// too.
template <typename T>
bool ParseNumber(const std::string& s, T& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && ptr == s.data() + s.size() && !s.empty();
}
}  // namespace

OptionsResult ParseOptions(const std::vector<std::string>& args) {
  OptionsResult result;
  Options& o = result.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next word and moves `i` onto it, so the loop does not read it as an option. Any
    // word will do, even one with dashes: `--script --headless` makes `--headless` the script.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        result.error = "option " + arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--data-dir") {
      if (!value(o.dataDir)) return result;
      // An empty dataDir stands for the per-user folder, so an empty value given on purpose is
      // refused rather than silently taken as that.
      if (o.dataDir.empty()) {
        result.error = "option --data-dir needs a folder";
        return result;
      }
    } else if (arg == "--seed") {
      if (!value(v)) return result;
      std::uint64_t seed = 0;
      if (!ParseNumber(v, seed)) {
        result.error = "option --seed needs a whole number, not '" + v + "'";
        return result;
      }
      o.seed = seed;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--script") {
      if (!value(o.script)) return result;
    } else if (arg == "--canvas") {
      if (!value(o.canvas)) return result;
      std::string why;
      // Only checks the shape; the option keeps the text itself.
      if (!ParseCanvasShape(o.canvas, why)) {
        result.error = "option --canvas: " + why;
        return result;
      }
    } else if (arg == "--import") {
      if (!value(o.importFile)) return result;
    } else if (arg == "--frames") {
      if (!value(v)) return result;
      int frames = 0;
      // "-1" is a good int, so the sign needs its own test. Zero frames is accepted.
      if (!ParseNumber(v, frames) || frames < 0) {
        result.error = "option --frames needs a whole number of frames, not '" + v + "'";
        return result;
      }
      o.frames = frames;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else {
      result.error = "unknown option '" + arg + "' (see --help)";
      return result;
    }
  }
  return result;
}

std::string UsageText() {
  return "Usage: ashwalker [options]\n"
         "  --data-dir DIR   keep saves, preferences and the log in DIR\n"
         "  --seed N         seed the random source (default: from the clock)\n"
         "  --headless       run without a window, on a virtual clock\n"
         "  --script FILE    drive the game with the commands in FILE (headless)\n"
         "  --frames N       run N frames, then close the game as a player would\n"
         "  --canvas H[,T,B[,L,R]]  headless: a canvas H px high with safe insets (default 1920)\n"
         "  --import FILE    import an exported game (the current one is kept as a backup)\n"
         "  --version        print the version\n"
         "  --help           print this help\n";
}

}  // namespace ash
