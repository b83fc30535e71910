/*
 * Drives the engine from a text script, one command a line. RunFile reads the file, RunText splits
 * it into lines, and Run picks the step for the first word and turns that step's error into a
 * failed result. The built-in commands that advance the game (key, canvas, frames, wait) do so
 * through Frames; click, tap, drag and type act at once without running a frame themselves. The
 * first failure or a quit ends the script.
 */
#include "platform/driver/ScriptDriver.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/Compat.h"
#include "platform/driver/TreeDump.h"
#include "platform/io/DataStorage.h"
#include "platform/services/ServiceCommands.h"
#include "platform/ui/Widgets.h"

namespace ash {

namespace {

// A carriage return counts as blank because RunFile reads in binary and RunText splits at the
// newline alone; otherwise the last word of a CRLF line would keep it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the first word; the rest keeps its inner spaces.
std::pair<std::string_view, std::string_view> NextWord(std::string_view s) {
  s = Trim(s);
  size_t space = s.find_first_of(" \t");
  if (space == std::string_view::npos) return {s, {}};
  return {s.substr(0, space), Trim(s.substr(space + 1))};
}

// The number must fill the whole text, so "1.5s" is refused, as are infinity and NaN.
bool ParseFloat(std::string_view s, float& out) {
  return compat::ParseFloat(s.data(), s.data() + s.size(), out) == s.data() + s.size() && std::isfinite(out);
}

// Empty text, a leading plus, trailing characters and a value too large for int all fail.
bool ParseInt(std::string_view s, int& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && ptr == s.data() + s.size();
}

}  // namespace

namespace {
// One table shared by all drivers, built at first use, so a command can be added before any driver
// exists.
std::map<std::string, ScriptDriver::Command, std::less<>>& ExtraCommands() {
  static std::map<std::string, ScriptDriver::Command, std::less<>> commands;
  return commands;
}
}  // namespace

void ScriptDriver::AddCommand(std::string name, Command command) {
  // Adding a name again replaces the earlier command.
  ExtraCommands()[std::move(name)] = std::move(command);
}

ScriptDriver::ScriptDriver(Engine& e) : engine(e) { RegisterServiceCommands(); }

std::string ScriptDriver::Resolve(const std::string& file) const {
  // With the folder "out", "a.png" becomes "out/a.png"; a path starting with a slash stays as
  // written.
  if (outputFolder.empty() || file.empty() || file.front() == '/') return file;
  return outputFolder + "/" + file;
}

void ScriptDriver::Frames(int count) {
  // Quit and stop are checked before each frame, so either one ends a long count early.
  for (int i = 0; i < count && !engine.HasQuit() && !Stopped(); ++i) {
    if (frame) {
      frame();
    } else {
      engine.VirtualFrame();
    }
  }
}

void ScriptDriver::Wait(float seconds) {
  // Counted in frames of the virtual step, so a wait takes no real time.
  const double end = engine.clock.unscaledTime + seconds;
  // The guard ends the wait after ten million frames even if the clock stands still. The 1e-6
  // slack saves an extra frame when summed steps land just short: waiting 0.5 from 2.0 is over at
  // 2.4999995.
  int guard = 0;
  while (engine.clock.unscaledTime + 1e-6 < end && !engine.HasQuit() && !Stopped() && guard++ < 10'000'000) Frames(1);
}

bool ScriptDriver::Click(std::string_view path, std::string& error) {
  GameObject* target = engine.GetScene().Find(path);
  if (!target) {
    error = "no such object";
    return false;
  }
  // Calls the widget itself instead of sending pointer input as Tap does. An object with both
  // components is treated as a button.
  if (auto* button = target->GetComponent<Button>()) {
    if (button->Click()) return true;
  } else if (auto* toggle = target->GetComponent<Toggle>()) {
    if (toggle->Click()) return true;
  } else {
    error = "not a button";
    return false;
  }
  // The reason is worked out only after the widget has refused the click.
  error = target->IsVisible() ? "not clickable" : "not visible";
  return false;
}

bool ScriptDriver::Tap(Vec2 point) {
  engine.PointerDown(point);
  engine.PointerUp(point);
  // True means only that the press and release were sent, not that anything was under the point.
  return true;
}

bool ScriptDriver::Drag(std::string_view from, std::string_view to, std::string& error) {
  GameObject* source = engine.GetScene().Find(from);
  GameObject* target = engine.GetScene().Find(to);
  if (!source || !target) {
    error = std::string("no such object: ") + std::string(!source ? from : to);
    return false;
  }
  // Both centres are read from the rectangles, so pending layout changes must be applied first.
  engine.GetScene().ApplyLayouts();
  Vec2 start = source->WorldRect().Center();
  Vec2 end = target->WorldRect().Center();
  engine.PointerDown(start);
  // Several moves, so that handlers see a drag in progress between the ends.
  constexpr int kSteps = 8;
  // From (0, 0) to (80, 40) the moves go to (10, 5), (20, 10) and so on; the eighth is at the
  // target's centre, so the drag has arrived before the release. No frame runs in between.
  for (int i = 1; i <= kSteps; ++i) {
    float t = static_cast<float>(i) / kSteps;
    engine.PointerMove({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
  }
  engine.PointerUp(end);
  return true;
}

bool ScriptDriver::Type(std::string_view path, std::string_view text, std::string& error) {
  GameObject* target = engine.GetScene().Find(path);
  auto* input = target ? target->GetComponent<TextInput>() : nullptr;
  if (!input) {
    error = target ? "not a text input" : "no such object";
    return false;
  }
  // The text is set on the component directly, with no tap that would have to reach it first, so
  // whether the field can be edited is checked here.
  if (!input->interactable || !IsInteractableInTree(*target)) {
    error = "not editable";
    return false;
  }
  input->SetText(text);
  input->EndEdit();
  return true;
}

bool ScriptDriver::Expect(std::string_view path, std::string_view text, std::string& error) {
  GameObject* target = engine.GetScene().Find(path);
  if (!target) {
    error = "no such object";
    return false;
  }
  std::string shown = ObjectText(*target);
  // The match is exact, including case. Run trims the expected text, so "expect" with a path alone
  // checks that the object shows nothing.
  if (shown != text) {
    error = "expected '" + std::string(text) + "' but it shows '" + shown + "'";
    return false;
  }
  return true;
}

bool ScriptDriver::Dump(const std::string& file, std::string& error) {
  // Brings the layout up to date, so the dump does not hold positions from before the last change.
  engine.GetScene().ApplyLayouts();
  auto tree = DumpTree(engine.GetScene().Root());
  tree["scene"] = engine.ActiveSceneName();
  if (!AtomicWriteFile(Resolve(file), tree.dump(2))) {
    error = "cannot write " + file;
    return false;
  }
  return true;
}

ScriptDriver::Result ScriptDriver::Run(std::string_view line) {
  Result result;
  // Plain names, not a structured binding: the fuzz build's clang cannot capture those.
  const auto words = NextWord(line);
  const std::string_view command = words.first;
  const std::string_view rest = words.second;
  // Marks the shared result as failed and puts the command in front of the reason, as in "click
  // Menu/Play: not visible".
  auto fail = [&](std::string message) {
    result.ok = false;
    result.error = std::string(command) + (rest.empty() ? "" : " " + std::string(rest)) + ": " + message;
    return result;
  };
  std::string error;
  // Blank lines and "#" comments do nothing and succeed.
  if (command.empty() || command.front() == '#') return result;
  if (command == "click") {
    if (rest.empty()) return fail("needs a path");
    if (!Click(rest, error)) return fail(error);
  } else if (command == "tap") {
    auto [xs, ys] = NextWord(rest);
    float x = 0, y = 0;
    if (!ParseFloat(xs, x) || !ParseFloat(ys, y)) return fail("needs two numbers");
    Tap({x, y});
  } else if (command == "drag") {
    // The first path ends at the first space and the second takes the rest of the line, so only
    // the second can contain spaces.
    auto [from, to] = NextWord(rest);
    if (from.empty() || to.empty()) return fail("needs two paths");
    if (!Drag(from, to, error)) return fail(error);
  } else if (command == "type") {
    auto [path, text] = NextWord(rest);
    if (path.empty()) return fail("needs a path");
    if (!Type(path, text, error)) return fail(error);
  } else if (command == "key") {
    Key key{};
    if (!Input::ParseKey(rest, key)) return fail("unknown key");
    Input::QueueKey(key);
    // The key is only queued above; running a frame lets the game take it before the next command.
    Frames(1);
  } else if (command == "wait") {
    float seconds = 0;
    // Zero is allowed and runs no frame.
    if (!ParseFloat(rest, seconds) || seconds < 0) return fail("needs a number of seconds");
    Wait(seconds);
  } else if (command == "frames") {
    int count = 0;
    if (!ParseInt(rest, count) || count < 0) return fail("needs a whole number");
    Frames(count);
  } else if (command == "pause") {
    engine.Pause(true);
  } else if (command == "resume") {
    engine.Pause(false);
  } else if (command == "dump") {
    if (rest.empty()) return fail("needs a file name");
    if (!Dump(std::string(rest), error)) return fail(error);
  } else if (command == "shot") {
    if (rest.empty()) return fail("needs a file name");
    // The screenshot function is optional, so it must be tested before the call.
    if (!screenshot) return fail("screenshots are not available in this build");
    engine.GetScene().ApplyLayouts();
    if (!screenshot(Resolve(std::string(rest)), error)) return fail(error);
  } else if (command == "expect") {
    auto [path, text] = NextWord(rest);
    if (path.empty()) return fail("needs a path");
    if (!Expect(path, text, error)) return fail(error);
  } else if (command == "canvas") {
    const auto shape = ParseCanvasShape(rest, error);
    if (!shape) return fail(error);
    engine.SetCanvasShape(*shape);
    // The engine lays the tree out for the new shape at its next frame, so one is run here for the
    // commands that follow.
    Frames(1);
  } else if (command == "quit") {
    // Only reports the wish to quit; the engine is not told here, and RunText stops at this line.
    result.quit = true;
  } else if (auto extra = ExtraCommands().find(command); extra != ExtraCommands().end()) {
    // Added commands are looked up last, so one that shares a built-in name is not reached.
    if (!extra->second(rest, error)) return fail(error);
  } else {
    return fail("unknown command");
  }
  return result;
}

ScriptDriver::Result ScriptDriver::RunText(std::string_view text, std::string_view sourceName) {
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so the number in an error matches the script as seen in
    // an editor.
    ++number;
    Result r = Run(line);
    if (!r.ok) {
      r.error = std::string(sourceName) + ":" + std::to_string(number) + ": " + r.error;
      return r;
    }
    // Tested after the failure check, so a line that both fails and quits reports its error. An
    // engine quit or a stop is passed on as a quit, like the command itself.
    if (r.quit || engine.HasQuit() || Stopped()) {
      r.quit = true;
      return r;
    }
  }
  return {};
}

ScriptDriver::Result ScriptDriver::RunFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {false, false, "cannot read script " + path};
  std::stringstream buffer;
  buffer << in.rdbuf();
  return RunText(buffer.str(), path);
}

}  // namespace ash
