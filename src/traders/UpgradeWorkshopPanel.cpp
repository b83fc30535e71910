// The workshop: the list of items that take affixes, upgrades, rerolls and dismantling.
// Sections: a row, life cycle, the list and the selection, upgrades, dismantling, rerolls, pages.
#include "traders/UpgradeWorkshopPanel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/ConfirmQuestion.h"
#include "core/Localization.h"
#include "core/NumberText.h"
#include "items/AffixLimitDatabase.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ItemUtils.h"
#include "items/ui/ItemInfoPanelController.h"
#include "items/ui/ItemStatRowFactory.h"
#include "platform/Random.h"
#include "platform/io/Log.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Layout.h"
#include "player/PlayerCharacter.h"
#include "traders/DealOnDisk.h"
#include "traders/TraderPrices.h"
#include "traders/TraderUi.h"

namespace ash {

namespace {

constexpr Color kEquippedColor{0, 1, 1, 1};
constexpr Color kCarriedColor{0.5f, 0.5f, 0.5f, 1};

// RarityName is looked up now, for labels that ShowInLanguage redraws. RarityText keeps the key,
// for messages that are translated when they are rendered.
std::string RarityName(ItemRarity rarity) { return Localization::GetLocalisedValue(ItemRarityName(rarity)); }
LocalText RarityText(ItemRarity rarity) { return LocalText::Of(ItemRarityName(rarity)); }

std::string Colored(ItemRarity rarity, std::string_view text) {
  return "<color=#" + ItemUtils::GetRarityHex(rarity) + ">" + std::string(text) + "</color>";
}

// Callers must rule out Unique first, because a plain +1 would step past the last rarity.
ItemRarity Next(ItemRarity rarity) { return static_cast<ItemRarity>(static_cast<int>(rarity) + 1); }

// The button's click runs `action` for as long as `click` lives or until it is connected again;
// the button's other listeners (its sound) stay.
void OnClick(Connection& click, Button* button, std::function<void()> action) {
  // A null button leaves the connection as it was. Assigning over a live connection replaces it,
  // so Setup can run again on the same row without stacking handlers.
  if (button) click = button->onClick.Connect(std::move(action));
}

}  // namespace

void UpgradeItemEntry::Awake() { FindWidgets(); }

// --- a row ---------------------------------------------------------------------------------------

void UpgradeItemEntry::FindWidgets() {
  // Awake and Setup both come here, and whichever runs first does the lookup. Without a game
  // object the flag stays clear, so a later call can still try.
  if (widgetsFound || !gameObject) return;
  widgetsFound = true;
  Bind(itemIconImage, "ItemIconImage");
  Bind(iconButton, "IconButton");
  Bind(itemNameText, "ItemNameText");
  Bind(locationLabel, "LocationLabel");
  Bind(selectButton, "SelectButton");
  Bind(dismantleButton, "DismantleButton");
  lockIMG = gameObject->FindDescendant("LockIMG");
}

// Can be called again on a row that showed another item, so the texts, handlers and button states
// left from that item are overwritten. A null item or panel stops it after the pointers are
// stored, before any widget is touched.
void UpgradeItemEntry::Setup(ItemInstance* itemInstance, UpgradeWorkshopPanel* panel) {
  FindWidgets();
  item = itemInstance;
  workshopPanel = panel;
  if (!item || !panel) return;
  const bool equipped = panel->IsEquipped(item);
  if (locationLabel) {
    locationLabel->text = Localization::GetLocalisedValue(equipped ? "_ui_equip" : "_ui_inventory");
    locationLabel->color = equipped ? kEquippedColor : kCarriedColor;
  }
  if (itemIconImage) itemIconImage->sprite = item->baseData ? item->baseData->icon : std::string();
  if (itemNameText) {
    itemNameText->text = TraderPrices::DisplayName(*item);
    itemNameText->color = ItemUtils::GetRarityColor(item->rarity);
  }
  // A row of a list being rebuilt may hold an item that is gone: it no longer answers.
  OnClick(iconClick, iconButton, [this] {
    if (!gameObject->IsDestroyed()) ItemInfoPanelController::ShowItem(item, false);
  });
  OnClick(selectClick, selectButton, [this] {
    // The handler captures the row and not the item, so a tap acts on the item the row holds at
    // that moment. Taps on a list changed since the last draw are dropped.
    if (!gameObject->IsDestroyed() && workshopPanel->shown.Seen()) workshopPanel->SelectItemFromUI(item);
  });
  // Only a carried, unlocked item above Common gets the button. TryDismantle tests the same
  // conditions again, because they can change after the row is drawn.
  const bool canDismantle = !equipped && !item->locked && item->rarity > ItemRarity::Common;
  if (dismantleButton) {
    dismantleButton->gameObject->SetActive(canDismantle);
    if (canDismantle) {
      OnClick(dismantleClick, dismantleButton, [this] {
        if (workshopPanel->shown.Seen() && DealOnDisk::Ready(*workshopPanel)) workshopPanel->TryDismantle(item);
      });
    } else {
      // The handler from the row's previous item goes too, not only the button's visibility.
      dismantleClick.Disconnect();
    }
  }
  if (lockIMG) lockIMG->SetActive(item->locked);
}

// --- life cycle ----------------------------------------------------------------------------------

void UpgradeWorkshopPanel::Awake() {
  itemsPerPage = TraderConfig::Get().itemsPerPage;
  // The confirmation text and the roll in Dismantle both use this copy, so the odds shown are the
  // odds rolled.
  chanceGetJunk = TraderConfig::Get().chanceGetJunk;
  FindWidgets();
  languageChanged = Localization::OnLanguageChanged.Connect([this] { ShowInLanguage(); });
  OnClick(upgradeClick, upgradeButton, [this] {
    if (shown.Seen() && DealOnDisk::Ready(*this)) TryUpgrade();
  });
  OnClick(upgradeAllClick, upgradeAllButton, [this] {
    if (!shown.Seen() || !DealOnDisk::Ready(*this)) return;
    // It may spend a kit on every item of the page: asked first.
    AskToConfirm(*this, "ConfirmDialog",
                 FormatLocalised(Localization::GetLocalisedValue("_ui_upgrade_all_confirm"), {UpgradeAllCost()}),
                 [this] {
                   // Checked a second time because the answer comes later than the tap, and the
                   // state may have changed while the dialog was open.
                   if (DealOnDisk::Ready(*this)) TryUpgradeAll();
                 });
  });
  OnClick(nextPageClick, nextPageButton, [this] { NextPage(); });
  OnClick(prevPageClick, prevPageButton, [this] { PrevPage(); });
  OnClick(rerollClick, rerollButton, [this] {
    if (shown.Seen() && DealOnDisk::Ready(*this)) TryRerollSelected();
  });
}

void UpgradeWorkshopPanel::FindWidgets() {
  if (widgetsFound || !gameObject) return;
  widgetsFound = true;
  itemListParent = gameObject->FindDescendant("ItemListParent");
  rowTemplate = gameObject->FindDescendant("RowTemplate");
  // The template is the pattern for rows and stands for no item, so it stays hidden.
  if (rowTemplate) rowTemplate->SetActive(false);
  listRows.Attach(itemListParent, rowTemplate);
  Bind(upgradeAllButton, "UpgradeAllButton");
  Bind(nextPageButton, "NextPageButton");
  Bind(prevPageButton, "PrevPageButton");
  Bind(pageIndicatorText, "PageIndicatorText");
  if (GameObject* counts = gameObject->FindDescendant("KitCountTexts")) {
    for (const auto& child : counts->Children()) {
      // Each child of KitCountTexts is either the "Count" label itself or a holder with one below
      // it. The order found here matters: UpdateKitCountDisplay turns a label's index into a
      // rarity.
      if (auto* label = child->name == "Count" ? child->GetComponent<Label>() : nullptr) {
        kitCountTexts.push_back(label);
      } else if (GameObject* count = child->FindDescendant("Count")) {
        if (auto* found = count->GetComponent<Label>()) kitCountTexts.push_back(found);
      }
    }
  }
  // The detail window covers the whole screen, so it may sit outside this panel's scrolled area.
  for (GameObject* around = gameObject; around && !selectedItemModal; around = around->Parent())
    selectedItemModal = around->FindDescendant("SelectedItemModal");
  // The list widgets are bound by now, so the list still works without the window. The pointers
  // below stay null, and the code that fills them tests for that.
  if (!selectedItemModal) {
    Log::Error("[UpgradeWorkshopPanel] Немає вікна SelectedItemModal.");
    return;
  }
  Bind(selectedItemIcon, selectedItemModal, "SelectedItemIcon");
  Bind(selectedItemName, selectedItemModal, "SelectedItemName");
  Bind(rarityInfoText, selectedItemModal, "RarityInfoText");
  Bind(upgradeButton, selectedItemModal, "UpgradeButton");
  Bind(upgradeButtonText, selectedItemModal, "UpgradeButtonText");
  Bind(warningText, selectedItemModal, "WarningText");
  Bind(rerollButton, selectedItemModal, "RerollButton");
  Bind(rerollCostText, selectedItemModal, "RerollCostText");
  Bind(rerollWarningText, selectedItemModal, "RerollWarningText", Need::Optional);  // why reroll is off
  rerollAffixParent = selectedItemModal->FindDescendant("RerollAffixParent");
  statRowTemplate = selectedItemModal->FindDescendant("StatRowTemplate");
  if (statRowTemplate) statRowTemplate->SetActive(false);
  Button* close = nullptr;
  if (Bind(close, selectedItemModal, "CloseModalButton"))
    OnClick(closeClick, close, [this] { CloseSelectedItemModal(); });
}

void UpgradeWorkshopPanel::ShowInLanguage() {
  // A hidden panel can skip the work, since OnEnable rebuilds its texts when it is next enabled.
  if (!gameObject->IsVisible()) return;
  PopulateItemList();
  UpdateKitCountDisplay();
  SelectItem(selectedItem, false);  // the detail window too, its locks kept
}

void UpgradeWorkshopPanel::OnEnable() {
  if (!player) player = TraderUi::FindPlayer(KindName());
  PopulateItemList();
  // Must come after PopulateItemList, which selects the remembered item again if the player still
  // has it. In the other order the screen would open with the last visit's selection.
  ResetSelection();
  CloseSelectedItemModal();
  UpdateKitCountDisplay();
}

// --- the list and the selection ------------------------------------------------------------------

bool UpgradeWorkshopPanel::IsEquipped(const ItemInstance* item) const {
  return player && player->equipment && player->equipment->HasEquipped(item);
}

// Artifacts are left out of the workshop altogether: an item that fails this test gets no row, so
// it cannot be upgraded, rerolled or dismantled here.
bool UpgradeWorkshopPanel::IsValidUpgradeableItem(const ItemInstance* i) const {
  return i && i->baseData && i->baseData->itemType != ItemType::Artifact;
}

int UpgradeWorkshopPanel::GetMaxAffixCount(const ItemInstance* item) {
  if (!item || !item->baseData) return 0;
  return AffixLimitDatabase::GetMaxAffixCount(item->baseData->itemType);
}

// Rebuilds the list from worn items, then carried ones, and fills rows for the current page only.
// Paging, a language switch and each change to an item come through here, so it also restores the
// selection and sets the page buttons.
void UpgradeWorkshopPanel::PopulateItemList() {
  // The rows may now hold other items, so taps that check the shown state are ignored until the
  // new list has been drawn.
  shown.Changed();
  ItemInstance* remembered = selectedItem;
  upgradeableItems.clear();
  visibleItems.clear();
  if (player && player->equipment) {
    for (ItemInstance* worn : player->equipment->GetEquippedItems()) {
      if (IsValidUpgradeableItem(worn)) upgradeableItems.push_back(worn);
    }
  }
  if (player && player->inventory) {
    for (const auto& carried : player->inventory->Items()) {
      if (IsValidUpgradeableItem(carried.get())) upgradeableItems.push_back(carried.get());
    }
  }
  const int count = static_cast<int>(upgradeableItems.size());
  const int pages = (count + itemsPerPage - 1) / itemsPerPage;
  // The index may be out of range after a page step or a dismantled item. With 9 items and 8 per
  // page there are 2 pages; with one item gone (8 + 7) / 8 = 1 page is left, and index 1 becomes
  // 0.
  currentPage = std::clamp(currentPage, 0, std::max(pages - 1, 0));
  const int first = currentPage * itemsPerPage;
  for (int i = first; i < std::min(count, first + itemsPerPage); ++i)
    visibleItems.push_back(upgradeableItems[static_cast<std::size_t>(i)]);
  int place = 0;
  for (ItemInstance* item : visibleItems) {
    GameObject* row = listRows.Show(place, "Row_" + std::to_string(place));
    if (auto* entry = row ? row->GetComponent<UpgradeItemEntry>() : nullptr) entry->Setup(item, this);
    ++place;
  }
  // A short last page fills only some of the rows; the others would still show items from the page
  // before.
  listRows.HideFrom(place);
  // The old pointer is only compared until it turns up in the fresh list, so a selection whose
  // item is gone is dropped without being read. An item on another page still counts as found.
  if (remembered && std::find(upgradeableItems.begin(), upgradeableItems.end(), remembered) != upgradeableItems.end()) {
    SelectItem(remembered, false);
  } else {
    ResetSelection();
  }
  TraderUi::SetInteractable(prevPageButton, currentPage > 0);
  TraderUi::SetInteractable(nextPageButton, currentPage < pages - 1);
  TraderUi::SetText(pageIndicatorText, TraderUi::PageText(currentPage, pages));
}

// Puts the detail widgets back to their empty state but leaves the window open or closed as it
// was. Callers that want it shut also call CloseSelectedItemModal.
void UpgradeWorkshopPanel::ResetSelection() {
  selectedItem = nullptr;
  lockedAffixKeys.clear();
  TraderUi::SetText(selectedItemName, Localization::GetLocalisedValue("_action_select_item"));
  TraderUi::SetText(rarityInfoText, "-");
  TraderUi::SetText(warningText, "");
  TraderUi::SetInteractable(upgradeButton, false);
  if (selectedItemIcon) {
    selectedItemIcon->sprite.clear();
    selectedItemIcon->gameObject->SetActive(false);
  }
  if (rerollAffixParent) ClearChildrenNow(rerollAffixParent);
  RefreshRerollCostAndButton();
}

// Fills the detail window and decides whether an upgrade is offered. Redraws pass clearLocks as
// false to keep the player's locks; opening the window passes true to start without locks.
void UpgradeWorkshopPanel::SelectItem(ItemInstance* item, bool clearLocks) {
  if (!item) {
    ResetSelection();
    return;
  }
  shown.Changed();
  if (item != selectedItem || clearLocks) lockedAffixKeys.clear();
  // Drops locks on affixes the item no longer has. CalcRerollCost counts every entry in this set,
  // so a leftover key would raise the price for nothing.
  for (auto it = lockedAffixKeys.begin(); it != lockedAffixKeys.end();) {
    it = item->affixes.Contains(*it) ? std::next(it) : lockedAffixKeys.erase(it);
  }
  // Set only now because the test above needs the old selection, and no later because the affix
  // rows and the reroll price below read it.
  selectedItem = item;
  TraderUi::SetText(selectedItemName, TraderPrices::DisplayName(*item));
  if (selectedItemName) selectedItemName->color = ItemUtils::GetRarityColor(item->rarity);
  if (selectedItemIcon) {
    selectedItemIcon->sprite = item->baseData ? item->baseData->icon : std::string();
    selectedItemIcon->gameObject->SetActive(true);
  }
  // At Unique there is no next rarity, so the item's own is used and Next is not called.
  const bool atMaxRarity = static_cast<int>(item->rarity) + 1 > static_cast<int>(ItemRarity::Unique);
  const ItemRarity next = atMaxRarity ? item->rarity : Next(item->rarity);
  const std::string current = Colored(item->rarity, RarityName(item->rarity));
  TraderUi::SetText(rarityInfoText,
                    atMaxRarity ? current + " (MAX)" : current + " -> " + Colored(next, RarityName(next)));
  const int maxAffixes = GetMaxAffixCount(item);
  const bool atMaxAffixes = item->affixes.Count() >= maxAffixes;
  const int nextKits = atMaxRarity ? 0 : static_cast<int>(player ? player->upgradeKits.GetCount(next) : 0.0f);
  bool enabled = false;
  std::string warning;
  // The first reason that applies is the one shown: a full affix list, then the rarity limit, then
  // a missing kit. A kit would not help in the first two cases, so the kit is tested last.
  if (atMaxAffixes) {
    warning = FormatLocalised(Localization::GetLocalisedValue("_action_affix_max"), {maxAffixes});
  } else if (item->rarity > ItemRarity::Mystic) {
    warning = Localization::GetLocalisedValue("_action_rarity_max");
  } else if (nextKits < 1) {
    warning = FormatLocalised(Localization::GetLocalisedValue("_action_no_upgrade_kit"), {RarityName(next)});
  } else {
    enabled = true;
  }
  TraderUi::SetInteractable(upgradeButton, enabled);
  TraderUi::SetText(warningText, warning);
  // The text takes the kits held and the one needed: with three kits the values are 3 and 1. An
  // item at either limit shows MAX instead.
  TraderUi::SetText(
      upgradeButtonText,
      atMaxRarity || atMaxAffixes
          ? Colored(item->rarity, "MAX")
          : Colored(next, FormatLocalised(Localization::GetLocalisedValue("_ui_kits_need_have"), {nextKits, 1})));
  RebuildRerollAffixList();
  // The rebuild above returns early when the list or its row template is missing, so the price and
  // button are refreshed here as well.
  RefreshRerollCostAndButton();
}

// The shared ending of upgrades, rerolls and dismantling. The worn items may have changed, so the
// player's bonuses and backpack slots are brought up to date before the list, the detail window
// and the kit counts are redrawn.
void UpgradeWorkshopPanel::AfterItemsChanged() {
  if (player) {
    player->RecalculateBonusesFromEquipment();
    if (player->inventory) player->inventory->EnsureSlotCount();
  }
  PopulateItemList();
  UpdateKitCountDisplay();
}

// --- upgrades ------------------------------------------------------------------------------------

void UpgradeWorkshopPanel::TryUpgrade() {
  if (!selectedItem || !player) return;
  ItemInstance* item = selectedItem;
  // Tested first because Next below must not be called on a Unique item.
  if (item->rarity >= ItemRarity::Unique) {
    TraderUi::Refuse("_action_rarity_max");
    return;
  }
  // The kit buys an affix only within the type's limit (a button pressed twice in one frame
  // would otherwise spend a kit past it).
  if (item->affixes.Count() >= GetMaxAffixCount(item)) {
    TraderUi::Notify(LocalText::Of("_action_affix_max", {GetMaxAffixCount(item)}));
    return;
  }
  const ItemRarity next = Next(item->rarity);
  // The last test, because it takes the kit: the refusals above cost nothing. The kit must be of
  // the rarity one step above the item's, not of its own.
  if (!player->upgradeKits.TryUseKit(next)) {
    const LocalText warning = LocalText::Of("_action_no_upgrade_kit", {RarityText(next)});
    TraderUi::SetText(warningText, warning.Render());
    TraderUi::SetInteractable(upgradeButton, false);
    TraderUi::Notify(warning);
    return;
  }
  TraderUi::Play("Craft");
  item->AddRandomAffix();
  AfterItemsChanged();
  // The rarity is read after the affix was added, so the message names what the item is now.
  DealOnDisk::Commit(*this, LocalText::Of("_action_item_upgraded", {RarityText(item->rarity)}));
}

// Counts one kit for each item on the page that has room to grow, without looking at the kits the
// player holds. It is therefore an upper limit: with 5 such items and 2 kits in all, the question
// says 5 but at most 2 are upgraded.
int UpgradeWorkshopPanel::UpgradeAllCost() const {
  int kits = 0;
  for (const ItemInstance* item : visibleItems) {
    if (item && item->rarity < ItemRarity::Unique && item->affixes.Count() < GetMaxAffixCount(item)) ++kits;
  }
  return kits;
}

// Tries each item of the page once, in list order. An item without a matching kit is passed over,
// so later items that need another rarity still get their turn.
void UpgradeWorkshopPanel::TryUpgradeAll() {
  Log::Info("upgradeAllButton listener count: " +
            std::to_string(upgradeAllButton ? upgradeAllButton->onClick.Count() : 0));
  Log::Info(FormatIndexed("TryUpgradeAll START, visibleItems.Count = {0}", {static_cast<int>(visibleItems.size())}));
  int upgraded = 0;
  if (player) {
    const std::vector<ItemInstance*> page = visibleItems;
    for (ItemInstance* item : page) {
      if (!item || item->rarity >= ItemRarity::Unique) continue;
      // The limit is tested before the kit is used; the other way round, an item with a full affix
      // list would still cost a kit.
      if (item->affixes.Count() < GetMaxAffixCount(item) && player->upgradeKits.TryUseKit(Next(item->rarity))) {
        item->AddRandomAffix();
        ++upgraded;
      }
    }
  }
  Log::Info(FormatIndexed("TryUpgradeAll FINISH. Upgraded {0} items", {upgraded}));
  TraderUi::Play("Craft");
  AfterItemsChanged();
  // With nothing upgraded there is no deal to commit, so the player only gets the reason.
  if (upgraded == 0) {
    TraderUi::Refuse("_action_no_items_or_kits");
  } else {
    DealOnDisk::Commit(*this, LocalText::Of("_action_items_upgraded", {upgraded}));
  }
}

void UpgradeWorkshopPanel::UpdateKitCountDisplay() {
  for (std::size_t i = 0; i < kitCountTexts.size(); ++i) {
    // There is no Common kit, so label 0 shows rarity value 1, label 1 shows value 2 and so on.
    // The labels in the layout must follow that order.
    const auto rarity = static_cast<ItemRarity>(static_cast<int>(i) + 1);
    TraderUi::SetText(kitCountTexts[i],
                      WholeNumber(static_cast<int>(player ? player->upgradeKits.GetCount(rarity) : 0.0f)));
  }
}

void UpgradeWorkshopPanel::SelectItemFromUI(ItemInstance* item) {
  // The pointer is looked up in the current list before it is used, so a row whose item has left
  // the list does nothing.
  if (std::find(upgradeableItems.begin(), upgradeableItems.end(), item) == upgradeableItems.end()) return;
  TraderUi::Play("Click");
  OpenSelectedItemModal(item);
}

void UpgradeWorkshopPanel::OpenSelectedItemModal(ItemInstance* item) {
  // Filled before the window is made visible, so it opens on the new item. Locks from an earlier
  // opening are cleared, even for the same item.
  SelectItem(item, true);
  if (selectedItemModal) selectedItemModal->SetActive(true);
}

void UpgradeWorkshopPanel::CloseSelectedItemModal() {
  if (selectedItemModal) selectedItemModal->SetActive(false);
}

// --- dismantling ---------------------------------------------------------------------------------

void UpgradeWorkshopPanel::TryDismantle(ItemInstance* item) {
  if (!item || !player || !player->inventory) return;
  // Checked again at the tap: the row may be stale (a second tap in the same frame).
  const auto& carried = player->inventory->Items();
  // Compares addresses only, before any field is read, because a stale row may point at an item
  // that no longer exists. A worn item gets an explanation; one that is simply gone is ignored.
  if (std::none_of(carried.begin(), carried.end(), [item](const auto& held) { return held.get() == item; })) {
    if (IsEquipped(item)) TraderUi::Refuse("_action_dismantle_equipped");
    return;
  }
  if (item->locked) {
    TraderUi::Refuse("_action_item_locked");
    return;
  }
  if (item->rarity <= ItemRarity::Common) {
    TraderUi::Refuse("_action_dismantle_common");
    return;
  }
  // The drag still points at this item, so it must be put down before it can be destroyed.
  if (TraderUi::IsItemBusy(item)) {
    TraderUi::Refuse("_action_item_busy");
    return;
  }
  // The item is gone for good: the player says yes first, knowing the odds and the yield.
  const int kits = TraderConfig::Get().dismantleKits;
  // Limits the odds to 0 to 1, then rounds to a whole percentage: 0.4 reads as 40 and 0.125 as 13.
  const int chance = static_cast<int>(std::lround(std::clamp(chanceGetJunk, 0.0f, 1.0f) * 100.0f));
  AskToConfirm(*this, "ConfirmDialog",
               FormatLocalised(Localization::GetLocalisedValue("_ui_dismantle_confirm"),
                               {TraderPrices::DisplayName(*item), chance, kits, RarityName(item->rarity)}),
               [this, item] {
                 // Nothing has changed up to this point. The dialog keeps only a plain pointer to
                 // the item, which is why Dismantle looks it up in the backpack again.
                 if (DealOnDisk::Ready(*this)) Dismantle(item);
               });
}

void UpgradeWorkshopPanel::Dismantle(ItemInstance* item) {
  // The dialog was up for a while: the item must still be carried.
  if (!item || !player || !player->inventory) return;
  const auto& carried = player->inventory->Items();
  if (std::none_of(carried.begin(), carried.end(), [item](const auto& held) { return held.get() == item; })) return;
  const ItemRarity rarity = item->rarity;
  LocalText done = LocalText::Of("_action_disassemble_fail");
  // With a chance of 0.4, a roll of 0.35 yields kits and 0.75 yields none; the item is lost either
  // way. The kits have the item's own rarity, whereas upgrading it would have taken one a step
  // higher.
  if (Random::Value() < chanceGetJunk) {
    const int kits = TraderConfig::Get().dismantleKits;
    player->upgradeKits.AddKit(rarity, kits);
    done = LocalText::Of("_action_disassemble_success", {ItemUtils::GetRarityHex(rarity), RarityText(rarity), kits});
  }
  TraderUi::Play("Recycle");
  // Cleared before the item is destroyed, so the redraw has no old selection to look for and the
  // window does not stay open on it.
  if (selectedItem == item) {
    selectedItem = nullptr;
    CloseSelectedItemModal();
  }
  // Must come before the removal, after which the item panel would hold a pointer to a destroyed
  // item.
  TraderUi::ForgetShownItem(item);
  (void)player->inventory->RemoveItem(item);  // destroyed here, whatever the roll
  // Runs after the removal, so the rebuilt list no longer includes the item.
  AfterItemsChanged();
  DealOnDisk::Commit(*this, std::move(done));
}

// --- rerolls -------------------------------------------------------------------------------------

Toggle* UpgradeWorkshopPanel::PickLockToggle(GameObject& row) {
  // Tries three ways in turn: a direct child named LockToggle, then a toggle with "lock" in its
  // name in any letter case, then simply the first toggle. A row without toggles gives null, and
  // the caller falls back to a button.
  if (GameObject* named = row.FindChild("LockToggle")) {
    if (auto* toggle = named->GetComponent<Toggle>()) return toggle;
  }
  const std::vector<Toggle*> toggles = row.GetComponentsInChildren<Toggle>(true);
  for (Toggle* toggle : toggles) {
    std::string name = toggle->gameObject->name;
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.find("lock") != std::string::npos) return toggle;
  }
  return toggles.empty() ? nullptr : toggles.front();
}

// Lists the item's affix keys in the order of the stat definitions, and within each stat the
// additive keys before the multiplicative ones. RebuildRerollAffixList matches them to rows by
// position, so this order must stay the same as the one in which ItemStatRowFactory makes its
// rows.
std::vector<std::string> UpgradeWorkshopPanel::BuildRenderedAffixKeyList(const ItemInstance* it) {
  std::vector<std::string> keys;
  if (!it) return keys;
  for (const StatDescriptor& stat : ItemUtils::BaseStatDefinitions()) {
    for (const auto* list : {&stat.AdditiveAffixKeys, &stat.MultiplicativeAffixKeys}) {
      for (const std::string& key : *list) {
        if (it->affixes.Contains(key)) keys.push_back(key);
      }
    }
  }
  return keys;
}

// Removes the children at once, so that rows added next are not mixed with old ones when they are
// matched to keys by position.
void UpgradeWorkshopPanel::ClearChildrenNow(GameObject* parent) {
  if (!parent || !GetScene()) return;
  while (parent->ChildCount() > 0) GetScene()->DestroyImmediate(parent->Child(parent->ChildCount() - 1));
}

// Builds one row for each affix of the selected item and gives it a lock control. The locks
// themselves live in lockedAffixKeys, not in the rows, so they outlast a rebuild.
void UpgradeWorkshopPanel::RebuildRerollAffixList() {
  if (!selectedItem || !rerollAffixParent || !statRowTemplate) return;
  ClearChildrenNow(rerollAffixParent);
  ItemStatRowFactory::RenderAffixesOnly(*rerollAffixParent, *statRowTemplate, selectedItem);
  const std::vector<std::string> keys = BuildRenderedAffixKeyList(selectedItem);
  std::vector<GameObject*> rows;
  for (const auto& child : rerollAffixParent->Children()) {
    // A destroyed row still among the children would shift every later key onto the wrong row.
    if (!child->IsDestroyed()) rows.push_back(child.get());
  }
  // Stops at the shorter list: a row without a key gets no lock control, and a key without a row
  // is not used.
  for (std::size_t i = 0; i < std::min(keys.size(), rows.size()); ++i) {
    GameObject& row = *rows[i];
    const std::string& key = keys[i];  // the callbacks below take their own copy
    auto* holder = row.GetComponent<StatRowKeyHolder>();
    if (!holder) holder = row.AddComponent<StatRowKeyHolder>();
    // The holder sits on the row and also keeps the connection made below, so the handler ends
    // with the row.
    holder->AffixKey = key;
    if (Toggle* toggle = PickLockToggle(row)) {
      // Puts back the lock state without running the toggle's listeners, since the player has not
      // touched it.
      toggle->SetIsOnWithoutNotify(lockedAffixKeys.contains(key));
      holder->change = toggle->onValueChanged.Connect([this, key](bool on) {
        if (on) {
          lockedAffixKeys.insert(key);
        } else {
          lockedAffixKeys.erase(key);
        }
        RefreshRerollCostAndButton();
      });
    } else if (auto buttons = row.GetComponentsInChildren<Button>(true); !buttons.empty()) {
      holder->change = buttons.front()->onClick.Connect([this, key] {
        // A button has no on or off state, so the set decides: erase returns 0 for a key that was
        // not locked, and the key is then added. Each press thus flips the lock.
        if (!lockedAffixKeys.erase(key)) lockedAffixKeys.insert(key);
        RefreshRerollCostAndButton();
      });
    }
  }
  RefreshRerollCostAndButton();
}

int UpgradeWorkshopPanel::CalcRerollCost() const {
  // Each locked affix adds one kit: with a base of 2 and 3 locks a reroll costs 5.
  return TraderConfig::Get().rerollBaseCost + static_cast<int>(lockedAffixKeys.size());
}

void UpgradeWorkshopPanel::RefreshRerollCostAndButton() {
  shown.Changed();  // the price shown
  if (!selectedItem || !player) {
    TraderUi::SetInteractable(rerollButton, false);
    TraderUi::SetText(rerollCostText, "");
    TraderUi::SetText(rerollWarningText, "");
    return;
  }
  // Rerolls are paid with kits of the item's own rarity, unlike upgrades, which take the next one.
  const int have = static_cast<int>(player->upgradeKits.GetCount(selectedItem->rarity));
  const int cost = CalcRerollCost();
  TraderUi::SetText(rerollCostText,
                    Colored(selectedItem->rarity,
                            FormatLocalised(Localization::GetLocalisedValue("_ui_kits_need_have"), {have, cost})));
  // False for an item without affixes too, so the button goes off in that case without a test of
  // its own.
  const bool anyUnlocked = std::any_of(selectedItem->affixes.begin(), selectedItem->affixes.end(),
                                       [this](const auto& entry) { return !lockedAffixKeys.contains(entry.first); });
  TraderUi::SetInteractable(rerollButton, have >= cost && anyUnlocked);
  std::string why;
  // Tested first because an item without affixes would also pass as having everything locked. A
  // lack of kits comes last, since more kits would not help in the other two cases.
  if (selectedItem->affixes.Empty()) {
    why = Localization::GetLocalisedValue("_action_reroll_no_affixes");
  } else if (!anyUnlocked) {
    why = Localization::GetLocalisedValue("_action_reroll_all_locked");
  } else if (have < cost) {
    why = FormatLocalised(Localization::GetLocalisedValue("_action_reroll_no_kits"),
                          {cost, RarityName(selectedItem->rarity)});
  }
  TraderUi::SetText(rerollWarningText, why);
}

// Swaps the unlocked affixes for random new ones and leaves the locked ones in place. The kits are
// paid before the item changes, and the cost depends on the locks, not on how many affixes are
// swapped.
void UpgradeWorkshopPanel::TryRerollSelected() {
  if (!selectedItem || !player) return;
  ItemInstance* item = selectedItem;
  std::vector<std::string> unlocked;
  for (const auto& [key, affix] : item->affixes) {
    if (!lockedAffixKeys.contains(key)) unlocked.push_back(key);
  }
  const int cost = CalcRerollCost();
  // Both tests come before anything is taken. On a refusal the refresh brings the button and its
  // reason into line with the current kits and locks.
  if (unlocked.empty() || player->upgradeKits.GetCount(item->rarity) < static_cast<float>(cost)) {
    RefreshRerollCostAndButton();
    return;
  }
  player->upgradeKits.AddKit(item->rarity, -cost);
  TraderUi::Play("Craft");
  // The keys were gathered into their own list first, because removing affixes while walking
  // through them would upset the loop. All of them go before any is added, which makes room for
  // the new ones.
  for (const std::string& key : unlocked) item->RemoveAffix(key);
  int added = 0;
  for (std::size_t i = 0; i < unlocked.size(); ++i) {
    const int before = item->affixes.Count();
    item->AddRandomAffix();
    // An unchanged count means no further affix could be added, so trying again is pointless. If 3
    // were removed and the third attempt adds nothing, added stays 2 and the message reports 2.
    if (item->affixes.Count() <= before) break;
    ++added;
  }
  // The redraw selects the item again without clearing the locks, so those whose affixes are still
  // on the item carry over to the next reroll.
  AfterItemsChanged();
  RebuildRerollAffixList();
  RefreshRerollCostAndButton();
  DealOnDisk::Commit(
      *this, added > 0 ? LocalText::Of("_action_affix_rerolled", {added}) : LocalText::Of("_action_affix_no_valid"));
}

// --- pages ---------------------------------------------------------------------------------------

void UpgradeWorkshopPanel::NextPage() {
  TraderUi::Play("Click");
  // No range check is needed here: PopulateItemList clamps the index before it picks the page's
  // items.
  ++currentPage;
  PopulateItemList();
}

void UpgradeWorkshopPanel::PrevPage() {
  TraderUi::Play("Click");
  // Below the first page the same clamp brings the index back to 0.
  --currentPage;
  PopulateItemList();
}

}  // namespace ash
