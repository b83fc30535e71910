#pragma once

#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// One shortcut button that the game manager locks while a step, battle or Lab X run is going.
// Layout settings: "lockIcon": name of a child object shown while locked (optional).
class HotKeyButtonLocker : public Component {
  ASH_COMPONENT(HotKeyButtonLocker)
 public:
  Button* button = nullptr;
  GameObject* lockIcon = nullptr;
  std::string lockIconName = "LockIcon";

  void Configure(const LayoutNode& node);
  void Awake() override;
  void SetLocked(bool locked);
};

}  // namespace ash
