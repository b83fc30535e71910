#include "persistence/PersistenceComponents.h"

#include "persistence/SaveAndLoadManager.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

void RegisterPersistenceComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentFactory::Register<SaveAndLoadManager>();
}

}  // namespace ash
