/*
 * Keeps a backpack's fill label current: Awake finds the label, Start connects the signals and
 * writes the first text, and each inventory or language change rewrites it until OnDestroy.
 */
#include "items/ui/BackpackUI.h"

#include <string>

#include "core/GameContext.h"
#include "core/Localization.h"
#include "core/NumberText.h"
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
  // Without a player and inventory at this point nothing is connected, and Start does not try
  // again.
  if (player && player->inventory) {
    inventoryChanged = player->inventory->OnInventoryChanged.Connect([this] { UpdateSlotInfo(); });
    languageChanged = Localization::OnLanguageChanged.Connect([this] { UpdateSlotInfo(); });  // regrouped
    UpdateSlotInfo();
  }
}

void BackpackUI::OnDestroy() {
  // Both callbacks capture this, so they must stop before the component goes.
  inventoryChanged.Disconnect();
  languageChanged.Disconnect();
}

void BackpackUI::UpdateSlotInfo() {
  if (!slotsText || !player || !player->inventory) return;
  const Inventory& backpack = *player->inventory;
  slotsText->text = WholeNumber(backpack.FilledSlotCount()) + "/" + WholeNumber(backpack.UpdateSlotCount());
}

}  // namespace ash
