/*
 * Registers the world's component types with ComponentFactory, one call per type.
 * RegisterWorldComponents has to run before a layout that names one of them is built.
 */
#include "world/WorldComponents.h"

#include "platform/ui/ComponentFactory.h"
#include "world/ExplorationEventSystem.h"
#include "world/ExplorationFindsUI.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"
#include "world/LocationStatusHUD.h"
#include "world/TravelHUD.h"

namespace ash {

void RegisterWorldComponents() {
  ComponentFactory::Register<Location>();
  ComponentFactory::Register<ExplorationManager>();
  ComponentFactory::Register<ExplorationEventSystem>();
  ComponentFactory::Register<ExplorationFindsUI>();
  ComponentFactory::Register<LocationStatusHUD>();
  ComponentFactory::Register<TravelHUD>();
}

}  // namespace ash
