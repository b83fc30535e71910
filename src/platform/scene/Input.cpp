/*
 * Holds key presses in two sets shared by the whole program: one collects presses between frames,
 * the other holds those of the current frame. BeginFrame moves the first into the second, so a
 * press is seen for one frame, and code that reads keys has to run after it.
 */
#include "platform/scene/Input.h"

#include <array>
#include <utility>

namespace ash {

std::set<Key>& Input::Queued() {
  // A function-local static is built on first use, so keys can be queued during other statics'
  // initialization.
  static std::set<Key> keys;
  return keys;
}

std::set<Key>& Input::Down() {
  static std::set<Key> keys;
  return keys;
}

bool Input::GetKeyDown(Key key) { return Down().count(key) > 0; }
bool Input::AnyKeyDown() { return !Down().empty(); }
void Input::QueueKey(Key key) { Queued().insert(key); }

void Input::BeginFrame() {
  // Replaces the last frame's presses, read or not. The source is cleared explicitly because a
  // moved-from set has no guaranteed contents.
  Down() = std::move(Queued());
  Queued().clear();
}

void Input::Clear() {
  Down().clear();
  Queued().clear();
}

void Input::ClearFrame() { Down().clear(); }

// Names match exactly, including case; "Enter" and "Return" give the same key. On an unknown name,
// out is left untouched.
bool Input::ParseKey(std::string_view name, Key& out) {
  static constexpr std::array<std::pair<std::string_view, Key>, 10> names{{{"Space", Key::Space},
                                                                           {"F", Key::F},
                                                                           {"Escape", Key::Escape},
                                                                           {"Backspace", Key::Backspace},
                                                                           {"Return", Key::Return},
                                                                           {"Enter", Key::Return},
                                                                           {"Left", Key::Left},
                                                                           {"Right", Key::Right},
                                                                           {"Up", Key::Up},
                                                                           {"Down", Key::Down}}};
  for (const auto& [n, k] : names) {
    if (n == name) {
      out = k;
      return true;
    }
  }
  return false;
}

}  // namespace ash
