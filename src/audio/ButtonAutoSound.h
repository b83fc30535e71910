#pragma once

#include <optional>
#include <string>

#include "platform/Signal.h"
#include "platform/scene/Component.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// Gives the button on the same object a click sound, played through the audio manager.
class ButtonAutoSound : public Component {
  ASH_COMPONENT(ButtonAutoSound)
 public:
  std::string soundName = "Click";

  ButtonAutoSound() = default;
  // A copy binds to its own button.
  ButtonAutoSound(const ButtonAutoSound& other) : Component(other), soundName(other.soundName) {}

  // Layout settings: { "soundName": "Trade" }.
  void Configure(const LayoutNode& config);

  void Start() override;
  void OnDestroy() override;

 private:
  Button* button = nullptr;
  std::optional<Signal<>::Token> binding;
};

}  // namespace ash
