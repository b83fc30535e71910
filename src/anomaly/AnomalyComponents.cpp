/*
 * Registers the field's component types with ComponentFactory, adds the "anomaly" script command
 * and then registers the field's sprites. A static flag, set on the first call, makes later calls
 * return at once, so nothing is registered twice.
 */
#include "anomaly/AnomalyComponents.h"

#include "anomaly/AnomalyEvent.h"
#include "anomaly/ArtifactPopupEffect.h"
#include "anomaly/Cell.h"
#include "anomaly/GridManager.h"
#include "anomaly/PopUp.h"
#include "anomaly/UIManager.h"
#include "platform/driver/ScriptDriver.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

void RegisterAnomalyComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentFactory::Register<Cell>();
  ComponentFactory::Register<GridManager>();
  ComponentFactory::Register<UIManager>();
  ComponentFactory::Register<AnomalyEvent>();
  ComponentFactory::Register<PopUp>();
  ComponentFactory::Register<ArtifactPopupEffect>();
  ScriptDriver::AddCommand("anomaly", &AnomalyEvent::FieldCommand);
  RegisterAnomalySprites();
}

}  // namespace ash
