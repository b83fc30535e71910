/*
 * Calls the registration function of each game module in turn, behind a one-time flag, so callers
 * may ask for registration as often as they like. A new module's behaviours reach the layout
 * loader through this list.
 */
#include "anomaly/AnomalyComponents.h"
#include "app/App.h"
#include "audio/AudioComponents.h"
#include "combat/CombatComponents.h"
#include "core/CoreComponents.h"
#include "game/HubComponents.h"
#include "items/ItemComponents.h"
#include "items/ui/ItemUiComponents.h"
#include "labx/LabXComponents.h"
#include "persistence/PersistenceComponents.h"
#include "player/PlayerComponents.h"
#include "rewards/RewardsComponents.h"
#include "traders/TradersComponents.h"
#include "widgets/WidgetComponents.h"
#include "world/MapComponents.h"
#include "world/WorldComponents.h"

namespace ash {

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a call made from inside one of the functions below returns at once.
  // The flag is a plain bool: two threads must not make the first call together.
  done = true;
  RegisterHubComponents();
  RegisterCoreComponents();
  RegisterWidgetComponents();
  RegisterAudioComponents();
  RegisterItemComponents();
  RegisterItemUiComponents();
  RegisterPlayerComponents();
  RegisterWorldComponents();
  RegisterMapComponents();
  RegisterCombatComponents();
  RegisterAnomalyComponents();
  RegisterPersistenceComponents();
  RegisterLabXComponents();
  RegisterTradersComponents();
  RegisterRewardsComponents();
}

}  // namespace ash
