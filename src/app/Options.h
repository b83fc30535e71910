#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ash {

struct Options {
  std::string dataDir;  // empty: the platform's per-user folder
  std::optional<std::uint64_t> seed;
  bool headless = false;
  std::string script;
  std::optional<int> frames;
  std::string canvas;      // headless: "HEIGHT[,TOP,BOTTOM[,LEFT,RIGHT]]" (ParseCanvasShape)
  std::string importFile;  // an exported game to import before the game starts
  bool version = false;
  bool help = false;
};

struct OptionsResult {
  Options options;
  std::string error;  // one line, empty when the command line was good
};

OptionsResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace ash
