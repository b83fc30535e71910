#include "persistence/PersistenceComponents.h"

#include "persistence/SaveAndLoadManager.h"
#include "persistence/SaveStatusWarning.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

void RegisterPersistenceComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentFactory::Register<SaveAndLoadManager>();
  ComponentFactory::Register<SaveStatusWarning>();
}

}  // namespace ash
