/*
 * Checks one process-wide logger from all its outputs: capture objects, plain sinks, the log file
 * and stderr are fed by the same calls and compared with what was sent. Logger settings outlive a
 * test, so the fixture's teardown closes the file and puts the stderr switch and level back. File
 * tests write in a temporary folder, close the file and then read it back line by line. Captures
 * and sinks are compared by bare message text, while the file and stderr are compared with their
 * prefix.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/Log.h"

namespace ash {
namespace {

namespace fs = std::filesystem;

class LogTest : public ::testing::Test {
 protected:
  // The file is closed before its folder is deleted. The error_code overload keeps a failed
  // clean-up from throwing, and an empty folder path means the test never called MakeFolder, so
  // there is nothing to delete.
  void TearDown() override {
    Log::CloseFile();
    Log::SetStderr(true);
    Log::SetMinStderrLevel(LogLevel::Info);
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }

  // The name depends on the process id alone, so tests in one process get the same path; whatever
  // an earlier one left is removed first. Storing the path in the fixture is what makes TearDown
  // delete it.
  fs::path MakeFolder() {
    folder = fs::temp_directory_path() / ("ashwalker-log-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
  }

  // A final newline adds no empty entry, so the size of the result is the number of lines logged.
  // A file that cannot be opened gives an empty vector.
  static std::vector<std::string> FileLines(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
  }

  fs::path folder;
};

TEST_F(LogTest, CaptureRecordsExactLinesWithLevels) {
  LogCapture log;
  Log::Info("Гравець знайшов 3 патрони");
  Log::Warning("Мало здоров'я");
  Log::Error("Save failed");
  Log::Write(LogLevel::Warning, "written directly");

  // Fatal on a mismatch, because the indexing below would run past the end of a shorter list.
  ASSERT_EQ(log.Lines().size(), 4u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
  EXPECT_EQ(log.Lines()[0].text, "Гравець знайшов 3 патрони");
  EXPECT_EQ(log.Lines()[1].level, LogLevel::Warning);
  EXPECT_EQ(log.Lines()[2].level, LogLevel::Error);
  EXPECT_EQ(log.Lines()[3].level, LogLevel::Warning);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Гравець знайшов 3 патрони", "Мало здоров'я", "Save failed",
                                                   "written directly"}));
}

TEST_F(LogTest, ContainsMatchesWholeTextAndLevel) {
  LogCapture log;
  Log::Error("Save failed");
  EXPECT_TRUE(log.Contains("Save failed"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Save failed"));
  EXPECT_FALSE(log.Contains(LogLevel::Info, "Save failed"));
  // Part of the text, or the text with one more space, must not match: the comparison is equality,
  // not a search.
  EXPECT_FALSE(log.Contains("Save"));
  EXPECT_FALSE(log.Contains("Save failed "));
}

TEST_F(LogTest, CountAndClear) {
  LogCapture log;
  Log::Info("tick");
  Log::Warning("tick");
  Log::Info("tock");
  // Counting by text ignores the level, so the Info and the Warning "tick" give 2. Counting by
  // level ignores the text, so "tick" and "tock" at Info also give 2.
  EXPECT_EQ(log.Count("tick"), 2);
  EXPECT_EQ(log.Count("tock"), 1);
  EXPECT_EQ(log.Count("tack"), 0);
  EXPECT_EQ(log.Count(LogLevel::Info), 2);
  log.Clear();
  EXPECT_TRUE(log.Lines().empty());
  // Clear empties the record but leaves the capture attached, so this line becomes the only one.
  Log::Info("after");
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"after"});
}

TEST_F(LogTest, CaptureSeesOnlyLinesWrittenWhileItLives) {
  Log::Info("before");
  std::vector<std::string> outer;
  {
    LogCapture log;
    Log::Info("during");
    // The texts are taken out here because the capture ends with this block.
    outer = log.Texts();
  }
  EXPECT_EQ(outer, std::vector<std::string>{"during"});
}

TEST_F(LogTest, NestedCapturesBothReceive) {
  LogCapture outer;
  {
    LogCapture inner;
    Log::Info("shared");
    EXPECT_TRUE(inner.Contains("shared"));
  }
  // Logged after the inner capture is gone: its end must not detach the outer one.
  Log::Info("outer only");
  EXPECT_EQ(outer.Texts(), (std::vector<std::string>{"shared", "outer only"}));
}

TEST_F(LogTest, RemovedSinkGetsNothingMore) {
  std::vector<std::string> received;
  // The lambda refers to the local vector, so the sink has to be removed before the test returns.
  const int id = Log::AddSink([&](const LogLine& line) { received.push_back(line.text); });
  Log::Info("one");
  Log::RemoveSink(id);
  Log::Info("two");
  EXPECT_EQ(received, std::vector<std::string>{"one"});
  Log::RemoveSink(id);  // removing twice is harmless
}

TEST_F(LogTest, SinkMayRemoveItselfWhileReceiving) {
  int calls = 0;
  int id = 0;
  // The id is captured by reference because it is known only once AddSink returns; it is set by
  // the time the first line arrives. Removal then happens in the middle of a delivery, and the
  // capture added later must still get that same line, hence its count of 2.
  id = Log::AddSink([&](const LogLine&) {
    ++calls;
    Log::RemoveSink(id);
  });
  LogCapture log;
  Log::Info("first");
  Log::Info("second");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log.Count(LogLevel::Info), 2);
}

TEST_F(LogTest, SinksHaveDistinctIds) {
  const int a = Log::AddSink([](const LogLine&) {});
  const int b = Log::AddSink([](const LogLine&) {});
  EXPECT_NE(a, b);
  Log::RemoveSink(a);
  Log::RemoveSink(b);
}

TEST_F(LogTest, FileGetsPrefixedLinesAndAppends) {
  const fs::path file = MakeFolder() / "ashwalker.log";
  ASSERT_TRUE(Log::OpenFile(file));
  EXPECT_TRUE(Log::IsFileOpen());
  Log::Info("Старт гри");
  Log::CloseFile();
  EXPECT_FALSE(Log::IsFileOpen());
  // No file is open at this point, so this line must be absent: the two lines expected below also
  // show that the second OpenFile appends instead of truncating.
  Log::Info("not in the file");
  ASSERT_TRUE(Log::OpenFile(file));
  Log::Error("second run");
  Log::CloseFile();

  const auto lines = FileLines(file);
  ASSERT_EQ(lines.size(), 2u);
  // regex_match needs the whole line to fit, so nothing may stand before the date. The ends_with
  // checks then pin the exact level and text.
  const std::regex prefix(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(INFO|WARN|ERROR)\] .*)");
  EXPECT_TRUE(std::regex_match(lines[0], prefix)) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(" [INFO] Старт гри")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with(" [ERROR] second run")) << lines[1];
}

// A long session (about a kilobyte a step) keeps at most the current file and kLogFilesKept old
// ones, none much past the size bound; the newest lines are in the current file.
TEST_F(LogTest, TheFileIsRotatedAndOnlyAFewAreKept) {
  const fs::path folder = MakeFolder();
  const fs::path file = folder / "ashwalker.log";
  ASSERT_TRUE(Log::OpenFile(file));
  const std::string line(1000, 'x');
  // The text alone fills kLogFilesKept + 3 files. With the three old files expected below that is
  // six files' worth for four places, so the oldest ones must have been dropped.
  const long lines = (Log::kLogFilesKept + 3) * Log::kMaxLogFileBytes / 1000;
  for (long i = 0; i < lines; ++i) Log::Info(line);
  Log::Info("the last line");
  Log::CloseFile();
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
    // The 2000 bytes of slack leave room for the line that crosses the bound: 1000 bytes of text
    // plus its prefix and newline.
    EXPECT_LT(fs::file_size(entry.path()), static_cast<std::uintmax_t>(Log::kMaxLogFileBytes + 2000));
  }
  // Directory iteration has no fixed order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"ashwalker.log", "ashwalker.log.1", "ashwalker.log.2", "ashwalker.log.3"}));
  EXPECT_TRUE(FileLines(file).back().ends_with("the last line"));
  // A full file found at start-up is rotated before anything is added.
  ASSERT_TRUE(Log::OpenFile(folder / "ashwalker.log.1"));
  Log::Info("fresh");
  Log::CloseFile();
  EXPECT_EQ(FileLines(folder / "ashwalker.log.1").size(), 1u);
}

// A full disk closes the file; when space returns the next line reopens it, says how many lines
// it missed, and the file goes on; a second full spell is counted afresh.
TEST_F(LogTest, TheFileReopensWhenTheDiskTakesWritesAgain) {
  const fs::path file = MakeFolder() / "ashwalker.log";
  ASSERT_TRUE(Log::OpenFile(file));
  Log::SetStderr(false);
  bool full = false;
  // While the hook returns true, writes to the file fail. It refers to the local flag, so it is
  // cleared below before the test ends; TearDown does not do that.
  Log::SetFileWriteFault([&full] { return full; });
  Log::Info("before");
  full = true;
  // The first write fails and closes the file, the other two come while it is closed; all three
  // count as missed.
  for (int i = 0; i < 3; ++i) Log::Info("lost " + std::to_string(i));
  EXPECT_FALSE(Log::IsFileOpen());
  full = false;
  Log::Info("after");
  EXPECT_TRUE(Log::IsFileOpen());
  full = true;
  Log::Info("lost again");
  full = false;
  Log::Info("last");
  Log::SetFileWriteFault({});
  Log::CloseFile();
  std::vector<std::string> texts;
  // Cuts off the date and time, which differ from run to run: the search finds the space before
  // the bracket, and one past it is the bracket itself.
  for (const std::string& line : FileLines(file)) texts.push_back(line.substr(line.find(" [") + 1));
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "[INFO] before",
                       "[WARN] Log: the log file is written again; lines it missed: 3",
                       "[INFO] after",
                       "[WARN] Log: the log file is written again; lines it missed: 1",
                       "[INFO] last",
                   }));
}

TEST_F(LogTest, UnopenableFileDoesNotStopLogging) {
  // The parent folder "missing" is never created, so the open has to fail.
  const fs::path file = MakeFolder() / "missing" / "ashwalker.log";
  LogCapture log;
  EXPECT_FALSE(Log::OpenFile(file));
  EXPECT_FALSE(Log::IsFileOpen());
  Log::Error("still logging");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "still logging"));
}

TEST_F(LogTest, StderrHonoursSwitchAndMinimumLevel) {
  ::testing::internal::CaptureStderr();
  Log::Info("info shown");
  Log::SetMinStderrLevel(LogLevel::Warning);
  Log::Info("info hidden");
  Log::Warning("warning shown");
  // The switch outranks the level: an Error passes the Warning minimum but is still not shown.
  Log::SetStderr(false);
  Log::Error("error hidden");
  const std::string err = ::testing::internal::GetCapturedStderr();

  EXPECT_NE(err.find("[INFO] info shown\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("info hidden"), std::string::npos) << err;
  EXPECT_NE(err.find("[WARN] warning shown\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("error hidden"), std::string::npos) << err;
}

TEST_F(LogTest, QuietStderrStillFeedsSinksAndFile) {
  const fs::path file = MakeFolder() / "ashwalker.log";
  ASSERT_TRUE(Log::OpenFile(file));
  Log::SetStderr(false);
  LogCapture log;
  Log::Info("quiet");
  Log::CloseFile();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "quiet"));
  const auto lines = FileLines(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with(" [INFO] quiet"));
}

// Warning is shortened to "WARN", as in the bracketed prefix the file and stderr tests expect.
TEST(LogLevelName, NamesEveryLevel) {
  EXPECT_EQ(LogLevelName(LogLevel::Info), "INFO");
  EXPECT_EQ(LogLevelName(LogLevel::Warning), "WARN");
  EXPECT_EQ(LogLevelName(LogLevel::Error), "ERROR");
}

}  // namespace
}  // namespace ash
