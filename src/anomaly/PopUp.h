#pragma once

#include "platform/ui/ComponentFactory.h"

namespace ash {

// A short text that removes itself `deletetime` seconds after it is shown (the bolt pickup).
// Layout setting: "deletetime".
class PopUp : public Component {
  ASH_COMPONENT(PopUp)
 public:
  float deletetime = 1.0f;

  void Configure(const LayoutNode& node);
  void OnEnable() override;
  void Update() override;

 private:
  float elapsed = 0.0f;
};

}  // namespace ash
