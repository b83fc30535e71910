#pragma once

#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"
#include "world/Location.h"

namespace ash {

// The current location at a glance: place name, id, safety and exploration progress.
// Its labels are found below its own object by name (NameText, IdText, SafetyText, SafetyRating,
// LevelText, SteplText). Layout settings: "safeC", "neutralC", "dangerC", "aggrC" as colours of
// the safety text per level.
class LocationStatusHUD : public Component {
  ASH_COMPONENT(LocationStatusHUD)
 public:
  Label* nameText = nullptr;
  Label* idText = nullptr;
  Label* safetyText = nullptr;
  Label* safetyRating = nullptr;
  Label* levelText = nullptr;
  Label* steplText = nullptr;
  // The colours of the safety text; a copy keeps them and finds the labels of its own object.
  struct Settings {
    Color safeC{0.42f, 0.80f, 0.45f, 1.0f};
    Color neutralC{0.85f, 0.80f, 0.55f, 1.0f};
    Color dangerC{0.93f, 0.56f, 0.25f, 1.0f};
    Color aggrC{0.86f, 0.26f, 0.23f, 1.0f};
  } settings;

  void Configure(const LayoutNode& node);
  void Awake() override;

  // Nothing for no location.
  void Show(const Location* loc);
  [[nodiscard]] const Color& ColorFor(SafetyLevel level) const;

 private:
  // The display usually sits on a screen that is hidden at start and so has not woken yet when
  // the manager first fills it.
  void BindLabels();
  bool bound = false;
};

}  // namespace ash
