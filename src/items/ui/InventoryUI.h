#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

class EquipmentContainer;
class Inventory;
class ItemSlotUI;
class PlayerCharacter;
class RarityProgressUI;

// The backpack and equipment screen: a cell for each backpack entry in view (entries past the
// capacity included, marked as such) and the fifteen authored equipment cells, cell i for
// position i.
// While visible it follows the backpack's and the equipment's change notices.
//
// Layout settings (object names, found below this object unless said otherwise):
//   "slotTemplate" (default "SlotTemplate"), "slotParent" (default "BackpackGrid"),
//   "equipmentSlots": [15 names in position order], "rarityButton" (default "RarityButton"),
//   "rarityProgressUI" (anywhere in the scene, default "RarityChancePanel").
class InventoryUI : public Component {
  ASH_COMPONENT(InventoryUI)
 public:
  PlayerCharacter* character = nullptr;
  Inventory* inventory = nullptr;
  GameObject* slotTemplate = nullptr;
  GameObject* slotParent = nullptr;
  std::vector<ItemSlotUI*> activeSlots;
  EquipmentContainer* equipmentContainer = nullptr;
  std::vector<ItemSlotUI*> equipmentSlots;
  RarityProgressUI* rarityProgressUI = nullptr;

  InventoryUI() = default;

  void Configure(const LayoutNode& node);
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;

  // Binds the cells to the backpack's entries. Only the entries in view have cells (named
  // "Slot_<entry>"); scrolling rebinds them.
  void RefreshUI();
  void RefreshEquipmentUI();
  void ShowRarityStatistics();

 private:
  struct Settings {
    std::string slotTemplateName = "SlotTemplate";
    std::string slotParentName = "BackpackGrid";
    std::string rarityButtonName = "RarityButton";
    std::string rarityPanelName = "RarityChancePanel";
    std::vector<std::string> equipmentSlotNames;
  } settings;
  [[nodiscard]] GridLayoutGroup::Window ShownWindow(int entries) const;
  GridLayoutGroup::Window shown;
  Connection inventoryChanged;
  Connection rarityClick;
  Connection equipmentChanged;
};

}  // namespace ash
