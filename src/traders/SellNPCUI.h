#pragma once

#include <memory>
#include <vector>

#include "traders/ItemServiceEntry.h"

namespace ash {

// The trader's selling screen: the backpack page by page as sale rows, sell-all for the page,
// and the list of recently sold items to buy back at a premium (kept in memory only).
// More widgets below it: TotalSellText, SellAllButton, NextPageButton, PrevPageButton,
// PageIndicatorText, ToBuyBackSwicher, BackpackCountText (optional).
class SellNPCUI : public ServiceListUI {
  ASH_COMPONENT(SellNPCUI)
 public:
  Label* totalSellText = nullptr;
  Button* sellAllButton = nullptr;
  int currentPage = 0;
  int itemsPerPage = 8;
  Button* nextPageButton = nullptr;
  Button* prevPageButton = nullptr;
  Label* pageIndicatorText = nullptr;
  Button* toBuyBackSwicher = nullptr;
  Label* backpackCountText = nullptr;  // the backpack's fill, which every sale changes
  bool isBuybackMode = false;
  std::vector<std::unique_ptr<ItemInstance>> buybackItems;  // most recently sold first
  int maxBuybackSlots = 8;

  SellNPCUI() = default;
  NoSettings settings;  // no authored settings: a copy starts fresh and binds itself

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void RefreshList() override;
  void ShowBuybackList();
  void GlobalRefresh() override;
  [[nodiscard]] bool KeepsBuyback() const override { return true; }
  void AddToBuyback(std::unique_ptr<ItemInstance> item) override;
  std::unique_ptr<ItemInstance> TakeBuybackItem(const ItemInstance* item) override;
  void RemoveBuybackItem(const ItemInstance* item) override;
  void ToggleBuybackMode();
  void SellAllItems();
  void ClearList();
  void NextPage();
  void PrevPage();

  // The backpack's items the trader would buy, in slot order.
  [[nodiscard]] std::vector<ItemInstance*> SellableItems() const;

 private:
  std::vector<Connection> buttonClicks;
  void BindButtons();
  void LabelSwitch(const char* key);
  bool soldThisGame = false;  // the buy-back list held something once
};

}  // namespace ash
