#include "items/ui/InventorySpawnerButton.h"

#include <memory>

#include "items/Inventory.h"
#include "platform/io/Log.h"

namespace ash {

void InventorySpawnerButton::Start() {
  if (!spawnButton && gameObject) spawnButton = gameObject->GetComponent<Button>();
  if (spawnButton) click = spawnButton->onClick.Connect([this] { AddItemsToInventory(); });
}

void InventorySpawnerButton::AddItemsToInventory() {
  if (!settings.targetInventory || settings.itemsToSpawn.empty()) {
    Log::Warning("Інвентар або список предметів не вказано.");
    return;
  }
  for (const ItemBase* definition : settings.itemsToSpawn) {
    if (!definition) continue;
    auto item = std::make_unique<ItemInstance>(definition, definition->minLvl);
    settings.targetInventory->TryAddItem(item);
  }
}

}  // namespace ash
