#pragma once

#include <string_view>

#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// Origin, destination and progress of the trip under way. The part shown and hidden is the
// child "Root" when there is one, otherwise the display's own object; the labels FromText,
// ToText, StepsText, StatusText and the fill bar Progress are found below the display's object.
class TravelHUD : public Component {
  ASH_COMPONENT(TravelHUD)
 public:
  GameObject* root = nullptr;
  Label* fromText = nullptr;
  Label* toText = nullptr;
  Label* stepsText = nullptr;
  Label* statusText = nullptr;
  Image* progress = nullptr;

  TravelHUD() = default;
  NoSettings settings;  // no authored settings: a copy starts fresh and binds itself

  void Awake() override;

  void Show(std::string_view from, std::string_view to, int stepsLeft, int stepsTotal);
  void Hide();
  [[nodiscard]] bool IsShown();

 private:
  // The display usually sits on a screen that is hidden at start and has not woken yet when the
  // manager first shows or hides it.
  void BindWidgets();
  bool bound = false;
};

}  // namespace ash
