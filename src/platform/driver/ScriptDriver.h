#pragma once

#include <csignal>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"

namespace ash {

// Drives a running game with one command a line:
//   click PATH | tap X Y | drag PATH PATH | type PATH TEXT | key NAME | wait SECONDS | frames N
//   pause | resume | dump FILE | shot FILE | expect PATH TEXT | quit
//   canvas HEIGHT [TOP BOTTOM [LEFT RIGHT]]   the screen's shape changes (see ParseCanvasShape)
// Blank lines and lines starting with '#' are skipped. Frames run on the virtual clock.
// The first failing command stops the script; the result names the line.
class ScriptDriver {
 public:
  explicit ScriptDriver(Engine& engine);

  struct Result {
    bool ok = true;
    bool quit = false;
    std::string error;  // "script.txt:12: click X: no such object"
  };

  Result RunFile(const std::string& path);
  Result RunText(std::string_view text, std::string_view sourceName = "script");
  // One command; the same error text without a location.
  Result Run(std::string_view command);

  // Draws the current frame into a PNG; set by the renderer. Without it `shot` fails.
  std::function<bool(const std::string& path, std::string& error)> screenshot;
  // Runs one frame (the app may also draw); defaults to a virtual frame.
  std::function<void()> frame;
  // Where relative file names of dump and shot go.
  std::string outputFolder;
  // Set from a signal handler to stop the script at once: every frame loop ends and no further
  // command runs (the result is a quit, so the app closes and saves as usual).
  const volatile std::sig_atomic_t* stopFlag = nullptr;
  [[nodiscard]] bool Stopped() const { return stopFlag && *stopFlag; }
  // Commands the game adds for headless runs and tests (say, starting a fight). A handler gets
  // the rest of the line and returns false with an error to fail the script.
  using Command = std::function<bool(std::string_view args, std::string& error)>;
  static void AddCommand(std::string name, Command command);

  // Helpers that the commands are built on; tests call them too.
  void Frames(int count);
  void Wait(float seconds);
  bool Click(std::string_view path, std::string& error);
  bool Tap(Vec2 point);
  bool Drag(std::string_view from, std::string_view to, std::string& error);
  bool Type(std::string_view path, std::string_view text, std::string& error);
  bool Expect(std::string_view path, std::string_view text, std::string& error);
  bool Dump(const std::string& file, std::string& error);

 private:
  std::string Resolve(const std::string& file) const;
  Engine& engine;
};

}  // namespace ash
