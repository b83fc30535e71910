/*
 * Sells recharges for the equipped grenade or medkit, and healing on the medkit screen. Enabling a
 * screen finds the player and refreshes the list, where ListRow quotes the item and adds to
 * totalChargeCost, from which ShowTotal sets the price, button and hint. A purchase checks the
 * money, changes the item or health, spends, refreshes the display and commits the deal last. The
 * derived Awake methods load their prices before a refresh can quote them.
 */
#include "traders/ChargeNPCUI.h"

#include <algorithm>
#include <cmath>

#include "core/Localization.h"
#include "core/NumberText.h"
#include "items/EquipmentContainer.h"
#include "items/ItemUtils.h"
#include "platform/io/Log.h"
#include "platform/text/TextFormat.h"
#include "player/PlayerCharacter.h"
#include "traders/DealOnDisk.h"
#include "traders/TraderPrices.h"
#include "traders/TraderUi.h"

namespace ash {

void ChargeNPCUI::Awake() {
  FindListWidgets();
  Bind(chargeToFull, "ChargeToFull");
  Bind(totalCostText, "TotalCostText");
  if (chargeToFull) {
    chargeToFullClick = chargeToFull->onClick.Connect([this] {
      // Both conditions are tested at the moment of the click, before anything is charged; the
      // heal button uses the same pair.
      if (shown.Seen() && DealOnDisk::Ready(*this)) ChargeFull();
    });
  }
}

void ChargeNPCUI::OnEnable() {
  if (!player) player = TraderUi::FindPlayer(KindName());
  RefreshList();
}

// Null when there is no player, no equipment or nothing in that slot, so callers test the result.
ItemInstance* ChargeNPCUI::ChargedItem() const {
  if (!player || !player->equipment) return nullptr;
  return player->equipment->GetEquippedItemOfType(IsGrenade() ? ItemType::Grenade : ItemType::Medkit);
}

// The row shows the price of one use, while the total takes the cost of a full charge. An item
// whose row is not added leaves the total unchanged.
bool ChargeNPCUI::ListRow(ItemInstance* item) {
  const TraderPrices::ChargeQuote quote = TraderPrices::QuoteCharge(*item, IsGrenade(), priceToCharge);
  if (!AddRow(item, quote.useCost, quote.useAmount,
              IsGrenade() ? ServiceType::ChargeGrenade : ServiceType::ChargeMedkit))
    return false;
  totalChargeCost += quote.fullCost;
  return true;
}

void ChargeNPCUI::ShowTotal() {
  TraderUi::SetText(totalCostText, totalChargeCost > 0.0f ? MoneyText(totalChargeCost) : "---");
  const bool affordable = player && totalChargeCost <= player->GetMoney();
  TraderUi::SetInteractable(chargeToFull, totalChargeCost > 0.0f && affordable);
  // The order matters: an empty list also has a total of zero, so it is tested first, or a missing
  // item would be called fully charged. Money exactly equal to the total is enough.
  const char* why = currentEntries.empty()    ? (IsGrenade() ? "_ui_hint_no_grenade" : "_ui_hint_no_medkit")
                    : totalChargeCost <= 0.0f ? "_ui_hint_fully_charged"
                    : !affordable             ? "_ui_hint_not_enough_money"
                                              : nullptr;
  ShowHint(why);
}

void ChargeNPCUI::RefreshList() {
  ClearRows();
  if (!player) return;
  // ListRow adds to the total, so without this reset a second refresh would turn 120 into 240.
  totalChargeCost = 0.0f;
  if (ItemInstance* item = ChargedItem()) ListRow(item);
  ShowTotal();
}

void ChargeGrenadeNPCUI::Awake() {
  priceToCharge = TraderConfig::Get().grenadePriceToCharge;
  ChargeNPCUI::Awake();
}

// Charges the total of the last refresh instead of quoting again, so the price paid is the one on
// the screen.
void ChargeGrenadeNPCUI::ChargeFull() {
  if (!player) return;
  if (totalChargeCost <= 0.0f) {
    TraderUi::Refuse(currentEntries.empty() ? "_ui_hint_no_grenade" : "_ui_hint_fully_charged");
    return;
  }
  if (player->GetMoney() < totalChargeCost) {
    TraderUi::Refuse("_action_not_enough_money");
    return;
  }
  TraderUi::Play("Charge");
  for (ItemServiceEntry* row : currentEntries) {
    if (row->item && row->item->baseData && row->item->baseData->itemType == ItemType::Grenade)
      row->item->grenadeCharge = row->item->GetEffectiveStat("GrenadeMaxCharge");
  }
  // Kept aside because RefreshList computes the total anew, and the message needs the amount that
  // was paid.
  const float paid = totalChargeCost;
  TraderPrices::Spend(*player, paid);
  RefreshList();
  // Comes after the charge and the payment, so both are already in place when the deal is
  // committed.
  DealOnDisk::Commit(*this, LocalText::Of("_action_charge_max_total", {NearestWhole(paid)}));
}

void ChargeMedKitNPCUI::Awake() {
  priceToCharge = TraderConfig::Get().medkitPriceToCharge;
  healCostPerHP = TraderConfig::Get().healCostPerHP;
  ChargeNPCUI::Awake();
  Bind(healPlayerButton, "HealPlayerButton");
  Bind(healCostText, "HealCostText");
  Bind(healthText, "HealthText");
  if (healPlayerButton) {
    healClick = healPlayerButton->onClick.Connect([this] {
      if (shown.Seen() && DealOnDisk::Ready(*this)) HealPlayer();
    });
  }
}

void ChargeMedKitNPCUI::OnEnable() {
  ChargeNPCUI::OnEnable();
  RefreshHeal();
}

void ChargeMedKitNPCUI::RefreshList() {
  ClearRows();
  totalChargeCost = 0.0f;
  if (!player || !player->equipment) {
    Log::Warning("Player або його обладнання відсутнє.");
  } else if (ItemInstance* medkit = ChargedItem()) {
    // A medkit without capacity or without a cost per use gets no row, so ShowTotal treats it like
    // an empty slot.
    if (medkit->GetEffectiveStat("MedkitMaxCharge") <= 0.0f || medkit->GetEffectiveStat("MedkitNeedToUse") <= 0.0f) {
      Log::Warning("Невірні значення макс. заряду або необхідності використання.");
    } else if (!ListRow(medkit)) {
      return;
    }
  }
  ShowTotal();
}

void ChargeMedKitNPCUI::ChargeFull() {
  if (!player) {
    Log::Warning("Player відсутній.");
    return;
  }
  ItemInstance* medkit = ChargedItem();
  if (!medkit) {
    Log::Warning("Немає спорядженої аптечки.");
    TraderUi::Refuse("_ui_hint_no_medkit");
    return;
  }
  TraderUi::Play("Charge");
  const float maximum = medkit->GetEffectiveStat("MedkitMaxCharge");
  // A charge above the maximum counts as nothing missing; the price is then 0 and the purchase is
  // refused as fully charged.
  const float missing = std::max(maximum - medkit->medkitCharge, 0.0f);
  // Worked out from the present charge, not from totalChargeCost, and rounded up to whole money.
  // At a price of 2, with 12.3 missing and a level factor of 1.5, 36.9 becomes 37.
  const float price = std::ceil(priceToCharge * missing * TraderPrices::LevelFactor(medkit->itemLvl));
  Log::Info(FormatIndexed("🧮 Розраховано: потрібно {0}, коштує {1}, гроші: {2}",
                          {missing, price, player->GetMoney()}));
  if (price <= 0.0f || price > player->GetMoney()) {
    Log::Info("Недостатньо коштів або ціна = 0.");
    TraderUi::Refuse(price <= 0.0f ? "_ui_hint_fully_charged" : "_action_not_enough_money");
    return;
  }
  medkit->medkitCharge = maximum;
  TraderPrices::Spend(*player, price);
  RefreshList();
  DealOnDisk::Commit(*this, LocalText::Of("_action_charge_max", {NearestWhole(price)}));
}

// Gives two results: the cost is returned and the health to restore goes into missingHP, which is
// zero without a player.
float ChargeMedKitNPCUI::CalculateHealCost(float& missingHP) const {
  if (!player) {
    missingHP = 0.0f;
    return 0.0f;
  }
  return TraderPrices::HealCost(*player, healCostPerHP, missingHP);
}

void ChargeMedKitNPCUI::RefreshHeal() {
  if (!player) return;
  shown.Changed();
  float missingHP = 0.0f;
  const float cost = CalculateHealCost(missingHP);
  TraderUi::SetText(healCostText, missingHP > 0.0f ? MoneyText(cost) : "---");
  TraderUi::SetInteractable(healPlayerButton, missingHP > 0.0f && cost <= player->GetMoney());
  TraderUi::SetText(healthText, ItemUtils::HealthText(player->currentHealth, player->TotalStats().maxHealth));
  if (Label* caption = TraderUi::Caption(healPlayerButton)) {
    // Full health is tested before the money, so a healthy player without money does not read that
    // they cannot pay.
    const char* key = missingHP <= 0.0f           ? "_ui_row_healthy"
                      : cost > player->GetMoney() ? "_ui_row_no_money"
                                                  : "_action_heal";
    caption->text = Localization::GetLocalisedValue(key);
  }
}

void ChargeMedKitNPCUI::HealPlayer() {
  TraderUi::Play("Heal");
  if (!player) return;
  float missingHP = 0.0f;
  // Calculated again at the click, since health or money may have changed since RefreshHeal last
  // ran.
  const float cost = CalculateHealCost(missingHP);
  if (missingHP <= 0.0f) {
    TraderUi::Refuse("_ui_row_healthy");
    return;
  }
  if (player->GetMoney() < cost) {
    TraderUi::Refuse("_action_not_enough_money");
    return;
  }
  player->currentHealth += missingHP;
  // Applied after the addition so that the radiation limit holds for the new health.
  player->ClampHealthByRadiation();
  // The lower bound keeps a negative cost from adding money.
  TraderPrices::Spend(*player, std::max(cost, 0.0f));
  RefreshHeal();
  DealOnDisk::Commit(*this, LocalText::Of("_action_heal_full", {NearestWhole(cost)}));
}

}  // namespace ash
