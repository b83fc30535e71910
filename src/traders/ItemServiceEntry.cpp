/*
 * Builds the rows of a trader screen and carries out the one service each row offers. A screen
 * calls ClearRows, then AddRow for each item; AddRow hands item, price and amount to Setup, which
 * draws the row and wires its button. A tap runs DoAction: Serve checks the offer again, changes
 * the item and the money and returns a notice, and Deliver passes that to DealOnDisk. The rebuild
 * after a service may bind the same row object to another item, so a row's fields must be read
 * before it.
 */
#include "traders/ItemServiceEntry.h"

#include <algorithm>

#include "core/Localization.h"
#include "core/NumberText.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ItemUtils.h"
#include "items/ui/ItemInfoPanelController.h"
#include "platform/Invariant.h"
#include "platform/io/Log.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Layout.h"
#include "player/PlayerCharacter.h"
#include "traders/DealOnDisk.h"
#include "traders/TraderPrices.h"
#include "traders/TraderUi.h"

namespace ash {

using TraderPrices::DisplayName;

void ServiceListUI::FindListWidgets() {
  itemListParent = gameObject->FindDescendant("ItemListParent");
  rowTemplate = gameObject->FindDescendant("RowTemplate");
  Bind(hintText, "HintText");
  if (rowTemplate) rowTemplate->SetActive(false);
  rows.Attach(itemListParent, rowTemplate);
  // A hidden screen ignores the language switch, so a screen has to redraw its list when it is
  // shown again.
  languageChanged = Localization::OnLanguageChanged.Connect([this] {
    if (gameObject->IsVisible()) ShowInLanguage();
  });
}

// Marking the list changed makes taps refused until LateUpdate reports the new rows drawn. Code
// that loops over currentEntries while a service rebuilds the list needs its own copy, since this
// empties it.
void ServiceListUI::ClearRows() {
  shown.Changed();
  currentEntries.clear();
  rows.HideFrom(0);
}

void ServiceListUI::ShowHint(const char* key) {
  TraderUi::SetText(hintText, key ? Localization::GetLocalisedValue(key) : std::string());
}

// With two entries listed, the next row is place 2, named Row_2. On failure this returns null and
// leaves currentEntries alone, so the next call tries the same place; a caller must not count the
// price of such a row.
ItemServiceEntry* ServiceListUI::AddRow(ItemInstance* item, float cost, float amount, ServiceType type) {
  // Named by place in the list, so a path names a place whichever item it shows.
  const int place = static_cast<int>(currentEntries.size());
  GameObject* row = rows.Show(place, "Row_" + std::to_string(place));
  auto* entry = row ? row->GetComponent<ItemServiceEntry>() : nullptr;
  if (!entry) {
    if (row) {
      Log::Error("[" + std::string(KindName()) + "] У шаблоні рядка немає ItemServiceEntry.");
      rows.HideFrom(place);
    }
    return nullptr;
  }
  entry->Setup(item, cost, amount, player, type, this);
  currentEntries.push_back(entry);
  return entry;
}

void ItemServiceEntry::Configure(const LayoutNode& node) {
  settings.dataIcon = layout::Strings(node, "dataIcon", settings.dataIcon);
}

void ItemServiceEntry::Awake() { FindWidgets(); }

// Awake and Setup both call this, and whichever comes first does the lookup. The flag is set only
// once there is a game object, so an earlier call does not block a later one.
void ItemServiceEntry::FindWidgets() {
  if (widgetsFound || !gameObject) return;
  widgetsFound = true;
  Bind(itemIconImage, "ItemIconImage");
  Bind(itemNameText, "ItemNameText");
  Bind(durabilityText, "DurabilityText");
  Bind(costText, "CostText");
  Bind(actionButton, "ActionButton");
  Bind(itemIconButton, "ItemIconButton");
  Bind(iconTypeImage, "IconTypeImage");
  actionCaption = TraderUi::Caption(actionButton);
}

std::string ItemServiceEntry::FormatStatBar(float current, float max) {
  if (max <= 0.0f) return "---";
  return ItemUtils::FloorToString(current, 0) + "/" + ItemUtils::FloorToString(max, 0);
}

// Runs again on the same row object for each list, so it clears spent to let the row serve once
// more. The button state set here is only a preview: the serving methods check offer and money
// again at the tap.
void ItemServiceEntry::Setup(ItemInstance* itemInstance, float costValue, float amountValue, PlayerCharacter* owner,
                             ServiceType serviceType, ServiceListUI* parent) {
  FindWidgets();
  item = itemInstance;
  cost = costValue;
  amount = amountValue;
  player = owner;
  type = serviceType;
  parentServiceUI = parent;
  spent = false;
  const ItemBase* definition = item ? item->baseData : nullptr;
  if (itemIconImage) itemIconImage->sprite = definition ? definition->icon : std::string();
  if (itemNameText && item) {
    itemNameText->text = DisplayName(*item);
    itemNameText->color = ItemUtils::GetRarityColor(item->rarity);
  }
  TraderUi::SetText(costText, MoneyText(cost));
  if (actionButton) {
    actionClick = actionButton->onClick.Connect([this] {
      // Seen is asked first, so a tap on a list not drawn yet is dropped silently; Ready comes
      // second because it shows a notice when it refuses.
      if ((!parentServiceUI || parentServiceUI->shown.Seen()) && DealOnDisk::Ready(*this)) DoAction();
    });
  }
  if (itemIconButton) {
    iconClick = itemIconButton->onClick.Connect([this] {
      // A row of a list being rebuilt may show an item that is gone: it no longer answers.
      if (item && !gameObject->IsDestroyed()) ItemInfoPanelController::ShowItem(item, false);
    });
  }
  const float money = player ? player->GetMoney() : 0.0f;
  const bool affordable = cost <= money;
  bool enabled = true;
  std::string stat;
  std::string labelKey;
  std::string why;  // the caption of a disabled button says why it is disabled
  std::size_t icon = 0;
  // A price of 0 disables repair and charge although it is affordable: with cost 0 and money 0 the
  // repair button reads _ui_row_intact, not _ui_row_no_money. Sales and buybacks leave stat empty,
  // which blanks the durability text of an earlier binding.
  switch (type) {
    case ServiceType::Repair:
      enabled = affordable && cost > 0.0f;
      stat = FormatStatBar(item ? item->durability : 0.0f, definition ? definition->maxDurability : 0.0f);
      labelKey = "_action_repair";
      why = cost <= 0.0f ? "_ui_row_intact" : "_ui_row_no_money";
      break;
    case ServiceType::ChargeGrenade:
    case ServiceType::ChargeMedkit: {
      const bool grenade = type == ServiceType::ChargeGrenade;
      enabled = affordable && cost > 0.0f;
      // Charges read as everywhere else ("2.8/3"); a whole-point bar hid a charge under 1.
      const float max = item ? item->GetEffectiveStat(grenade ? "GrenadeMaxCharge" : "MedkitMaxCharge") : 0.0f;
      stat = max > 0.0f ? ItemUtils::ChargeText(grenade ? item->grenadeCharge : item->medkitCharge, max) : "---";
      labelKey = "_action_charge_to_use";
      why = cost <= 0.0f ? "_ui_row_charged" : "_ui_row_no_money";
      icon = 1;
      break;
    }
    case ServiceType::Sell:
      enabled = player && player->CanCredit(cost);
      labelKey = "_action_sell";
      why = "_ui_row_purse_full";
      break;
    case ServiceType::Buyback:
      enabled = affordable;
      labelKey = "_action_buyback";
      why = "_ui_row_no_money";
      break;
  }
  TraderUi::SetText(durabilityText, stat);
  TraderUi::SetInteractable(actionButton, enabled);
  TraderUi::SetText(actionCaption, Localization::GetLocalisedValue(enabled ? labelKey : why));
  if (iconTypeImage && icon < settings.dataIcon.size()) iconTypeImage->sprite = settings.dataIcon[icon];
}

void ItemServiceEntry::DoAction() { Deliver(Serve()); }

std::optional<LocalText> ItemServiceEntry::Serve() {
  switch (type) {
    case ServiceType::Repair:
      return ServeRepair();
    case ServiceType::ChargeGrenade:
      return ServeCharge(true);
    case ServiceType::ChargeMedkit:
      return ServeCharge(false);
    case ServiceType::Sell:
      return ServeSale();
    case ServiceType::Buyback:
      return ServeBuyback();
  }
  return std::nullopt;
}

void ItemServiceEntry::Deliver(std::optional<LocalText> done) {
  if (done) DealOnDisk::Commit(*this, std::move(*done));
}

// These go straight to one service, past the Seen and Ready checks of the button's handler.
// StillOffered still judges by type, so each fits only a row set up with the matching type.
void ItemServiceEntry::Repair() { Deliver(ServeRepair()); }
void ItemServiceEntry::ChargeToUseGrenade() { Deliver(ServeCharge(true)); }
void ItemServiceEntry::ChargeToUseMedkit() { Deliver(ServeCharge(false)); }
void ItemServiceEntry::Sell() { Deliver(ServeSale()); }
void ItemServiceEntry::BuyBack() { Deliver(ServeBuyback()); }

// Catches an offer that ended after the list was drawn. The sale branch compares addresses without
// reading the item, so it does not depend on the item still existing.
bool ItemServiceEntry::StillOffered() const {
  if (spent || !item || !player) return false;
  switch (type) {
    case ServiceType::Sell: {
      if (!player->inventory) return false;
      const auto& items = player->inventory->Items();
      return std::any_of(items.begin(), items.end(), [this](const auto& held) { return held.get() == item; });
    }
    case ServiceType::Buyback:
      return true;  // the selling screen's list decides
    default:
      return player->equipment && player->equipment->HasEquipped(item);
  }
}

// The row is marked spent before the rebuild, not after: RefreshList may bind this same row again,
// and Setup then clears the mark and sets the button for the new offer. The other order would
// leave the fresh row dead.
void ItemServiceEntry::Finish() {
  spent = true;
  TraderUi::SetInteractable(actionButton, false);
  if (parentServiceUI) parentServiceUI->RefreshList();
}

std::optional<LocalText> ItemServiceEntry::ServeRepair() {
  // Nothing to restore costs nothing and does nothing: the row's caption already says so.
  if (!StillOffered() || cost <= 0.0f) return std::nullopt;
  if (player->GetMoney() < cost) {
    TraderUi::Refuse("_action_not_enough_money");
    return std::nullopt;
  }
  TraderUi::Play("Craft");
  item->RestoreDurability(amount, player);
  TraderPrices::Spend(*player, cost);
  // Built before Finish, because the rebuild may change this row's item and cost.
  LocalText done = LocalText::Of("_action_repair_message", {ItemUtils::NameText(*item), NearestWhole(cost)});
  Finish();
  return done;
}

std::optional<LocalText> ItemServiceEntry::ServeCharge(bool grenade) {
  if (!StillOffered()) return std::nullopt;
  const float maximum = item->GetEffectiveStat(grenade ? "GrenadeMaxCharge" : "MedkitMaxCharge");
  if (amount <= 0.0f) return std::nullopt;
  if (player->GetMoney() < cost) {
    TraderUi::Refuse("_action_not_enough_money");
    return std::nullopt;
  }
  TraderUi::Play("Charge");
  float& charge = grenade ? item->grenadeCharge : item->medkitCharge;
  // Capped at the maximum: 2.8 plus 0.5 with a maximum of 3 gives 3. The reference makes this
  // write into the item itself.
  charge = std::min(charge + amount, maximum);
  TraderPrices::Spend(*player, cost);
  LocalText done = LocalText::Of("_action_charge_message", {ItemUtils::NameText(*item), NearestWhole(cost)});
  Finish();
  return done;
}

std::optional<LocalText> ItemServiceEntry::ServeSale() {
  if (!StillOffered()) return std::nullopt;
  if (item->locked) {
    TraderUi::Refuse("_action_item_locked");
    return std::nullopt;
  }
  if (TraderUi::IsItemBusy(item)) {
    TraderUi::Refuse("_action_item_busy");
    return std::nullopt;
  }
  // Paid in full or not sold: the purse may not take the price.
  if (!player->CanCredit(cost)) {
    TraderUi::Notify(TraderPrices::PurseFullText());
    return std::nullopt;
  }
  TraderUi::Play("Trade");
  // From here sold owns the item, and the raw pointer is good only while sold or the buyback list
  // holds it. Nothing is paid yet, so a failed removal ends without money moving.
  std::unique_ptr<ItemInstance> sold = player->inventory->RemoveItem(item);
  if (!sold) return std::nullopt;
  player->inventory->EnsureSlotCount();
  TraderPrices::Earn(*player, cost);
  LocalText done = LocalText::Of("_action_sell_message", {ItemUtils::NameText(*item), NearestWhole(cost)});
  spent = true;
  TraderUi::SetInteractable(actionButton, false);
  if (parentServiceUI && parentServiceUI->KeepsBuyback()) {
    parentServiceUI->AddToBuyback(std::move(sold));
    parentServiceUI->GlobalRefresh();
  } else {
    // No list takes the item, so it is destroyed with sold on return; this call comes while it
    // still exists.
    TraderUi::ForgetShownItem(sold.get());
  }
  return done;
}

std::optional<LocalText> ItemServiceEntry::ServeBuyback() {
  if (!StillOffered() || !player->inventory || !parentServiceUI) return std::nullopt;
  if (player->GetMoney() < cost) {
    TraderUi::Refuse("_action_not_enough_money");
    return std::nullopt;
  }
  // A full backpack takes the item past its capacity, but not past the bound a save holds; asked
  // before anything moves, so the item stays in the list and the money with the player.
  if (player->inventory->RoomLeft() == 0) {
    TraderUi::Notify(LocalText::Of("_backpack_limit_buyback", {ItemUtils::CountText(Inventory::kMaxSlots)}));
    return std::nullopt;
  }
  // Takes the item out of the buyback list before the backpack gets it, so a failure below has to
  // hand it back.
  std::unique_ptr<ItemInstance> back = parentServiceUI->TakeBuybackItem(item);
  if (!back) return std::nullopt;  // bought back already
  if (!player->inventory->TryAddItem(back)) {
    ASH_INVARIANT(!back, "the backpack had room a moment ago");
    parentServiceUI->AddToBuyback(std::move(back));
    return std::nullopt;
  }
  // Money is taken only once the backpack has accepted the item. The notice is built before
  // RemoveBuybackItem, whose rebuild may rebind this row.
  TraderPrices::Spend(*player, cost);
  LocalText done = LocalText::Of("_action_buyback_message", {ItemUtils::NameText(*item), NearestWhole(cost)});
  TraderUi::Play("Trade");
  spent = true;
  TraderUi::SetInteractable(actionButton, false);
  parentServiceUI->RemoveBuybackItem(item);
  return done;
}

}  // namespace ash
