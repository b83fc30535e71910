#pragma once

#include <utility>
#include <vector>

#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// The traders' screen: four NPC tabs (medic, technician, trader, workshop), one NPC's panel
// shown at a time, and a smooth scroll back to the top on every switch.
// Widgets below it: MedicPanel, TechnicianPanel, TraderPanel, WorkshopPanel, MedicButton,
// TechnicianButton, TraderButton, WorkshopButton, ScrollRect (the scroll view).
class NPCPanelManager : public Component {
  ASH_COMPONENT(NPCPanelManager)
 public:
  GameObject* medicPanel = nullptr;
  GameObject* technicianPanel = nullptr;
  GameObject* traderPanel = nullptr;
  GameObject* workshopPanel = nullptr;
  Button* medicButton = nullptr;
  Button* technicianButton = nullptr;
  Button* traderButton = nullptr;
  Button* workshopButton = nullptr;
  ScrollView* scrollRect = nullptr;
  RoutineId scrollRoutine;
  std::vector<std::pair<Button*, GameObject*>> panelMap;
  struct Settings {
    Color activeColor{1, 1, 1, 1};
    Color inactiveColor{0.6862745f, 0.6862745f, 0.6862745f, 1};
    Color activeTextColor{0.953f, 0.745f, 0.42f, 1};
    Color inactiveTextColor{0.953f, 0.745f, 0.42f, 0.4f};
  } settings;

  NPCPanelManager() = default;

  void Configure(const LayoutNode& node);
  void Awake() override;
  void OnEnable() override;

  void ShowOnlyThisNPC(Button* activeButton);
  void SmoothScrollToTop(float duration);

  // The scroll view's vertical position: 1 at the top, 0 at the bottom.
  [[nodiscard]] float VerticalPosition() const;
  void SetVerticalPosition(float position);

 private:
  std::vector<Connection> buttonClicks;
  Routine ScrollToTop(float duration);
};

}  // namespace ash
