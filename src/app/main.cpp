/*
 * Parses the command line and starts the game; a bad command line exits with 2, while help, then
 * version, print and exit with 0 without starting it.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = ash::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "ashwalker: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(ash::UsageText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("ashwalker %s\n", ASH_VERSION);
    return 0;
  }
  return ash::RunApp(parsed.options);
}
