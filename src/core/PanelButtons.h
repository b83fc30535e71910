#pragma once

#include <string>

#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

// A button that opens one full-screen panel alone: "PanelOpenButton": {"panel": "MapPanel"}.
// With "over": true it opens the panel over the current one (a second-level panel, which
// Space closes first).
class PanelOpenButton : public Component {
  ASH_COMPONENT(PanelOpenButton)
 public:
  std::string panel;
  bool over = false;
  void Configure(const LayoutNode& node);
  void Awake() override;

 private:
  Connection click;
};

// A button that closes the top panel, as Space does.
class PanelCloseButton : public Component {
  ASH_COMPONENT(PanelCloseButton)
 public:
  void Awake() override;

 private:
  Connection click;
};

}  // namespace ash
