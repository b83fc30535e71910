/*
 * Registers the player's component types with the layout factory, then the class portraits, once
 * per run.
 */
#include "player/PlayerComponents.h"

#include "platform/ui/ComponentFactory.h"
#include "player/ClassManager.h"
#include "player/ClassSelectionUI.h"
#include "player/FirstGameHint.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerStatsUI.h"

namespace ash {

void RegisterPlayerComponents() {
  static bool done = false;
  if (done) return;
  // Set before the registrations, so any later call returns above and no type is registered twice.
  done = true;
  ComponentFactory::Register<PlayerCharacter>();
  ComponentFactory::Register<PlayerStatsUI>();
  ComponentFactory::Register<ClassManager>();
  ComponentFactory::Register<ClassSelectionUI>();
  ComponentFactory::Register<FirstGameHint>();
  RegisterClassPortraits();
}

}  // namespace ash
