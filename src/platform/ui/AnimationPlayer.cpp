/*
 * Drives a fade group's opacity from named clips. Configure loads the clips, SetTrigger picks one
 * and shows its first value at once, and each Update advances the elapsed time, applies the
 * interpolated value and raises onClipEnd when the duration is reached.
 */
#include "platform/ui/AnimationPlayer.h"

#include <algorithm>

#include "platform/io/Log.h"
#include "platform/scene/Clock.h"
#include "platform/ui/Widgets.h"

namespace ash {

void AnimationPlayer::Configure(const LayoutNode& node) {
  const LayoutNode* it = layout::Record(node, "clips");
  if (!it) return;
  for (auto clip = it->begin(); clip != it->end(); ++clip) {
    clips[clip.key()] = Clip{layout::Float(clip.value(), "duration", 0.3f), layout::Float(clip.value(), "from", 0.0f),
                             layout::Float(clip.value(), "to", 1.0f)};
  }
}

void AnimationPlayer::SetTrigger(std::string_view name) {
  if (clips.find(name) == clips.end()) {
    Log::Warning("[AnimationPlayer] Немає кліпу '" + std::string(name) + "'");
    return;
  }
  playing = std::string(name);
  elapsed = 0.0f;
  Apply(0.0f);
}

void AnimationPlayer::Apply(float t) {
  const Clip& clip = clips.find(playing)->second;
  if (auto* group = gameObject->GetComponent<FadeGroup>()) {
    group->alpha = clip.from + (clip.to - clip.from) * std::clamp(t, 0.0f, 1.0f);
  }
}

void AnimationPlayer::Update() {
  if (playing.empty()) return;
  const Clip& clip = clips.find(playing)->second;
  elapsed += Time::UnscaledDeltaTime();
  // A zero duration jumps straight to the end value instead of dividing by zero.
  Apply(clip.duration > 0 ? elapsed / clip.duration : 1.0f);
  if (elapsed >= clip.duration) {
    // Cleared before the signal, so a listener may trigger the next clip without having it wiped
    // afterwards.
    std::string ended = std::move(playing);
    playing.clear();
    onClipEnd.Raise(ended);
  }
}

}  // namespace ash
