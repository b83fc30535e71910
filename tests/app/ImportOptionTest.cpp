#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace ash::test {
namespace {

// `--import FILE` through the real binary: a good file replaces the save (the old one kept as a
// backup) and the game starts; a wrong one is refused with one line and exit code 1.
TEST(ImportOption, ImportsAGoodFileAndRefusesAWrongOne) {
  TempDir data;
  const std::string good = (data.Path() / "good.ashsave").string();
  const std::string bad = (data.Path() / "bad.ashsave").string();
  std::ofstream(good)
      << R"({"format": "ashwalker-save", "version": 1, "save": {"playerData": {"playerClassKey": "Scientist", "currentLocationKey": 1}}, "snapshot": null})";
  std::ofstream(bad) << "not a game";
  std::ofstream(data.Path() / "save.json") << R"({"playerData": {"playerClassKey": "Stalker"}})";
  auto run = [&](const std::string& file) {
    const std::string command = std::string(ASH_BINARY_PATH) + " --headless --frames 2 --data-dir '" +
                                data.Path().string() + "' --import '" + file + "' > '" +
                                (data.Path() / "out.txt").string() + "' 2>&1";
    return std::system(command.c_str());
  };
  EXPECT_NE(run(bad), 0);
  EXPECT_NE(data.Read("out.txt").find("bad.ashsave was not imported: not a JSON object"), std::string::npos)
      << data.Read("out.txt");
  EXPECT_NE(data.Read("save.json").find("Stalker"), std::string::npos);
  EXPECT_EQ(run(good), 0) << data.Read("out.txt");
  EXPECT_NE(data.Read("out.txt").find("imported"), std::string::npos);
  EXPECT_NE(data.Read("save.json").find("Scientist"), std::string::npos);
}

}  // namespace
}  // namespace ash::test
