/*
 * Wires a button click to a routine that builds a fresh item for each listed definition and offers
 * it to the target backpack, counting those accepted.
 */
#include "items/ui/InventorySpawnerButton.h"

#include <memory>

#include "core/GameNotifier.h"
#include "core/LocalText.h"
#include "items/Inventory.h"
#include "items/ItemUtils.h"
#include "platform/io/Log.h"

namespace ash {

void InventorySpawnerButton::Start() {
  if (!spawnButton && gameObject) spawnButton = gameObject->GetComponent<Button>();
  if (spawnButton) click = spawnButton->onClick.Connect([this] { AddItemsToInventory(); });
}

int InventorySpawnerButton::AddItemsToInventory() {
  if (!settings.targetInventory || settings.itemsToSpawn.empty()) {
    Log::Warning("Інвентар або список предметів не вказано.");
    return 0;
  }
  int asked = 0;
  int added = 0;
  for (const ItemBase* definition : settings.itemsToSpawn) {
    // Null entries are not counted as asked for: of three entries with one null and one refused,
    // asked is 2 and added is 1, so the notice appears.
    if (!definition) continue;
    ++asked;
    auto item = std::make_unique<ItemInstance>(definition, definition->minLvl);
    if (settings.targetInventory->TryAddItem(item)) ++added;
  }
  if (added < asked)
    GameNotifier::ShowMessage(LocalText::Of(
        "_spawn_backpack_limit",
        {ItemUtils::CountText(added), ItemUtils::CountText(asked), ItemUtils::CountText(Inventory::kMaxSlots)}));
  return added;
}

}  // namespace ash
