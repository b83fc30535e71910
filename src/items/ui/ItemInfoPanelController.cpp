/*
 * Fills one panel with the details of a single item and runs its lock, compare and equip buttons.
 * ShowItem forwards to the live instance's Show, which stores the item in currentItem, opens the
 * panel, writes the widgets and then calls PopulateStats, checkIsComparing and UpdateEquipButton.
 * The button handlers read currentItem at the time of the click. The flag isComparing, together
 * with equippedItem, decides whether the second list holds the item's affixes or the worn item's
 * stats. Widget pointers are tested before use, so a layout without one loses just that part.
 */
#include "items/ui/ItemInfoPanelController.h"

#include "audio/AudioManager.h"
#include "core/GameContext.h"
#include "core/GameNotifier.h"
#include "core/LocalText.h"
#include "core/Localization.h"
#include "core/NumberText.h"
#include "core/PanelHierarchyController.h"
#include "items/AffixDatabase.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ItemUtils.h"
#include "items/ui/ItemStatRowFactory.h"
#include "platform/io/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SingleInstance.h"
#include "platform/text/TextFormat.h"
#include "player/PlayerCharacter.h"

namespace ash {

namespace {

void PlaySound(const char* name) {
  if (AudioManager::Instance) AudioManager::Instance->Play(name);
}

// Looked up again on each use instead of being kept. Callers treat null as a player with nothing
// worn or carried.
PlayerCharacter* ThePlayer() { return GameContext::Take(&GameContext::Player, ItemInfoPanelController::StaticKind); }

constexpr Color kDurabilityGood{0, 1, 0, 1};
constexpr Color kDurabilityWorn{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kDurabilityBad{1, 0, 0, 1};

}  // namespace

// Has to run before Awake, which searches for the panel by this name. The current name is passed
// as the fallback.
void ItemInfoPanelController::Configure(const LayoutNode& node) {
  settings.infoPanelName = layout::String(node, "infoPanel", settings.infoPanelName);
}

void ItemInfoPanelController::Awake() {
  // An object that fails to claim the single instance leaves here with nothing bound or connected.
  if (!ClaimSingleInstance(Instance, *this)) return;
  infoPanel = gameObject->FindDescendant(settings.infoPanelName);
  Bind(itemNameText, "ItemNameText");
  Bind(itemImage, "ItemImage");
  Bind(rarityText, "RarityText");
  Bind(typeText, "TypeText");
  Bind(levelText, "LevelText");
  Bind(priceText, "PriceText");
  parentDurability = gameObject->FindDescendant("ParentDurability");
  Bind(parentDurabilityText, "ParentDurabilityText");
  Bind(durabilityBar, "DurabilityBar");
  baseStatParent = gameObject->FindDescendant("BaseStatParent");
  affixStatParent = gameObject->FindDescendant("AffixStatParent");
  statRowTemplate = gameObject->FindDescendant("StatRowTemplate");
  Bind(lockBtn, "LockBtn");
  Bind(lockImage, "LockImage");
  Bind(titleBaseStatText, "TitleBaseStatText");
  Bind(titleAffixStatText, "TitleAffixStatText");
  Bind(compareButton, "CompareButton");
  Bind(equipButton, "EquipButton", Need::Optional);
  if (equipButton) {
    equipClick = equipButton->onClick.Connect([this] { EquipOrTakeOff(); });
    // The caption is text already written to the label, so a language change has to write it
    // again. Hiding the panel does not clear currentItem, hence the extra test that the panel is
    // on screen.
    equipCaptionLanguage = Localization::OnLanguageChanged.Connect([this] {
      if (currentItem && infoPanel && infoPanel->ActiveInHierarchy()) UpdateEquipButton(currentItem);
    });
  }
  if (!infoPanel) Log::Error("[ItemInfoPanelController] Панель " + settings.infoPanelName + " не знайдено.");
  if (compareButton) {
    compareClick = compareButton->onClick.Connect([this] { CompareItems(); });
    // Hidden until checkIsComparing finds another worn item to compare with.
    compareButton->gameObject->SetActive(false);
  }
}

void ItemInfoPanelController::OnDestroy() { ReleaseSingleInstance(Instance, *this); }

void ItemInfoPanelController::ShowItem(ItemInstance* item, bool locker) {
  if (!Instance) {
    Log::Error("ItemInfoPanelController.Instance is null");
    return;
  }
  Instance->Show(item, locker);
}

Color ItemInfoPanelController::DurabilityColor(float percent) {
  if (percent > 0.6f) return kDurabilityGood;
  if (percent > 0.3f) return kDurabilityWorn;
  return kDurabilityBad;
}

void ItemInfoPanelController::Show(ItemInstance* item, bool locker) {
  // An item without a definition has no name, icon or type to show, so it closes the panel just as
  // null does. currentItem keeps its earlier value in that case.
  if (!item || !item->baseData) {
    if (infoPanel) infoPanel->SetActive(false);
    return;
  }
  PlaySound("Interact");
  // Comes before PopulateStats so that a comparison left on for the previous item cannot put that
  // item's worn counterpart into the new item's second list.
  ResetComparison();
  currentItem = item;
  // Kept so that AddRandoAffixes can redraw the panel with the lock button in the same state.
  lastLocker = locker;
  if (PanelHierarchyController::Instance) {
    PanelHierarchyController::Instance->ShowItemPanel(infoPanel);
  } else if (infoPanel) {
    infoPanel->SetActive(true);
  }

  const ItemBase& definition = *item->baseData;
  if (itemNameText)
    itemNameText->text = Localization::GetLocalisedValue(definition.itemName) + " " + definition.TierNumeral;
  if (itemImage) {
    itemImage->sprite = definition.icon;
    // An item with no icon disables the image instead of leaving an empty picture.
    itemImage->SetEnabled(!definition.icon.empty());
  }
  if (rarityText) {
    rarityText->text = Localization::GetLocalisedValue(ItemRarityName(item->rarity));
    rarityText->color = ItemUtils::GetRarityColor(item->rarity);
  }
  if (typeText) typeText->text = Localization::GetLocalisedValue(ItemTypeName(definition.itemType));
  if (levelText) {
    // The item's own level and the level its kind starts to drop from, each named.
    levelText->text = FormatIndexed(Localization::GetLocalisedValue("_ui_item_level_fmt"),
                                    {item->itemLvl, "<color=yellow>" + std::to_string(definition.minLvl) + "</color>"});
  }
  if (priceText) priceText->text = MoneyText(item->defPrice);

  if (parentDurability) parentDurability->SetActive(item->HasDurability());
  if (item->HasDurability()) {
    // A fraction, not a percentage: 0.5 fills half the bar and is multiplied to 50 for the text.
    const float percent = item->DurabilityPercent();
    if (parentDurabilityText) parentDurabilityText->text = ItemUtils::FloorToString(percent * 100.0f, 0) + "%";
    if (durabilityBar) {
      durabilityBar->fillAmount = percent;
      durabilityBar->color = DurabilityColor(percent);
    }
  }

  // isComparing is false at this point, so the second list gets the affixes. The worn counterpart
  // is looked up only afterwards, and it is drawn once CompareItems turns the comparison on.
  PopulateStats(item);
  checkIsComparing(item);
  UpdateEquipButton(item);

  if (lockBtn) {
    lockClick = lockBtn->onClick.Connect([this] { ToggleLockCurrentItem(); });
    lockBtn->interactable = !locker;
  }
  // Runs even without a lock button, because the lock picture is a separate widget.
  UpdateLockUI(item->locked);
}

// Serves both sides of a comparison: the shown item in the base list and the worn one in the affix
// list. Rows are appended, so the caller clears the list first. The icon is borrowed from the
// affix that affects the same stat, and stays empty if there is none.
void ItemInfoPanelController::AddBaseStatRows(GameObject& parent, const ItemInstance& item) {
  if (!statRowTemplate) return;
  for (const StatDescriptor& stat : ItemUtils::BaseStatDefinitions()) {
    const float value = stat.GetValue(item);
    if (value == 0.0f) continue;
    const AffixDefinition* lender = AffixDatabase::GetByStatAffected(stat.Label);
    ItemStatRowFactory::CreateStatRow(parent, *statRowTemplate, item, stat.GetLabel(), value, stat.Suffix, "", "",
                                      lender ? std::string_view(lender->icon) : std::string_view());
  }
}

// Both lists are emptied before the null test, so a null item leaves them blank. The base list
// always describes the given item, and only the second list changes with the compare mode.
void ItemInfoPanelController::PopulateStats(ItemInstance* item) {
  if (baseStatParent) ItemStatRowFactory::RemoveRows(*baseStatParent);
  if (affixStatParent) ItemStatRowFactory::RemoveRows(*affixStatParent);
  if (!item) return;
  if (baseStatParent) AddBaseStatRows(*baseStatParent, *item);
  UpdateTitles();
  if (isComparing && equippedItem) {
    ShowEquippedItemStats();
  } else if (affixStatParent && statRowTemplate) {
    ItemStatRowFactory::RenderAffixesOnly(*affixStatParent, *statRowTemplate, item);
  }
}

// Looks up the worn item of the same type and leaves the comparison switched off. The button
// appears only for a different object, so opening the worn item itself offers no comparison.
void ItemInfoPanelController::checkIsComparing(ItemInstance* item) {
  PlayerCharacter* player = ThePlayer();
  const EquipmentContainer* equipment = player ? player->equipment : nullptr;
  equippedItem =
      equipment && item && item->baseData ? equipment->GetEquippedItemOfType(item->baseData->itemType) : nullptr;
  if (compareButton) compareButton->gameObject->SetActive(equippedItem && equippedItem != item);
  isComparing = false;
}

namespace {

// Matches by address, so two items with identical stats are still told apart. Returns -1 when the
// item is not worn, which callers test with >= 0.
int WornSlotOf(const EquipmentContainer& equipment, const ItemInstance* item) {
  for (int i = 0; i < equipment.SlotCount(); ++i) {
    if (equipment.GetItem(i) == item) return i;
  }
  return -1;
}

// The same search by address over the backpack entries. The result is the entry index that Equip
// takes.
int CarriedSlotOf(const Inventory& backpack, const ItemInstance* item) {
  const auto& items = backpack.Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].get() == item) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// The button needs two things: the item is worn or carried by the player, and the backpack screen
// is open. An item that is neither, such as one in a trader's stock, never shows it.
void ItemInfoPanelController::UpdateEquipButton(ItemInstance* item) {
  if (!equipButton) return;
  PlayerCharacter* player = ThePlayer();
  const bool worn = player && player->equipment && WornSlotOf(*player->equipment, item) >= 0;
  const bool carried = player && player->inventory && CarriedSlotOf(*player->inventory, item) >= 0;
  // Only from the backpack screen: a trader's list shows items it is about to sell or repair.
  GameObject* backpackScreen = GetScene()->Root().FindDescendant("BackpackPanel");
  const bool show = (worn || carried) && backpackScreen && backpackScreen->ActiveInHierarchy();
  equipButton->gameObject->SetActive(show);
  if (auto* caption = equipButton->gameObject->GetComponentInChildren<Label>(true))
    caption->text = Localization::GetLocalisedValue(worn ? "_ui_take_off" : "_ui_equip_action");
}

void ItemInfoPanelController::EquipOrTakeOff() {
  PlayerCharacter* player = ThePlayer();
  if (!player || !player->equipment || !player->inventory || !currentItem) return;
  EquipmentContainer& equipment = *player->equipment;
  // Both positions are searched again at the click, since the item may have moved since the button
  // was drawn.
  const int worn = WornSlotOf(equipment, currentItem);
  const int carried = CarriedSlotOf(*player->inventory, currentItem);
  // Worn wins over carried. With worn -1 and carried 4 this calls Equip(4); with both at -1
  // nothing is called and done is false, which leads to the "cannot equip" message.
  const bool done = worn >= 0 ? equipment.Unequip(worn) : carried >= 0 && equipment.Equip(carried);
  if (!done) {
    // A take-off fails only for a backpack at its bound; putting on, for want of a position.
    GameNotifier::ShowMessage(
        worn >= 0 ? LocalText::Of("_backpack_limit_take_off", {ItemUtils::CountText(Inventory::kMaxSlots)})
                  : LocalText::Of("_action_cannot_equip"));
    // The panel stays open after a refusal, so the item is still in view behind the message.
    return;
  }
  PlaySound("Click");
  if (infoPanel) infoPanel->SetActive(false);  // the item moved: the panel would show where it was
}

// Each click flips the mode and rebuilds both lists, so a second click brings the affixes back.
// Without a worn counterpart the click does nothing.
void ItemInfoPanelController::CompareItems() {
  if (!equippedItem) return;
  PlaySound("Click");
  isComparing = !isComparing;
  PopulateStats(currentItem);
}

void ItemInfoPanelController::ResetComparison() {
  isComparing = false;
  equippedItem = nullptr;
  UpdateTitles();
}

// Reads isComparing, so it must run after the flag changes. PopulateStats and ResetComparison both
// see to that.
void ItemInfoPanelController::UpdateTitles() {
  if (titleBaseStatText)
    titleBaseStatText->text = Localization::GetLocalisedValue(isComparing ? "base_stats_new" : "base_stats");
  if (titleAffixStatText)
    titleAffixStatText->text = Localization::GetLocalisedValue(isComparing ? "base_stats_equipped" : "affix_stats");
}

// Reuses the affix list for the worn item's base stats, which puts the two items' stats in
// separate lists under the "new" and "equipped" titles.
void ItemInfoPanelController::ShowEquippedItemStats() {
  if (!affixStatParent) return;
  ItemStatRowFactory::RemoveRows(*affixStatParent);
  if (equippedItem) AddBaseStatRows(*affixStatParent, *equippedItem);
}

// Changes only the alpha and keeps the picture's own colour: locked is fully opaque, unlocked is
// 25/255, about a tenth.
void ItemInfoPanelController::UpdateLockUI(bool isLocked) {
  if (lockImage) lockImage->color = lockImage->color.WithAlpha(isLocked ? 1.0f : kUnlockedAlpha);
}

void ItemInfoPanelController::ToggleLockCurrentItem() {
  if (!currentItem) return;
  PlaySound("Click");
  currentItem->ToggleLocked();
  UpdateLockUI(currentItem->locked);
}

// Show rebuilds the whole panel, which also ends a running comparison. A worn item feeds the
// player's bonuses, so these are recalculated, and the backpack's slot count is checked after
// that, not before. An item that is not worn needs neither step.
void ItemInfoPanelController::AddRandoAffixes() {
  if (!currentItem) return;
  currentItem->AddRandomAffix();
  Show(currentItem, lastLocker);
  PlayerCharacter* player = ThePlayer();
  if (player && player->equipment && player->equipment->HasEquipped(currentItem)) {
    player->RecalculateBonusesFromEquipment();
    if (player->inventory) player->inventory->EnsureSlotCount();
  }
}

}  // namespace ash
