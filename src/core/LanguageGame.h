#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// The row of language buttons: chooses the language and remembers the choice in the
// preferences store under "LangId". Button ids map 0 -> Ukrainian, 1 -> Russian, 2 -> English.
class LanguageGame : public Component {
  ASH_COMPONENT(LanguageGame)
 public:
  struct LangBtn {
    int id = 0;
    Button* button = nullptr;
    Image* bg = nullptr;
    Label* text = nullptr;
  };

  struct Settings {
    Color activeBG{1.0f, 1.0f, 1.0f, 1.0f};
    Color inactiveBG{1.0f, 1.0f, 1.0f, 0.3f};
    Color activeText{0.94f, 0.75f, 0.42f, 1.0f};
    Color inactiveText{0.94f, 0.75f, 0.42f, 0.6f};
  } settings;
  int LandId = 0;
  std::vector<LangBtn> buttons;

  LanguageGame() = default;

  // Layout settings: the four colours, e.g. { "inactiveBG": "#FFFFFF4D" }.
  void Configure(const LayoutNode& config);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void setLanguageId(int landId);
  void setLanguageGame();
  void UpdateVisuals();
  void AutoCollectButtons();

 private:
  std::vector<Connection> clicks;
};

}  // namespace ash
