/*
 * Empties the static tables, listeners and services that outlive an engine, and is called by
 * EngineFixture while no engine exists: before one is built and after one is destroyed.
 */
#include "support/GameReset.h"

#include "combat/MutantDatabase.h"
#include "core/ExplorationFinds.h"
#include "core/ExplorationNotifier.h"
#include "core/Localization.h"
#include "core/SceneTransition.h"
#include "game/GameManager.h"
#include "items/AffixDatabase.h"
#include "items/AffixLimitDatabase.h"
#include "items/ItemDatabase.h"
#include "platform/scene/Input.h"
#include "platform/services/RewardedAds.h"
#include "platform/services/Store.h"

namespace ash::test {

void ResetGameState() {
  GameManager::OnGameLoaded.Clear();
  GameContext::Install(nullptr);
  ExplorationNotifier::ResetStatics();
  ExplorationFinds::Reset();
  Localization::Reset();
  Input::Clear();
  // A scene switch in the last test would otherwise fade the next test's first scene in.
  SceneTransition::shouldPlayOpeningAnimation = false;
  // The tables stay empty here, so whatever needs items or affixes must have them filled again
  // first.
  ItemDatabase::Clear();
  MutantDatabase::Clear();
  AffixDatabase::All.clear();
  AffixLimitDatabase::maxAffixesPerType.clear();
  AffixLimitDatabase::allowedAffixKeys.clear();
  SetRewardedAdService(nullptr);
  SetStore(nullptr);
}

}  // namespace ash::test
