#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The name of a level as it appears in the file and on stderr ("INFO", "WARN", "ERROR").
std::string_view LogLevelName(LogLevel level);

// Process-wide log. Text is UTF-8 and passed through untouched. The file and stderr get a time and
// level prefix; sinks get the bare text, so tests can assert on the exact lines. Nothing here
// throws or stops the game: a log file that cannot be opened or written is dropped with a note
// on stderr. After a failed write (a full disk) every later line tries the file again; once one
// is written, a line says how many the file missed.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);
  // Writes lines held back by a LogDeferral, in their order.
  static void Replay(const std::vector<LogLine>& lines);

  // The file is rotated when it reaches this size: it becomes "<name>.1", the older ones move up,
  // and only kLogFilesKept of them stay beside the current one.
  static constexpr long kMaxLogFileBytes = 1L << 20;
  static constexpr int kLogFilesKept = 3;

  // Opens (appends to) the log file, closing any earlier one. Returns false when it cannot be
  // opened; logging then goes on without a file.
  static bool OpenFile(const std::filesystem::path& file);
  static void CloseFile();
  static bool IsFileOpen();
  // Tests simulate a failing disk: while `fails` returns true, writes to the file fail.
  static void SetFileWriteFault(std::function<bool()> fails);

  static void SetStderr(bool enabled);            // default true
  static void SetMinStderrLevel(LogLevel level);  // default Info; the file always gets every line

  using Sink = std::function<void(const LogLine&)>;
  // Sinks are called in the order they were added, outside the log's lock, on a snapshot of the
  // sink list, so a sink may add or remove sinks (itself included) while a line is delivered.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Holds back what this thread logs while it lives, so that a worker thread never calls the sinks
// (which belong to the frame thread: the tests' captures, the screens). The owner hands the lines
// to the thread that delivers them, which replays them with Log::Replay. Deferrals nest.
class LogDeferral {
 public:
  LogDeferral();
  ~LogDeferral();
  LogDeferral(const LogDeferral&) = delete;
  LogDeferral& operator=(const LogDeferral&) = delete;

  // The lines held back so far; the deferral goes on holding back. Lines not taken are written
  // when it ends, on the thread that ends it.
  std::vector<LogLine> Take();

 private:
  friend class Log;
  std::vector<LogLine> lines;
  LogDeferral* outer = nullptr;
};

// RAII capture sink for tests: records every line written while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const;
  bool Contains(std::string_view exactText) const;  // any level
  bool Contains(LogLevel level, std::string_view exactText) const;
  int Count(std::string_view exactText) const;
  int Count(LogLevel level) const;
  std::vector<std::string> Texts() const;
  void Clear();

 private:
  std::vector<LogLine> lines;
  int sinkId = 0;
};

}  // namespace ash
