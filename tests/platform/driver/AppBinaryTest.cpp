#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/TempDir.h"

namespace ash {
namespace {

namespace fs = std::filesystem;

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

// SIGTERM (and SIGINT) in the middle of a long scripted wait end the run at once, and the game
// is saved on the way out.
TEST_F(AppBinaryTest, ACloseSignalDuringALongWaitEndsPromptlyWithTheSaveWritten) {
  const std::string script = Script(
      "frames 3\nclick **/PlayButton\nwait 2.6\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2\n"
      "pause\nresume\nwait 100000\n");
  const std::string command = "exec " + Quote(ASH_BINARY_PATH) + " " + Headless() + " " + script + " >/dev/null 2>&1 &";
  // The shell prints the game's pid; it is sent the signal once the wait has begun.
  const std::string run = "sh -c " + Quote(command + " echo $! > " + Quote((folder / "pid").string()));
  ASSERT_EQ(std::system(run.c_str()), 0);
  // The pause after the class choice writes a first save; once it is there the long wait has
  // begun. It is removed, so the one found at the end is the save written on the way out.
  const fs::path save = folder / "data dir" / "save.json";
  for (int i = 0; i < 600 && !fs::exists(save); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(fs::remove(save));
  const pid_t pid = std::stoi(folder.Read("pid"));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  // Not our child (the shell started it): wait for it to be gone.
  while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_TRUE(fs::exists(save));
}

}  // namespace
}  // namespace ash
