#pragma once

#include <vector>

#include "traders/ItemServiceEntry.h"

namespace ash {

// The technician's repair screen: the worn items that wear out, each with the price of a full
// repair, and repair-all. Widgets below it: ItemListParent, RowTemplate, RepairAllButton,
// TotalCostText, HintText (optional: why repair-all is off).
class RepairNPCUI : public ServiceListUI {
  ASH_COMPONENT(RepairNPCUI)
 public:
  GameObject* itemListParent = nullptr;
  GameObject* rowTemplate = nullptr;
  Button* repairAllButton = nullptr;
  Label* totalCostText = nullptr;
  Label* hintText = nullptr;
  PlayerCharacter* player = nullptr;
  std::vector<ItemServiceEntry*> currentEntries;

  RepairNPCUI() = default;
  RepairNPCUI(const RepairNPCUI& other) : ServiceListUI(other) {}

  void Awake() override;
  void OnEnable() override;
  void RefreshList() override;
  void RepairAllItems();
};

}  // namespace ash
