#pragma once

#include <string>
#include <string_view>

#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

class PlayerCharacter;

// The first game's hint on the hub: it stays until the player taps its button or does what it
// says (opens the screen named by "doneWhen"). Widgets below it: Text, DismissButton.
// Layout settings: "key" (the hint's text), "doneWhen" (an object name). An open hint is kept in
// the preferences (with the game it belongs to), so it is there again after a restart.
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

  static constexpr std::string_view kOpenKey = "FirstGameHint_OpenFor";

  void Show();
  void Dismiss();

 private:
  void ShowText();
  void RestoreAfterLoad();
  [[nodiscard]] const PlayerCharacter* CurrentPlayer() const;
  Label* text = nullptr;
  Button* dismissButton = nullptr;
  GameObject* doneWhen = nullptr;
  Connection dismissClick;
  Connection languageChanged;
  Connection gameLoaded;
};

}  // namespace ash
