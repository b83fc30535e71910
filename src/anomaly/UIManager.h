#pragma once

#include <optional>
#include <string>

#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

class GridManager;

// The anomaly field's status bar: steps taken of the budget, lives and bolts, refreshed every
// frame, and the bolt button with its two looks. It lives beside the GridManager and finds its
// widgets by name below the field's panel (layout setting "panel", default "AnomalyPanel"):
// BoltText, LifeText, StepText, BoltButton and its label BoltButtonText. "boltactivity" gives
// the button's two colours, [0] with bolt mode on and [1] with it off.
class UIManager : public Component {
  ASH_COMPONENT(UIManager)
 public:
  static inline UIManager* Instance = nullptr;

  GridManager* gridmanager = nullptr;
  Label* boltText = nullptr;
  Label* lifeText = nullptr;
  Label* stepText = nullptr;
  Label* boltButtonText = nullptr;
  Button* boltButton = nullptr;
  struct Settings {
    Color boltactivity[2] = {{0.85f, 0.55f, 0.12f, 1}, {0.15f, 0.19f, 0.23f, 1}};
    std::string panelName = "AnomalyPanel";
  } settings;

  UIManager() = default;
  ~UIManager() override;

  void Configure(const LayoutNode& node);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The bolt button's colour and label for bolt mode on or off.
  void StyleBoltButton(bool on);

 private:
  void Unbind();
  Image* boltButtonImage = nullptr;
  bool boltModeShown = false;
  Connection boltClick;
  Connection languageChanged;
};

}  // namespace ash
