#pragma once

#include <string>
#include <string_view>

#include "core/LocalText.h"
#include "platform/Math.h"
#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// The floating read-out of one hit: a picture and a number that rise 40 units over 1.2 seconds,
// fully opaque for the first 0.8 (a fading number is unreadable on the dark panel), fading out in
// the rest, then the popup removes itself. Its widgets are the children "Icon" and
// "ValueText". The animation runs in the popup's own frame step, so a popup whose screen is
// hidden for a moment simply holds still and goes on when shown again. A word ("Miss") follows a
// language switch while it shows.
class DamagePopup : public Component {
  ASH_COMPONENT(DamagePopup)
 public:
  static constexpr float kDuration = 1.2f;
  static constexpr float kHold = 0.8f;  // seconds at full opacity before the fade begins
  static constexpr float kRise = 40.0f;

  Image* icon = nullptr;
  Label* valueText = nullptr;

  DamagePopup() = default;
  NoSettings settings;  // no authored settings: a copy starts fresh and binds itself

  void Awake() override;
  void Update() override;

  // Sets the picture, the text and its colour and starts the animation from where the popup
  // stands now.
  void Show(std::string_view sprite, const LocalText& text, const Color& colour);

  [[nodiscard]] bool IsAnimating() const { return animating; }
  [[nodiscard]] float Elapsed() const { return elapsed; }

 private:
  void FindWidgets();
  void Place(float progress);

  FadeGroup* fade = nullptr;
  LocalText shown;
  Connection languageChanged;
  Vec2 startMin;
  Vec2 startMax;
  float elapsed = 0.0f;
  bool animating = false;
};

}  // namespace ash
