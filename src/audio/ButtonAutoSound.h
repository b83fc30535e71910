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
  // Layout settings: { "soundName": "Trade" }. A copy takes these and binds its own button.
  struct Settings {
    std::string soundName = "Click";
  } settings;

  void Configure(const LayoutNode& config);

  void Start() override;
  void OnDestroy() override;

 private:
  Connection click;
};

}  // namespace ash
