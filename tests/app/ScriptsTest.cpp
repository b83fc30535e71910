#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace ash::test {
namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Every script under tests/scripts plays through the real game binary, headless, and ends well.
TEST(GameScripts, EveryScriptRunsToItsEnd) {
  const fs::path folder = fs::path(ASH_SOURCE_DATA_DIR).parent_path() / "tests" / "scripts";
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".txt") continue;
    ++count;
    TempDir data;
    // Run inside the data folder, so a script's relative dump and shot files land there.
    const std::string command = "cd " + Quote(data.Path().string()) + " && " + Quote(ASH_BINARY_PATH) +
                                " --headless --seed 7 --data-dir " + Quote(data.Path().string()) + " --script " +
                                Quote(entry.path().string()) + " > " + Quote((data / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << entry.path().filename() << ":\n" << data.Read("out.txt");
  }
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace ash::test
