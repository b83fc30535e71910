#pragma once

#include <set>
#include <string_view>

namespace ash {

enum class Key { Space, F, Escape, Backspace, Return, Left, Right, Up, Down };

// Keys pressed during the current frame. The window (or a script) queues presses between
// frames; behaviours read them in their per-frame step.
class Input {
 public:
  static bool GetKeyDown(Key key);
  static bool AnyKeyDown();
  static void QueueKey(Key key);
  static void BeginFrame();  // queued presses become this frame's
  static void Clear();
  // This frame's presses are used up (a modal took them); queued ones stay for the next frame.
  static void ClearFrame();
  static bool ParseKey(std::string_view name, Key& out);

 private:
  static std::set<Key>& Queued();
  static std::set<Key>& Down();
};

}  // namespace ash
