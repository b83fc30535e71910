#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/TempDir.h"

namespace ash {
namespace {

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs the real game binary with the given (already quoted) arguments; stdout and stderr land
// in the temporary folder.
class AppBinaryTest : public ::testing::Test {
 protected:
  int Run(const std::string& args) {
    const std::string command = Quote(ASH_BINARY_PATH) + " " + args + " >" + Quote((folder / "out.txt").string()) +
                                " 2>" + Quote((folder / "err.txt").string()) + " </dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Headless() const { return "--headless --data-dir " + Quote((folder / "data dir").string()); }
  std::string Script(const std::string& text) {
    folder.Write("it's a script.txt", text);
    return "--script " + Quote((folder / "it's a script.txt").string());
  }
  std::string Stderr() const { return folder.Read("err.txt"); }

  test::TempDir folder;
};

TEST_F(AppBinaryTest, HeadlessFramesRunAndExitCleanly) {
  EXPECT_EQ(Run("--frames 2 " + Headless()), 0) << Stderr();
  EXPECT_EQ(Run(Headless() + " " + Script("frames 3\nquit\nexpect Nowhere x\n")), 0) << Stderr();
}

TEST_F(AppBinaryTest, BadOptionExitsWithTwoAndOneLineOnStderr) {
  EXPECT_EQ(Run("--bogus"), 2);
  EXPECT_EQ(Stderr(), "ashwalker: unknown option '--bogus' (see --help)\n");
}

TEST_F(AppBinaryTest, UnreadableScriptExitsWithTwo) {
  EXPECT_EQ(Run(Headless() + " --script " + Quote((folder / "missing.txt").string())), 2);
  EXPECT_EQ(Stderr(), "ashwalker: cannot read script " + (folder / "missing.txt").string() + "\n");
}

TEST_F(AppBinaryTest, FailingExpectExitsWithOneAndNamesTheLine) {
  EXPECT_EQ(Run(Headless() + " " + Script("frames 1\nexpect Canvas this text is never shown\n")), 1);
  EXPECT_NE(Stderr().find("it's a script.txt:2: expect Canvas this text is never shown: "), std::string::npos)
      << Stderr();
}

}  // namespace
}  // namespace ash
