#pragma once

#include <vector>

#include "items/ItemBase.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

class Inventory;

// A developer's control that drops a fixed list of fresh items into a backpack. It is not a
// layout kind, so no player screen can carry it; headless runs reach it through the script
// command "spawn ID [ID ...]" (see ItemUiComponents).
class InventorySpawnerButton : public Component {
  ASH_COMPONENT(InventorySpawnerButton)
 public:
  struct Settings {
    Inventory* targetInventory = nullptr;
    std::vector<const ItemBase*> itemsToSpawn;
  } settings;
  Button* spawnButton = nullptr;  // the button on its own object when not set

  InventorySpawnerButton() = default;

  void Start() override;
  // One item per definition, at the definition's own minimum level and without affixes. Returns
  // how many went in; a backpack at its bound takes no more, and the notice says so.
  int AddItemsToInventory();

 private:
  Connection click;
};

}  // namespace ash
