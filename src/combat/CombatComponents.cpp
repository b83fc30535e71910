#include "combat/CombatComponents.h"

#include "combat/MutantRegistry.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

void RegisterCombatComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentFactory::Register<MutantRegistry>();
  RegisterMutantSprites();
}

}  // namespace ash
