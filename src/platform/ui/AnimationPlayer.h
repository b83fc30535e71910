#pragma once

#include <map>
#include <string>

#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

// Plays named clips on its object when a trigger is set, and says when a clip ends. A clip
// moves the object's fade group from one opacity to another over a duration of real time, so a
// paused game still animates its screens. Layout settings:
//   "clips": { "SceneClosing": {"duration": 0.4, "from": 0, "to": 1}, ... }
class AnimationPlayer : public Component {
  ASH_COMPONENT(AnimationPlayer)
 public:
  struct Clip {
    float duration = 0.3f;
    float from = 0.0f;
    float to = 1.0f;
  };
  std::map<std::string, Clip, std::less<>> clips;
  Signal<const std::string&> onClipEnd;

  void Configure(const LayoutNode& node);
  // Starts the clip of that name at its beginning (a running clip is cut short). Unknown
  // names are logged and ignored.
  void SetTrigger(std::string_view name);
  [[nodiscard]] bool IsPlaying() const { return !playing.empty(); }
  [[nodiscard]] const std::string& Playing() const { return playing; }
  void Update() override;

 private:
  void Apply(float t);
  std::string playing;
  float elapsed = 0.0f;
};

}  // namespace ash
