#pragma once

#include <optional>
#include <string>
#include <vector>

#include "items/ItemInstance.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/RecycledRows.h"
#include "platform/ui/Widgets.h"
#include "traders/TraderUi.h"

namespace ash {

class PlayerCharacter;

enum class ServiceType : int { Repair = 0, ChargeGrenade = 1, ChargeMedkit = 2, Sell = 3, Buyback = 4 };

class ItemServiceEntry;

// A trader screen that shows service rows: rows ask it to rebuild after a service.
// Widgets below it: ItemListParent, RowTemplate (an ItemServiceEntry row), HintText (optional:
// why the screen's main button is off).
class ServiceListUI : public Component {
 public:
  GameObject* itemListParent = nullptr;
  GameObject* rowTemplate = nullptr;
  Label* hintText = nullptr;
  PlayerCharacter* player = nullptr;  // the game manager's when the layout sets none
  std::vector<ItemServiceEntry*> currentEntries;
  ShownState shown;  // every rebuild changes it; taps act only on the list drawn last

  void LateUpdate() override { shown.Drawn(); }
  virtual void RefreshList() = 0;
  // The selling screen keeps what was sold; every other screen lets go of nothing.
  [[nodiscard]] virtual bool KeepsBuyback() const { return false; }
  virtual void AddToBuyback(std::unique_ptr<ItemInstance> item) { (void)item; }
  // Hands a bought-back item over, or null when it is no longer on the list.
  virtual std::unique_ptr<ItemInstance> TakeBuybackItem(const ItemInstance* item) {
    (void)item;
    return nullptr;
  }
  virtual void GlobalRefresh() { RefreshList(); }
  virtual void RemoveBuybackItem(const ItemInstance* item) {
    (void)item;
    GlobalRefresh();
  }

 protected:
  ServiceListUI() = default;
  // Finds the list widgets and the player (creation step).
  void FindListWidgets();
  // Starts the list anew: empties currentEntries and hides the rows, which stay to be bound again.
  void ClearRows();
  // The next row (kept from earlier lists, or a new copy of the template), set up for one item
  // and added to currentEntries.
  ItemServiceEntry* AddRow(ItemInstance* item, float cost, float amount, ServiceType type);
  // The hint line: the localised reason, or blank without one.
  void ShowHint(const char* key);
  // Draws the screen again after a language switch while it is shown: its texts, and its prices
  // and counts grouped as the new language writes them.
  virtual void ShowInLanguage() { GlobalRefresh(); }

 private:
  RecycledRows rows;
  Connection languageChanged;
};

// One row of a trader list: an item, its price and the one service its action button performs.
// Widgets below it: ItemIconImage, ItemNameText, DurabilityText, CostText, ActionButton (its
// first label is the caption), ItemIconButton, IconTypeImage.
// Layout setting: "dataIcon": [repair/sell picture, charge picture] (painted sprite names).
//
// A row serves once per item it is bound to: after its service it is spent until the list,
// rebuilt under it, binds the kept row to whatever now stands in its place. A tap on a row of a
// list the player has not seen drawn yet (a second tap in the same frame) does nothing.
class ItemServiceEntry : public Component {
  ASH_COMPONENT(ItemServiceEntry)
 public:
  Image* itemIconImage = nullptr;
  Label* itemNameText = nullptr;
  Label* durabilityText = nullptr;
  Label* costText = nullptr;
  Button* actionButton = nullptr;
  Button* itemIconButton = nullptr;
  Image* iconTypeImage = nullptr;
  struct Settings {
    std::vector<std::string> dataIcon{"ui_service_trade", "ui_service_charge"};
  } settings;
  float cost = 0.0f;
  float amount = 0.0f;
  ServiceType type = ServiceType::Sell;
  ItemInstance* item = nullptr;
  PlayerCharacter* player = nullptr;
  ServiceListUI* parentServiceUI = nullptr;

  ItemServiceEntry() = default;

  void Configure(const LayoutNode& node);
  void Awake() override;

  void Setup(ItemInstance* itemInstance, float costValue, float amountValue, PlayerCharacter* owner,
             ServiceType serviceType, ServiceListUI* parent);
  static std::string FormatStatBar(float current, float max);
  // Serves and hands the game holding the service to the save writer; its notice shows once that
  // save is on disk (DealOnDisk).
  void DoAction();
  // The row's service alone, for a screen that serves many rows as one deal: the notice of what
  // it did, or none when it did nothing.
  std::optional<LocalText> Serve();
  void Repair();
  void ChargeToUseGrenade();
  void ChargeToUseMedkit();
  void Sell();
  void BuyBack();

  [[nodiscard]] bool Spent() const { return spent; }

 private:
  Connection actionClick, iconClick;
  void FindWidgets();
  void Deliver(std::optional<LocalText> done);
  std::optional<LocalText> ServeRepair();
  std::optional<LocalText> ServeCharge(bool grenade);
  std::optional<LocalText> ServeSale();
  std::optional<LocalText> ServeBuyback();
  // The item is still where this row found it (worn, carried or on the buyback list).
  [[nodiscard]] bool StillOffered() const;
  void Finish();
  bool widgetsFound = false;
  bool spent = false;
  Label* actionCaption = nullptr;
};

}  // namespace ash
