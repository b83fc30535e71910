#include "persistence/PersistenceComponents.h"

#include "persistence/SaveAndLoadManager.h"
#include "persistence/SaveBackupsUI.h"
#include "persistence/SaveStatusWarning.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

void RegisterPersistenceComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentFactory::Register<SaveAndLoadManager>();
  ComponentFactory::Register<SaveStatusWarning>();
  ComponentFactory::Register<TitleSaveUI>();
  ComponentFactory::Register<SaveBackupsUI>();
}

}  // namespace ash
