#include "persistence/PersistenceComponents.h"

#include "persistence/SaveAndLoadManager.h"
#include "persistence/SaveBackupsUI.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

void RegisterPersistenceComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentFactory::Register<SaveAndLoadManager>();
  ComponentFactory::Register<TitleSaveUI>();
  ComponentFactory::Register<SaveBackupsUI>();
}

}  // namespace ash
