#include "items/ui/BackpackUI.h"

#include <string>

#include "core/GameManager.h"
#include "items/Inventory.h"
#include "platform/scene/Scene.h"
#include "player/PlayerCharacter.h"

namespace ash {

void BackpackUI::Awake() {
  slotsText = gameObject->GetComponent<Label>();
  if (!slotsText) slotsText = FindInChildren<Label>("SlotsText");
}

void BackpackUI::Start() {
  if (!player && GameManager::Instance) player = GameManager::Instance->Player;
  if (player && player->inventory) {
    subscribedTo = player->inventory;
    subscription = subscribedTo->OnInventoryChanged.Subscribe([this] { UpdateSlotInfo(); });
    UpdateSlotInfo();
  }
}

void BackpackUI::OnDestroy() {
  // On a scene's teardown the backpack may already be gone.
  if (subscription && GetScene() && GetScene()->IsAlive(subscribedTo))
    subscribedTo->OnInventoryChanged.Unsubscribe(*subscription);
  subscription.reset();
  subscribedTo = nullptr;
}

void BackpackUI::UpdateSlotInfo() {
  if (!slotsText || !player || !player->inventory) return;
  const Inventory& backpack = *player->inventory;
  slotsText->text = std::to_string(backpack.FilledSlotCount()) + "/" + std::to_string(backpack.UpdateSlotCount());
}

}  // namespace ash
