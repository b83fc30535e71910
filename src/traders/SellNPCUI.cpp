/*
 * Lists the backpack's sellable items page by page, sells a page at once, and holds sold items so
 * they can be bought back. The sale list and the buy-back list share the same rows and widgets,
 * and isBuybackMode decides which one GlobalRefresh draws. Paging, switching lists and selling a
 * page end in a redraw that clears the rows, then sets the total, buttons and hint to match. Sold
 * items move by unique_ptr from the inventory into buybackItems, so this screen owns them until
 * they are taken back or pushed out.
 */
#include "traders/SellNPCUI.h"

#include <algorithm>
#include <cmath>

#include "core/Localization.h"
#include "core/NumberText.h"
#include "items/Inventory.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextFormat.h"
#include "player/PlayerCharacter.h"
#include "traders/DealOnDisk.h"
#include "traders/TraderPrices.h"
#include "traders/TraderUi.h"

namespace ash {

void SellNPCUI::Awake() {
  const TraderConfig& config = TraderConfig::Get();
  itemsPerPage = config.itemsPerPage;
  maxBuybackSlots = config.maxBuybackSlots;
  FindListWidgets();
  Bind(totalSellText, "TotalSellText");
  Bind(sellAllButton, "SellAllButton");
  Bind(nextPageButton, "NextPageButton");
  Bind(prevPageButton, "PrevPageButton");
  Bind(pageIndicatorText, "PageIndicatorText");
  Bind(toBuyBackSwicher, "ToBuyBackSwicher");
  Bind(backpackCountText, "BackpackCountText");
  BindButtons();
}

void SellNPCUI::BindButtons() {
  // Old connections go first; otherwise a second call would make one click run its action twice.
  buttonClicks.clear();
  const auto bind = [this](Button* button, auto action) {
    if (button) buttonClicks.push_back(button->onClick.Connect(action));
  };
  bind(sellAllButton, [this] {
    if (shown.Seen() && DealOnDisk::Ready(*this)) SellAllItems();
  });
  bind(nextPageButton, [this] { NextPage(); });
  bind(prevPageButton, [this] { PrevPage(); });
  bind(toBuyBackSwicher, [this] { ToggleBuybackMode(); });
}

void SellNPCUI::OnEnable() {
  if (!player) player = TraderUi::FindPlayer(KindName());
  currentPage = 0;
  isBuybackMode = false;
  LabelSwitch("_ui_page_buyback");
  RefreshList();
}

void SellNPCUI::OnDestroy() {
  // The buy-back items are destroyed with this screen, so the item panel must let go of them
  // first.
  for (const auto& sold : buybackItems) TraderUi::ForgetShownItem(sold.get());
}

void SellNPCUI::LabelSwitch(const char* key) {
  TraderUi::SetText(TraderUi::Caption(toBuyBackSwicher), Localization::GetLocalisedValue(key));
}

void SellNPCUI::ClearList() {
  ClearRows();
  if (player && player->inventory)
    TraderUi::SetText(backpackCountText, WholeNumber(player->inventory->FilledSlotCount()) + "/" +
                                             WholeNumber(player->inventory->UpdateSlotCount()));
}

std::vector<ItemInstance*> SellNPCUI::SellableItems() const {
  std::vector<ItemInstance*> out;
  if (!player || !player->inventory) return out;
  for (const auto& held : player->inventory->Items()) {
    // The base price is floored before the test, without the rarity factor: 0.9 becomes 0 and the
    // item is left out, while 1.0 is listed.
    if (!held || !held->baseData || held->locked || std::floor(held->defPrice) <= 0.0f) continue;
    out.push_back(held.get());
  }
  return out;
}

void SellNPCUI::RefreshList() {
  ClearList();
  if (!player) return;
  const std::vector<ItemInstance*> items = SellableItems();
  const int count = static_cast<int>(items.size());
  // Rounds up: 17 items at 8 per page give (17 + 7) / 8 = 3 pages. An empty backpack gives 0,
  // which the clamp and PageText both allow for.
  const int pages = (count + itemsPerPage - 1) / itemsPerPage;
  // NextPage and PrevPage step without checking, and selling the last page can leave the index
  // past the end. This pulls it back into range; with no pages it becomes 0.
  currentPage = std::clamp(currentPage, 0, std::max(pages - 1, 0));
  float sum = 0.0f;
  const int first = currentPage * itemsPerPage;
  for (int i = first; i < std::min(count, first + itemsPerPage); ++i) {
    ItemInstance* item = items[static_cast<std::size_t>(i)];
    const float price = TraderPrices::SalePrice(*item);
    // Only an item that really got a row adds to the total, so the sum shown is the sum of the
    // rows.
    if (AddRow(item, price, 1.0f, ServiceType::Sell)) sum += price;
  }
  const bool payable = sum > 0.0f && player->CanCredit(sum);
  TraderUi::SetText(totalSellText, sum > 0.0f ? MoneyText(sum) : "---");
  TraderUi::SetInteractable(sellAllButton, payable);
  TraderUi::SetInteractable(prevPageButton, currentPage > 0);
  TraderUi::SetInteractable(nextPageButton, currentPage < pages - 1);
  TraderUi::SetText(pageIndicatorText, TraderUi::PageText(currentPage, pages));
  ShowHint(payable ? nullptr : sum > 0.0f ? "_ui_hint_purse_full" : "_ui_hint_nothing_to_sell");
}

void SellNPCUI::ShowBuybackList() {
  ClearList();
  for (const auto& sold : buybackItems)
    AddRow(sold.get(), TraderPrices::BuybackPrice(*sold), 1.0f, ServiceType::Buyback);
  TraderUi::SetText(totalSellText, "---");
  TraderUi::SetInteractable(sellAllButton, false);
  TraderUi::SetInteractable(prevPageButton, false);
  TraderUi::SetInteractable(nextPageButton, false);
  TraderUi::SetText(pageIndicatorText, Localization::GetLocalisedValue("_ui_page_buyback"));
  // An empty list after buying everything back is not "nothing sold yet".
  if (!buybackItems.empty()) soldThisGame = true;
  ShowHint(buybackItems.empty() ? (soldThisGame ? "_ui_hint_all_bought_back" : "_ui_hint_nothing_sold") : nullptr);
}

void SellNPCUI::GlobalRefresh() {
  if (isBuybackMode) {
    ShowBuybackList();
  } else {
    RefreshList();
  }
}

void SellNPCUI::AddToBuyback(std::unique_ptr<ItemInstance> item) {
  if (!item) return;
  // Newest first keeps the oldest sale at the back, where the loop below trims. With 8 slots full,
  // a ninth sale pushes out the item at the back.
  buybackItems.insert(buybackItems.begin(), std::move(item));
  while (static_cast<int>(buybackItems.size()) > maxBuybackSlots) {
    // The oldest sale is gone for good.
    TraderUi::ForgetShownItem(buybackItems.back().get());
    buybackItems.pop_back();
  }
}

// Passes ownership to the caller. An item that is not in the list gives null and leaves the list
// as it was.
std::unique_ptr<ItemInstance> SellNPCUI::TakeBuybackItem(const ItemInstance* item) {
  auto it =
      std::find_if(buybackItems.begin(), buybackItems.end(), [item](const auto& sold) { return sold.get() == item; });
  if (it == buybackItems.end()) return nullptr;
  // Moved out before the erase, which would otherwise destroy the item.
  std::unique_ptr<ItemInstance> taken = std::move(*it);
  buybackItems.erase(it);
  return taken;
}

void SellNPCUI::RemoveBuybackItem(const ItemInstance* item) {
  (void)TakeBuybackItem(item);
  GlobalRefresh();
}

void SellNPCUI::ToggleBuybackMode() {
  isBuybackMode = !isBuybackMode;
  TraderUi::Play("Click");
  if (isBuybackMode) {
    ShowBuybackList();
    LabelSwitch("_ui_to_sell");
  } else {
    RefreshList();
    LabelSwitch("_ui_buyback");
  }
}

void SellNPCUI::SellAllItems() {
  TraderUi::Play("Trade");
  if (!player || !player->inventory || isBuybackMode) return;
  // A copy of the row list, so the loops below do not depend on currentEntries staying unchanged.
  const std::vector<ItemServiceEntry*> rows = currentEntries;
  // Only what actually leaves the backpack is paid for.
  const auto leaves = [](const ItemServiceEntry* row) {
    return !row->Spent() && row->item && !row->item->locked && !TraderUi::IsItemBusy(row->item);
  };
  float due = 0.0f;
  // Adds up the page before anything moves, so a refusal leaves the backpack untouched.
  for (const ItemServiceEntry* row : rows) due += leaves(row) ? row->cost : 0.0f;
  // The whole page is paid or none of it is sold.
  if (due > 0.0f && !player->CanCredit(due)) {
    TraderUi::Notify(TraderPrices::PurseFullText());
    return;
  }
  float sum = 0.0f;
  for (ItemServiceEntry* row : rows) {
    if (!leaves(row)) continue;
    std::unique_ptr<ItemInstance> sold = player->inventory->RemoveItem(row->item);
    if (!sold) continue;
    // The price shown on the row is the price paid, and only once the inventory has handed the
    // item over.
    sum += row->cost;
    AddToBuyback(std::move(sold));
  }
  player->inventory->EnsureSlotCount();
  // The sum cannot exceed the amount checked above: it adds the same prices in the same order,
  // less any item the inventory did not give up.
  if (sum > 0.0f) TraderPrices::Earn(*player, sum);
  RefreshList();
  DealOnDisk::Commit(*this, LocalText::Of("_action_sell_all", {NearestWhole(sum)}));
}

void SellNPCUI::NextPage() {
  TraderUi::Play("Click");
  // May step past the last page; RefreshList clamps it.
  ++currentPage;
  RefreshList();
}

void SellNPCUI::PrevPage() {
  TraderUi::Play("Click");
  --currentPage;
  RefreshList();
}

}  // namespace ash
