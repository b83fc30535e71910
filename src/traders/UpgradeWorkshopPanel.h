#pragma once

#include <set>
#include <string>
#include <vector>

#include "items/ItemInstance.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/RecycledRows.h"
#include "platform/ui/Widgets.h"
#include "traders/TraderUi.h"

namespace ash {

class PlayerCharacter;
class UpgradeWorkshopPanel;

// The affix key an affix row of the selected item shows.
class StatRowKeyHolder : public Component {
  ASH_COMPONENT(StatRowKeyHolder)
 public:
  std::string AffixKey;
  Connection change;  // the row's lock toggle or button
};

// One row of the workshop list. Widgets below it: ItemIconImage, IconButton, ItemNameText,
// LocationLabel, SelectButton, DismantleButton, LockIMG (optional).
class UpgradeItemEntry : public Component {
  ASH_COMPONENT(UpgradeItemEntry)
 public:
  Image* itemIconImage = nullptr;
  Button* iconButton = nullptr;
  Label* itemNameText = nullptr;
  Label* locationLabel = nullptr;
  Button* selectButton = nullptr;
  Button* dismantleButton = nullptr;
  GameObject* lockIMG = nullptr;
  ItemInstance* item = nullptr;
  UpgradeWorkshopPanel* workshopPanel = nullptr;

  UpgradeItemEntry() = default;
  NoSettings settings;  // no authored settings: a copy starts fresh and binds itself
  void Awake() override;
  void Setup(ItemInstance* itemInstance, UpgradeWorkshopPanel* panel);

 private:
  void FindWidgets();
  bool widgetsFound = false;
  Connection iconClick, selectClick, dismantleClick;
};

// The workshop: the worn and carried items that take affixes, page by page; for the selected
// item an upgrade (one more affix for a kit of the next rarity), a reroll of the affixes not
// locked (for kits of its own rarity), and on each row dismantling for a chance at kits.
//
// Widgets below it: ItemListParent, RowTemplate (an UpgradeItemEntry row), KitCountTexts (its
// children's "Count" labels, Uncommon to Unique), UpgradeAllButton, NextPageButton,
// PrevPageButton, PageIndicatorText. The detail window "SelectedItemModal" may sit anywhere in
// the screen around it (it covers the whole screen); below it: SelectedItemIcon,
// SelectedItemName, RarityInfoText, UpgradeButton, UpgradeButtonText, WarningText,
// RerollAffixParent, StatRowTemplate (with a "LockToggle" toggle), RerollButton,
// RerollCostText, RerollWarningText (optional: why reroll is off), CloseModalButton.
class UpgradeWorkshopPanel : public Component {
  ASH_COMPONENT(UpgradeWorkshopPanel)
 public:
  Image* selectedItemIcon = nullptr;
  GameObject* itemListParent = nullptr;
  GameObject* rowTemplate = nullptr;
  GameObject* selectedItemModal = nullptr;
  Label* selectedItemName = nullptr;
  Label* rarityInfoText = nullptr;
  Button* upgradeButton = nullptr;
  Label* upgradeButtonText = nullptr;
  Label* warningText = nullptr;
  PlayerCharacter* player = nullptr;
  ItemInstance* selectedItem = nullptr;
  std::vector<Label*> kitCountTexts;
  int currentPage = 0;
  int itemsPerPage = 8;
  std::vector<ItemInstance*> upgradeableItems;
  std::vector<ItemInstance*> visibleItems;
  Button* upgradeAllButton = nullptr;
  Button* nextPageButton = nullptr;
  Button* prevPageButton = nullptr;
  Label* pageIndicatorText = nullptr;
  float chanceGetJunk = 0.4f;
  GameObject* rerollAffixParent = nullptr;
  GameObject* statRowTemplate = nullptr;
  Button* rerollButton = nullptr;
  Label* rerollCostText = nullptr;
  Label* rerollWarningText = nullptr;
  std::set<std::string, std::less<>> lockedAffixKeys;
  // The list, the selection and the reroll price as drawn last: every tap that spends or
  // changes an item acts only on what the player saw (a second tap in the same frame is a no-op).
  ShownState shown;

  UpgradeWorkshopPanel() = default;
  NoSettings settings;  // no authored settings: a copy starts fresh and binds itself

  void Awake() override;
  void OnEnable() override;
  // The detail window sits outside this page, so it closes when the page goes.
  void OnDisable() override { CloseSelectedItemModal(); }
  // Draws the page again after a language switch while it is shown (texts, kit counts).
  void ShowInLanguage();
  void LateUpdate() override { shown.Drawn(); }

  void PopulateItemList();
  [[nodiscard]] bool IsValidUpgradeableItem(const ItemInstance* i) const;
  void SelectItem(ItemInstance* item, bool clearLocks);
  void TryUpgrade();
  void TryUpgradeAll();
  void ResetSelection();
  void UpdateKitCountDisplay();
  void SelectItemFromUI(ItemInstance* item);
  void OpenSelectedItemModal(ItemInstance* item);
  [[nodiscard]] static int GetMaxAffixCount(const ItemInstance* item);
  // Asks first; Dismantle acts on the yes.
  void TryDismantle(ItemInstance* item);
  void Dismantle(ItemInstance* item);
  // Kits "upgrade the whole page" would spend at most: one per item that can take a property.
  [[nodiscard]] int UpgradeAllCost() const;
  void CloseSelectedItemModal();
  [[nodiscard]] static Toggle* PickLockToggle(GameObject& row);
  void RefreshRerollCostAndButton();
  void RebuildRerollAffixList();
  [[nodiscard]] int CalcRerollCost() const;
  void TryRerollSelected();
  [[nodiscard]] static std::vector<std::string> BuildRenderedAffixKeyList(const ItemInstance* it);
  void ClearChildrenNow(GameObject* parent);
  void NextPage();
  void PrevPage();

  // Whether the item is worn (workshop rows say so and dismantling refuses it).
  [[nodiscard]] bool IsEquipped(const ItemInstance* item) const;

 private:
  void FindWidgets();
  // After the items changed: bonuses, the backpack's size (a worn backpack's "Slot" may have
  // changed), the list and the kit counts. Every workshop action ends here.
  void AfterItemsChanged();
  bool widgetsFound = false;
  RecycledRows listRows;  // the page's rows, bound again on every refresh
  Connection upgradeClick, upgradeAllClick, nextPageClick, prevPageClick, rerollClick, closeClick;
  Connection languageChanged;
};

}  // namespace ash
