#include "items/ItemComponents.h"

#include "items/AffixDatabase.h"
#include "items/ItemRegistry.h"
#include "platform/Engine.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

void RegisterItemComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentFactory::Register<ItemRegistry>();
  Engine::AddAfterFirstSceneLoad([] { AffixDatabase::Load(); });
}

}  // namespace ash
