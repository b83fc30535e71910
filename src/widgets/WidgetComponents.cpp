/*
 * Registers five component types with ComponentFactory in a single call, so that the layout loader
 * can create them afterwards.
 */
#include "widgets/WidgetComponents.h"

#include "widgets/FaqController.h"

namespace ash {

void RegisterWidgetComponents() {
  ComponentFactory::Register<FaqController>();
  ComponentFactory::Register<MoneyDisplayUI>();
  ComponentFactory::Register<FPSCounter>();
  ComponentFactory::Register<VersionLabel>();
  ComponentFactory::Register<FrameCounterSwitch>();
}

}  // namespace ash
