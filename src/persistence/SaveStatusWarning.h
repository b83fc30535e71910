#pragma once

#include "platform/Signal.h"
#include "platform/scene/Component.h"

namespace ash {

class Label;

// A lasting warning on the hub while the game cannot be saved (a full disk, a read-only data
// folder, an unreadable save in the way). Shows its child "Content" and the fitting text; hides it
// again once a save goes through.
class SaveStatusWarning : public Component {
  ASH_COMPONENT(SaveStatusWarning)
 public:
  void Start() override;
  void OnDestroy() override;
  void Refresh();

 private:
  GameObject* content = nullptr;
  Label* text = nullptr;
  Connection statusChanged;
  Connection languageChanged;
};

}  // namespace ash
