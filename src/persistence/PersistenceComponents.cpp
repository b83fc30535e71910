#include "persistence/PersistenceComponents.h"

#include "core/SceneTransition.h"

#include "persistence/SaveAndLoadManager.h"
#include "persistence/SaveBackupsUI.h"
#include "persistence/SaveStatusWarning.h"
#include "platform/driver/ScriptDriver.h"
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
  // The game scene's save is read and parsed while the switch to it covers the screen.
  static const Connection readAhead = SceneTransition::OnSwitchStarted.Connect([](const std::string& scene) {
    if (scene == "GameScene") SaveAndLoadManager::ReadAhead();
  });
  // `saved`: waits until every save handed on is on disk or has failed (what waits for a save,
  // a Lab X start, goes on at the next frame).
  ScriptDriver::AddCommand("saved", [](std::string_view, std::string&) {
    SaveAndLoadManager::FlushWrites();
    return true;
  });
}

}  // namespace ash
