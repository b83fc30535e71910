/*
 * Takes a line down one path: a thread with a live deferral keeps it there, otherwise it is
 * stamped and written to stderr and the file under one mutex, then handed bare to the sinks once
 * the mutex is released. The destinations share one process-wide state, and a failed file write
 * puts that state into an outage during which later lines try to reopen the file. Deferrals form a
 * stack per thread and feed their lines back through the same path. Captures are ordinary sinks,
 * registered for as long as they live.
 */
#include "platform/io/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <utility>

namespace ash {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};
using SinkList = std::vector<SinkEntry>;

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::string filePath;
  long fileBytes = 0;            // what the open file holds, for rotation
  bool closedByFailure = false;  // a write failed (a full disk): the next lines try to reopen it
  long missedLines = 0;          // lines the file did not get since
  std::function<bool()> writeFault;
  bool stderrEnabled = true;
  LogLevel minStderrLevel = LogLevel::Info;
  // Replaced, never mutated, so delivery can run on a snapshot without holding the lock.
  std::shared_ptr<const SinkList> sinks = std::make_shared<SinkList>();
  int lastSinkId = 0;
};

// The innermost deferral of this thread, null when lines go straight out. Being thread-local, it
// is read and changed without the log's mutex.
thread_local LogDeferral* deferral = nullptr;

LogState& State() {
  // Leaked on purpose: lines written from static destructors must still find a live log.
  static LogState* state = new LogState();
  return *state;
}

std::string TimePrefix() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char buffer[32];
  const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  char result[48];
  std::snprintf(result, sizeof result, "%.*s.%03d", static_cast<int>(length), buffer, static_cast<int>(millis));
  return result;
}

std::string Decorate(LogLevel level, std::string_view text) {
  std::string line = TimePrefix();
  line += " [";
  line += LogLevelName(level);
  line += "] ";
  line += text;
  line += '\n';
  return line;
}

// Flushing after each line makes a full disk show up on the line that hit it, not on some later
// one.
bool WriteFully(std::FILE* stream, const std::string& line) {
  return std::fwrite(line.data(), 1, line.size(), stream) == line.size() && std::fflush(stream) == 0;
}

bool FileWrite(LogState& state, const std::string& line) {
  if (state.writeFault && state.writeFault()) return false;
  return WriteFully(state.file, line);
}

// "ashwalker.log" -> "ashwalker.log.1" -> ... -> "ashwalker.log.<kLogFilesKept>" (dropped).
void RotateFiles(const std::string& path) {
  std::remove((path + "." + std::to_string(Log::kLogFilesKept)).c_str());
  // Goes from the highest number down so that each rename lands on a name just freed: with 3 kept,
  // .2 becomes .3, then .1 becomes .2. Gaps in the series only make a rename fail, which is
  // ignored.
  for (int i = Log::kLogFilesKept - 1; i >= 1; --i)
    std::rename((path + "." + std::to_string(i)).c_str(), (path + "." + std::to_string(i + 1)).c_str());
  std::rename(path.c_str(), (path + ".1").c_str());
}

// Opens the file for appending, rotating it first when it is already full. Called under the lock.
void OpenLocked(LogState& state) {
  state.file = std::fopen(state.filePath.c_str(), "ab");
  if (!state.file) return;
  // What earlier runs left in the file counts toward the size limit too.
  state.fileBytes = std::ftell(state.file);
  if (state.fileBytes < Log::kMaxLogFileBytes) return;
  std::fclose(state.file);
  RotateFiles(state.filePath);
  state.file = std::fopen(state.filePath.c_str(), "ab");
  state.fileBytes = 0;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "INFO";
    case LogLevel::Warning:
      return "WARN";
    case LogLevel::Error:
      return "ERROR";
  }
  return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  if (deferral) {
    // No time is kept with a held line; it gets its stamp when it is replayed.
    deferral->lines.push_back({level, std::string(text)});
    return;
  }
  LogState& state = State();
  std::shared_ptr<const SinkList> sinks;
  {
    std::lock_guard lock(state.mutex);
    const bool toStderr = state.stderrEnabled && level >= state.minStderrLevel;
    // An outage counts as a reason to format the line even with no file open, because the retry
    // below may bring the file back in time for it.
    if (toStderr || state.file || state.closedByFailure) {
      const std::string line = Decorate(level, text);
      if (toStderr) WriteFully(stderr, line);
      const bool retry = !state.file && state.closedByFailure;
      if (retry) {
        // Space may have come back: each line tries the file again, until one is written.
        OpenLocked(state);
        if (state.file) {
          const std::string note = Decorate(LogLevel::Warning, "Log: the log file is written again; lines it missed: " +
                                                                   std::to_string(state.missedLines));
          if (FileWrite(state, note)) state.fileBytes += static_cast<long>(note.size());
        }
      }
      if (state.file && !FileWrite(state, line)) {
        // A full disk must not take the game down; drop the file, say so once, try again later.
        std::fclose(state.file);
        state.file = nullptr;
        if (!retry) std::fprintf(stderr, "Log: writing to %s failed; the log file is closed\n", state.filePath.c_str());
        // The count restarts only when an outage begins. If line A fails, the count is 1; if B
        // cannot reopen the file, it is 2; when C reopens it, the note reports 2 and C follows. A
        // reopened file that fails again keeps counting.
        if (!state.closedByFailure) state.missedLines = 0;
        state.closedByFailure = true;
        ++state.missedLines;
      } else if (retry && !state.file) {
        ++state.missedLines;
      } else if (state.file) {
        state.closedByFailure = false;
        state.fileBytes += static_cast<long>(line.size());
        // Checked after the write, so the line that crosses the limit stays whole in the old file.
        if (state.fileBytes >= kMaxLogFileBytes) {
          std::fclose(state.file);
          OpenLocked(state);
        }
      }
    }
    // Holding the shared pointer keeps this list alive while another thread, or a sink itself,
    // installs a new one. A sink removed during delivery may still receive this line.
    sinks = state.sinks;
  }
  if (sinks->empty()) return;
  const LogLine line{level, std::string(text)};
  for (const auto& entry : *sinks) {
    if (entry.sink) entry.sink(line);
  }
}

bool Log::OpenFile(const std::filesystem::path& file) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.file) {
    std::fclose(state.file);
    state.file = nullptr;
  }
  state.filePath = file.string();
  // Ends any outage of the previous file. If the open below fails, later lines do not retry it,
  // since only a failed write starts retries.
  state.closedByFailure = false;
  OpenLocked(state);
  if (!state.file) {
    std::fprintf(stderr, "Log: cannot open the log file %s; logging without it\n", state.filePath.c_str());
    return false;
  }
  return true;
}

// The function runs with the log's mutex held, so it must not call back into the log.
void Log::SetFileWriteFault(std::function<bool()> fails) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.writeFault = std::move(fails);
}

void Log::CloseFile() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // Without this, a line after the close would take the outage as still going on and reopen the
  // file.
  state.closedByFailure = false;
  if (state.file) {
    std::fclose(state.file);
    state.file = nullptr;
  }
}

bool Log::IsFileOpen() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  return state.file != nullptr;
}

void Log::SetStderr(bool enabled) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.stderrEnabled = enabled;
}

void Log::SetMinStderrLevel(LogLevel level) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.minStderrLevel = level;
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  auto next = std::make_shared<SinkList>(*state.sinks);
  // Ids start at 1 and are not reused after a removal, so an old id cannot remove a newer sink.
  const int id = ++state.lastSinkId;
  next->push_back({id, std::move(sink)});
  state.sinks = std::move(next);
  return id;
}

void Log::RemoveSink(int id) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  auto next = std::make_shared<SinkList>();
  for (const auto& entry : *state.sinks) {
    if (entry.id != id) next->push_back(entry);
  }
  state.sinks = std::move(next);
}

// Goes through Write, so on a thread with a live deferral the lines are held again rather than
// delivered.
void Log::Replay(const std::vector<LogLine>& lines) {
  for (const LogLine& line : lines) Write(line.level, line.text);
}

LogDeferral::LogDeferral() : outer(deferral) { deferral = this; }

LogDeferral::~LogDeferral() {
  // The outer deferral must be back in place before the replay; otherwise Write would append to
  // the very vector being walked. Nested lines thus move to the outer deferral, and only the
  // outermost one writes them out. Deferrals must end in reverse order of their creation.
  deferral = outer;
  Log::Replay(lines);
}

// Leaves the list empty, so the destructor does not write the taken lines a second time.
std::vector<LogLine> LogDeferral::Take() { return std::exchange(lines, {}); }

LogCapture::LogCapture() {
  // The sink holds this object's address, so the capture must stay where it was built until its
  // destructor removes the sink.
  sinkId = Log::AddSink([this](const LogLine& line) { lines.push_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId); }

// Refers to the live list: a line logged while a caller walks it can invalidate the iterators.
// Texts returns an independent copy.
const std::vector<LogLine>& LogCapture::Lines() const { return lines; }

bool LogCapture::Contains(std::string_view exactText) const { return Count(exactText) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view exactText) const {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const LogLine& line) { return line.level == level && line.text == exactText; });
}

int LogCapture::Count(std::string_view exactText) const {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const LogLine& line) { return line.text == exactText; }));
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const LogLine& line) { return line.level == level; }));
}

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(lines.size());
  for (const auto& line : lines) texts.push_back(line.text);
  return texts;
}

void LogCapture::Clear() { lines.clear(); }

}  // namespace ash
