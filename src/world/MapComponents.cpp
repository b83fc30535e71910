/*
 * Hands four map component types to the component factory, then registers the painted map sprite;
 * layouts that use them can be built only after this runs.
 */
#include "world/MapComponents.h"

#include "platform/ui/ComponentFactory.h"
#include "world/LocationCarousel.h"
#include "world/LocationUIManager.h"
#include "world/MapManager.h"
#include "world/MapPainter.h"

namespace ash {

void RegisterMapComponents() {
  ComponentFactory::Register<MapManager>();
  ComponentFactory::Register<LocationUIManager>();
  ComponentFactory::Register<LocationCarousel>();
  ComponentFactory::Register<LocationCarouselItem>();
  RegisterMapSprites();
}

}  // namespace ash
