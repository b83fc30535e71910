#pragma once

#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

class Inventory;
class PlayerCharacter;

// The fill counter of the backpack: "filled/capacity". Its text is the label on its own object,
// or a child "SlotsText".
class BackpackUI : public Component {
  ASH_COMPONENT(BackpackUI)
 public:
  PlayerCharacter* player = nullptr;
  Label* slotsText = nullptr;

  BackpackUI() = default;
  NoSettings settings;  // no authored settings: a copy starts fresh and binds itself

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void UpdateSlotInfo();

 private:
  Connection inventoryChanged;
  Connection languageChanged;
};

}  // namespace ash
