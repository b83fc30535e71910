#include "items/ui/BackpackUI.h"

#include <string>

#include "core/GameContext.h"
#include "items/Inventory.h"
#include "platform/scene/Scene.h"
#include "player/PlayerCharacter.h"

namespace ash {

void BackpackUI::Awake() {
  slotsText = gameObject->GetComponent<Label>();
  if (!slotsText) Bind(slotsText, "SlotsText");
}

void BackpackUI::Start() {
  if (!player) player = GameContext::Take(&GameContext::Player, KindName());
  if (player && player->inventory) {
    inventoryChanged = player->inventory->OnInventoryChanged.Connect([this] { UpdateSlotInfo(); });
    UpdateSlotInfo();
  }
}

void BackpackUI::OnDestroy() { inventoryChanged.Disconnect(); }

void BackpackUI::UpdateSlotInfo() {
  if (!slotsText || !player || !player->inventory) return;
  const Inventory& backpack = *player->inventory;
  slotsText->text = std::to_string(backpack.FilledSlotCount()) + "/" + std::to_string(backpack.UpdateSlotCount());
}

}  // namespace ash
