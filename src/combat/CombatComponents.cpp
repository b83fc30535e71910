/*
 * A static flag lets only the first call register the three combat components, the "fight" script
 * command and the mutant sprites; later calls return at once.
 */
#include "combat/CombatComponents.h"

#include "combat/BattleSystem.h"
#include "combat/DamagePopup.h"
#include "combat/MutantRegistry.h"
#include "platform/driver/ScriptDriver.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

void RegisterCombatComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentFactory::Register<MutantRegistry>();
  ComponentFactory::Register<BattleSystem>();
  ComponentFactory::Register<DamagePopup>();
  ScriptDriver::AddCommand("fight", &BattleSystem::FightCommand);
  RegisterMutantSprites();
}

}  // namespace ash
