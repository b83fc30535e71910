#pragma once

#include <string>

#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// The first game's hint on the hub: it stays until the player taps its button or does what it
// says (opens the screen named by "doneWhen"). Widgets below it: Text, DismissButton.
// Layout settings: "key" (the hint's text), "doneWhen" (an object name).
class FirstGameHint : public Component {
  ASH_COMPONENT(FirstGameHint)
 public:
  struct Settings {
    std::string key;
    std::string doneWhen;
  } settings;

  void Configure(const LayoutNode& node);
  void Awake() override;
  void Update() override;

  void Show();
  void Dismiss();

 private:
  void ShowText();
  Label* text = nullptr;
  Button* dismissButton = nullptr;
  GameObject* doneWhen = nullptr;
  Connection dismissClick;
  Connection languageChanged;
};

}  // namespace ash
