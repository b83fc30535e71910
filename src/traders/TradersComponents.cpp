/*
 * Registers the component types that the trader and workshop screens are built from, then their
 * painted pictures. A static flag makes each later call return at once, so callers need not track
 * whether the work is already done.
 */
#include "traders/TradersComponents.h"

#include "platform/ui/ComponentFactory.h"
#include "traders/ChargeNPCUI.h"
#include "traders/ItemServiceEntry.h"
#include "traders/NPCPanelManager.h"
#include "traders/RepairNPCUI.h"
#include "traders/SellNPCUI.h"
#include "traders/UpgradeWorkshopPanel.h"

namespace ash {

void RegisterTradersComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentFactory::Register<ItemServiceEntry>();
  ComponentFactory::Register<SellNPCUI>();
  ComponentFactory::Register<RepairNPCUI>();
  ComponentFactory::Register<ChargeGrenadeNPCUI>();
  ComponentFactory::Register<ChargeMedKitNPCUI>();
  ComponentFactory::Register<NPCPanelManager>();
  ComponentFactory::Register<UpgradeWorkshopPanel>();
  ComponentFactory::Register<UpgradeItemEntry>();
  ComponentFactory::Register<StatRowKeyHolder>();
  RegisterTraderPortraits();
}

}  // namespace ash
