#pragma once

#include <string>

#include "items/ItemInstance.h"
#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// The item information panel: name, picture, rarity, type, level, price, durability, the item's
// stat rows and its affix rows, a compare mode against the equipped item of the same type, and
// the lock. Any screen opens it for an item with ShowItem.
//
// It sits on an always-active object above the panel it shows ("infoPanel", default object name
// "ItemInfoPanel"), so that it is reachable before the panel has ever been shown. Its widgets are
// found below it by their field names in PascalCase (ItemNameText, ItemImage, RarityText,
// TypeText, LevelText, PriceText, ParentDurability, ParentDurabilityText, DurabilityBar,
// BaseStatParent, AffixStatParent, StatRowTemplate, LockBtn, LockImage, TitleBaseStatText,
// TitleAffixStatText, CompareButton).
class ItemInfoPanelController : public Component {
  ASH_COMPONENT(ItemInfoPanelController)
 public:
  static inline ItemInfoPanelController* Instance = nullptr;
  static constexpr float kUnlockedAlpha = 25.0f / 255.0f;

  GameObject* infoPanel = nullptr;
  Label* itemNameText = nullptr;
  Image* itemImage = nullptr;
  Label* rarityText = nullptr;
  Label* typeText = nullptr;
  Label* levelText = nullptr;
  Label* priceText = nullptr;
  GameObject* parentDurability = nullptr;
  Label* parentDurabilityText = nullptr;
  Image* durabilityBar = nullptr;
  GameObject* baseStatParent = nullptr;
  GameObject* affixStatParent = nullptr;
  GameObject* statRowTemplate = nullptr;
  Button* lockBtn = nullptr;
  Image* lockImage = nullptr;
  Label* titleBaseStatText = nullptr;
  Label* titleAffixStatText = nullptr;
  Button* compareButton = nullptr;
  Button* equipButton = nullptr;  // optional: Equip / Take off, from the backpack
  Connection equipCaptionLanguage;

  ItemInstance* currentItem = nullptr;
  ItemInstance* equippedItem = nullptr;
  bool isComparing = false;

  ItemInfoPanelController() = default;

  // Layout setting: "infoPanel" (object name of the panel below this object).
  void Configure(const LayoutNode& node);
  void Awake() override;
  void OnDestroy() override;

  // The entry point of every screen. `locker` true leaves the lock button inert (the Lab X shop).
  static void ShowItem(ItemInstance* item, bool locker);
  void Show(ItemInstance* item, bool locker);
  void PopulateStats(ItemInstance* item);
  void checkIsComparing(ItemInstance* item);
  void CompareItems();
  // The backpack's item panel wears a carried item or takes a worn one off, as a drag would.
  void UpdateEquipButton(ItemInstance* item);
  void EquipOrTakeOff();
  void ResetComparison();
  void UpdateTitles();
  void ShowEquippedItemStats();
  void UpdateLockUI(bool isLocked);
  void ToggleLockCurrentItem();
  // One more random affix on the shown item; no screen calls it, a control of the layout may.
  void AddRandoAffixes();

  // The durability bar's colour for a fraction of the maximum: green above 0.6, yellow above 0.3,
  // red at 0.3 or below.
  [[nodiscard]] static Color DurabilityColor(float percent);

 private:
  Connection lockClick;
  Connection equipClick;
  Connection compareClick;
  // The stat rows of an item (stored values, zeros left out) under a list.
  void AddBaseStatRows(GameObject& parent, const ItemInstance& item);
  struct Settings {
    std::string infoPanelName = "ItemInfoPanel";
  } settings;
  bool lastLocker = false;
};

}  // namespace ash
