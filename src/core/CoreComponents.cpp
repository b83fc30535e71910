/*
 * Makes the core's component kinds known to ComponentFactory in one call, one line for each type.
 * A new core kind that should be created through the factory needs its header included above and
 * its own line in the list.
 */
#include "core/CoreComponents.h"

#include "core/ExplorationNotifier.h"
#include "core/GameEventController.h"
#include "core/GameNotifier.h"
#include "core/HotKeyButtonLocker.h"
#include "core/LanguageGame.h"
#include "core/NotDestroyOnLoad.h"
#include "core/PanelButtons.h"
#include "core/PanelHierarchyController.h"
#include "core/SceneTransition.h"
#include "core/TextLocalaserUI.h"
#include "platform/ui/AnimationPlayer.h"

namespace ash {

void RegisterCoreComponents() {
  ComponentFactory::Register<HotKeyButtonLocker>();
  ComponentFactory::Register<NotDestroyOnLoad>();
  ComponentFactory::Register<GameEventController>();
  ComponentFactory::Register<GameNotifier>();
  ComponentFactory::Register<ExplorationNotifier>();
  ComponentFactory::Register<PanelHierarchyController>();
  ComponentFactory::Register<PanelOpenButton>();
  ComponentFactory::Register<PanelCloseButton>();
  ComponentFactory::Register<SceneTransition>();
  ComponentFactory::Register<SceneSwitcher>();
  // This one comes from the platform's ui folder, but it is registered here together with the core
  // kinds.
  ComponentFactory::Register<AnimationPlayer>();
  ComponentFactory::Register<TextLocalaserUI>();
  ComponentFactory::Register<LanguageGame>();
}

}  // namespace ash
