/*
 * Registers the item components and pictures and queues the affix load; the static flag turns
 * every later call into a no-op, so the load is queued only once.
 */
#include "items/ItemComponents.h"

#include "items/AffixDatabase.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ItemRegistry.h"
#include "platform/Engine.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

void RegisterItemComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentFactory::Register<ItemRegistry>();
  ComponentFactory::Register<Inventory>();
  ComponentFactory::Register<EquipmentContainer>();
  RegisterItemSprites();
  Engine::AddAfterFirstSceneLoad([] { AffixDatabase::Load(); });
}

}  // namespace ash
