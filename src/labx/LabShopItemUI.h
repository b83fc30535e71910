#pragma once

#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

class ItemInstance;
class LabXManager;

// One row of the Lab X results shop: the offered item's picture and name in its rarity colour,
// the price in documents and a buy button. Tapping the picture opens the item panel (its lock
// inert). Widgets below it: ItemIcon, ItemName, CostIcon, PriceText, BuyButton, BuyLabel,
// IconButton.
class LabShopItemUI : public Component {
  ASH_COMPONENT(LabShopItemUI)
 public:
  Image* itemIcon = nullptr;
  Label* itemName = nullptr;
  Image* costIcon = nullptr;
  Label* priceText = nullptr;
  Button* buyButton = nullptr;
  Label* buyLabel = nullptr;
  Button* iconButton = nullptr;
  int _index = -1;
  LabXManager* _lab = nullptr;
  ItemInstance* _item = nullptr;

  LabShopItemUI() = default;
  NoSettings settings;  // no authored settings: a copy starts fresh and binds itself

  void Awake() override;
  // Shows offer `index` of the manager and follows its documents and purchases.
  void Bind(LabXManager& lab, int index);

 private:
  void FindWidgets();
  bool widgetsFound = false;
  Connection buyClick;
  Connection iconClick;
};

}  // namespace ash
