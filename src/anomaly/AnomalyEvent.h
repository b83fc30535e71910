#pragma once

#include <string>
#include <string_view>

#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

class ExplorationManager;
class GridManager;

// Opens and closes the anomaly field's screen. Exploration is held (the modal pause) from the
// start of a field until its screen is gone, whichever way it went: the close button, the exit
// button, or the panel keys.
//
// It lives beside the GridManager on an always-active object; it finds the screen named by the
// layout setting "panel" (default "AnomalyPanel") and the close button CloseButton below it.
class AnomalyEvent : public Component {
  ASH_COMPONENT(AnomalyEvent)
 public:
  GameObject* anomalyUI = nullptr;
  GridManager* gridManager = nullptr;

  AnomalyEvent() = default;

  void Configure(const LayoutNode& node);
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void StartAnomalyEvent(int gridCounter, int locationLvl);
  void CloseAnomalyEvent();
  [[nodiscard]] bool IsOpen() const { return holdsPause; }

  // The script command "anomaly SIZE LEVEL": opens a field of that size at that level in the
  // running scene, as the start button would with such a detector.
  static bool FieldCommand(std::string_view args, std::string& error);

 private:
  [[nodiscard]] ExplorationManager* Exploration() const;
  void ReleaseExploration();
  void Unbind();

  struct Settings {
    std::string panelName = "AnomalyPanel";
  } settings;
  Button* closeButton = nullptr;
  Connection closeClick;
  bool holdsPause = false;
};

}  // namespace ash
