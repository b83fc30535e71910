/*
 * Wraps the small UI and audio calls that the trader and workshop screens share, so a missing
 * audio manager, item panel, button or label is skipped and not dereferenced. The functions keep
 * no state of their own: they act on the game's shared instances or on the widgets passed in.
 */
#include "traders/TraderUi.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "core/GameContext.h"
#include "core/GameNotifier.h"
#include "core/Localization.h"
#include "items/ui/DragController.h"
#include "items/ui/ItemInfoPanelController.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"

namespace ash::TraderUi {

void Play(const char* sound) {
  if (AudioManager::Instance) AudioManager::Instance->Play(sound);
}

PlayerCharacter* FindPlayer(std::string_view who) { return GameContext::Take(&GameContext::Player, who); }

void Notify(const LocalText& text) { GameNotifier::ShowMessage(text); }

void Refuse(std::string_view key) { GameNotifier::ShowMessage(LocalText::Of(key)); }

void ForgetShownItem(const ItemInstance* item) {
  ItemInfoPanelController* panel = ItemInfoPanelController::Instance;
  if (!item || !panel) return;
  // The panel closes only when its main item is the one going away.
  if (panel->currentItem == item) {
    panel->currentItem = nullptr;
    if (panel->infoPanel) panel->infoPanel->SetActive(false);
  }
  // The panel's second pointer is just cleared, which leaves the panel open on its main item.
  if (panel->equippedItem == item) panel->equippedItem = nullptr;
}

bool IsItemBusy(const ItemInstance* item) {
  return item && DragController::Instance && DragController::Instance->draggingItem == item;
}

void SetText(Label* label, std::string text) {
  if (label) label->text = std::move(text);
}

void SetInteractable(Button* button, bool on) {
  if (button) button->interactable = on;
}

Label* Caption(Button* button) {
  return button && button->gameObject ? button->gameObject->GetComponentInChildren<Label>(true) : nullptr;
}

// Index 2 of 3 pages reads "3 / 3", and an empty list reads "1 / 1", not "1 / 0".
std::string PageText(int page, int pages) {
  return std::to_string(page + 1) + " / " + std::to_string(std::max(pages, 1));
}

}  // namespace ash::TraderUi
