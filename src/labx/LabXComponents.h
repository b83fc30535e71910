#pragma once

#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

// The hub's Lab X button: shows the entry screen, or the pending results, in the Lab X panel
// that the button's PanelOpenButton opens.
class LabXOpenButton : public Component {
  ASH_COMPONENT(LabXOpenButton)
 public:
  void Awake() override;

 private:
  Connection click;
};

// Makes the Lab X behaviours known to the layout loader. Safe to call more than once.
void RegisterLabXComponents();

}  // namespace ash
