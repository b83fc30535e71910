#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace ash {

class Scene;

// A dialog or full-screen panel that holds the keyboard while it is up: the top-most active
// modal (the last one drawn) takes every key of the frame, so nothing beneath it (the panel
// hierarchy's Space/Escape, the map's F, the carousel's arrows) acts on them. Escape and Space
// click the buttons named for them below the modal, or do nothing when none is named.
// Layout settings: "escape": "CancelButton", "space": "" (object names of Buttons).
class Modal : public Component {
  ASH_COMPONENT(Modal)
 public:
  std::string escapeButton;
  std::string spaceButton;

  // The top-most active modal of the scene, or nullptr.
  static Modal* Top(Scene& scene);
  // Gives this frame's keys to the top-most modal; the engine calls it once the frame's input
  // is in, before any behaviour reads it. True when a modal took them.
  static bool RouteKeys(Scene& scene);

 private:
  void Press(const std::string& buttonName);
};

}  // namespace ash
