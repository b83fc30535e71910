/*
 * Lists the worn items that have durability, each with its repair price, and offers to repair them
 * all for the sum. RefreshList builds rows, total, button and hint together; it runs on enabling
 * and again after each row's repair. RepairAllItems lets the rows do the work and commits the
 * result as one deal.
 */
#include "traders/RepairNPCUI.h"

#include "core/Localization.h"
#include "core/NumberText.h"
#include "items/EquipmentContainer.h"
#include "platform/text/TextFormat.h"
#include "player/PlayerCharacter.h"
#include "traders/DealOnDisk.h"
#include "traders/TraderPrices.h"
#include "traders/TraderUi.h"

namespace ash {

void RepairNPCUI::Awake() {
  FindListWidgets();
  Bind(repairAllButton, "RepairAllButton");
  Bind(totalCostText, "TotalCostText");
  if (repairAllButton) {
    repairAllClick = repairAllButton->onClick.Connect([this] {
      if (shown.Seen() && DealOnDisk::Ready(*this)) RepairAllItems();
    });
  }
}

void RepairNPCUI::OnEnable() {
  if (!player) player = TraderUi::FindPlayer(KindName());
  RefreshList();
}

void RepairNPCUI::RefreshList() {
  ClearRows();
  if (!player) return;
  float total = 0.0f;
  if (player->equipment) {
    for (ItemInstance* item : player->equipment->GetEquippedItems()) {
      if (!item || !item->HasDurability()) continue;
      const float cost = TraderPrices::RepairCost(*item);
      // Only a row that was really listed counts, so the total shown matches the sum
      // RepairAllItems takes from the rows.
      if (AddRow(item, cost, TraderPrices::RepairAmount(*item), ServiceType::Repair)) total += cost;
    }
  }
  TraderUi::SetText(totalCostText, total > 0.0f ? MoneyText(total) : "---");
  const bool affordable = total <= player->GetMoney();
  TraderUi::SetInteractable(repairAllButton, total > 0.0f && affordable);
  // The order matters: an empty list also has a total of 0, so it is tested first to give the more
  // exact reason.
  const char* why = currentEntries.empty() ? "_ui_hint_nothing_worn"
                    : total <= 0.0f        ? "_ui_hint_nothing_to_repair"
                    : !affordable          ? "_ui_hint_not_enough_money"
                                           : nullptr;
  ShowHint(why);
}

void RepairNPCUI::RepairAllItems() {
  TraderUi::Play("Craft");
  if (!player) return;
  float sum = 0.0f;
  for (const ItemServiceEntry* row : currentEntries) sum += row->cost;
  if (sum <= 0.0f) {
    TraderUi::Refuse("_action_nothing_to_repair");
    return;
  }
  // All or nothing: rows costing 30, 0 and 45 need 75 in hand, or none is repaired.
  if (player->GetMoney() < sum) {
    TraderUi::Refuse("_action_not_enough_money");
    return;
  }
  // Each row repairs itself and rebuilds the list under the copy; the whole is one deal, saved once.
  const std::vector<ItemServiceEntry*> rows = currentEntries;
  float charged = 0.0f;
  // Rows are bound again by place after each repair, so this relies on the worn items keeping
  // their order. An intact row has cost 0 and serves nothing.
  for (ItemServiceEntry* row : rows) {
    const float before = player->GetMoney();
    (void)row->Serve();
    // Measured from the purse, so a row that did nothing adds 0 to the notice.
    charged += before - player->GetMoney();
  }
  DealOnDisk::Commit(*this, LocalText::Of("_action_repair_all", {NearestWhole(charged)}));
}

}  // namespace ash
