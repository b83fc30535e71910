/*
 * Fills one shop row from an offer of the Lab X manager and wires its two buttons. Bind finds the
 * widgets, reads the offer at the given index, sets the texts and button states, then connects the
 * clicks. Purchases go back to the manager by index, while the info panel gets the item itself.
 */
#include "labx/LabShopItemUI.h"

#include "audio/AudioManager.h"
#include "core/Localization.h"
#include "core/NumberText.h"
#include "items/ItemBase.h"
#include "items/ItemInstance.h"
#include "items/ItemUtils.h"
#include "items/ui/ItemInfoPanelController.h"
#include "labx/LabXManager.h"
#include "platform/scene/Scene.h"

namespace ash {

void LabShopItemUI::Awake() { FindWidgets(); }

void LabShopItemUI::FindWidgets() {
  if (widgetsFound || !gameObject) return;
  widgetsFound = true;
  // Component::Bind: this class's own Bind shows an offer.
  Component::Bind(itemIcon, "ItemIcon");
  Component::Bind(itemName, "ItemName");
  Component::Bind(costIcon, "CostIcon");
  Component::Bind(priceText, "PriceText");
  Component::Bind(buyButton, "BuyButton");
  Component::Bind(buyLabel, "BuyLabel");
  Component::Bind(iconButton, "IconButton");
}

void LabShopItemUI::Bind(LabXManager& lab, int index) {
  // A row is bound right after it is copied, which may be before it has woken.
  FindWidgets();
  _lab = &lab;
  _index = index;
  const auto& offers = lab.CurrentOffers();
  // An index outside the offers gives an empty row: the generic item name in white, price 0 and
  // both buttons disabled.
  const LabXManager::LabShopEntry* entry =
      index >= 0 && index < static_cast<int>(offers.size()) ? &offers[static_cast<std::size_t>(index)] : nullptr;
  // Borrowed: the offer's entry owns the item, so this pointer is good only while that entry
  // lives.
  _item = entry ? entry->item.get() : nullptr;
  const ItemBase* def = _item ? _item->baseData : nullptr;

  if (itemIcon) itemIcon->sprite = def ? def->icon : std::string();
  if (itemName) {
    itemName->text = def ? Localization::GetLocalisedValue(def->itemName) + " " + def->TierNumeral
                         : Localization::GetLocalisedValue("_lbl_item");
    itemName->color = _item ? ItemUtils::GetRarityColor(_item->rarity) : Color{1, 1, 1, 1};
  }
  const bool purchased = entry && entry->purchased;
  const int cost = entry ? entry->costDocs : 0;
  if (priceText) priceText->text = WholeNumber(cost);
  if (buyLabel) buyLabel->text = Localization::GetLocalisedValue(purchased ? "_status_taken" : "_btn_buy");

  if (buyButton) {
    // This state is a snapshot from binding time; TryBuyOffer checks the purchase mark and the
    // documents again when the click arrives.
    buyButton->interactable = entry && !purchased && lab.DocsThisRun() >= cost;
    buyClick = buyButton->onClick.Connect([this] {
      if (AudioManager::Instance) AudioManager::Instance->Play("Click");
      if (_lab) _lab->TryBuyOffer(_index);
    });
  }
  if (iconButton) {
    iconButton->interactable = _item != nullptr;
    iconClick = iconButton->onClick.Connect([this] {
      if (_item) ItemInfoPanelController::ShowItem(_item, true);
    });
  }
}

}  // namespace ash
