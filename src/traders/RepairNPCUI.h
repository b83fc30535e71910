#pragma once

#include <vector>

#include "traders/ItemServiceEntry.h"

namespace ash {

// The technician's repair screen: the worn items that wear out, each with the price of a full
// repair, and repair-all. More widgets below it: RepairAllButton, TotalCostText.
class RepairNPCUI : public ServiceListUI {
  ASH_COMPONENT(RepairNPCUI)
 public:
  Button* repairAllButton = nullptr;
  Label* totalCostText = nullptr;

  RepairNPCUI() = default;
  NoSettings settings;  // no authored settings: a copy starts fresh and binds itself

  void Awake() override;
  void OnEnable() override;
  void RefreshList() override;
  void RepairAllItems();

 private:
  Connection repairAllClick;
};

}  // namespace ash
