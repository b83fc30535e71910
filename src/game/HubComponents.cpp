/*
 * Makes GameManager known to ComponentFactory, so a layout can create it.
 */
#include "game/HubComponents.h"

#include "game/GameManager.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

void RegisterHubComponents() { ComponentFactory::Register<GameManager>(); }

}  // namespace ash
