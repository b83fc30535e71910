/*
 * Gathers the scene's main objects, then loads the save and announces it. Awake claims Instance
 * and does the look-ups; Start relies on them and on its late execution order. Pausing and
 * quitting both end in SaveOnLeave. Start and SaveOnLeave check Instance first, so a duplicate
 * manager neither loads nor saves.
 */
#include "core/GameManager.h"

#include "core/ExecutionOrder.h"
#include "core/PanelHierarchyController.h"
#include "items/AffixLimitDatabase.h"
#include "persistence/SaveAndLoadManager.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Scene.h"
#include "player/PlayerCharacter.h"
#include "world/ExplorationManager.h"
#include "world/MapManager.h"

namespace ash {

void GameManager::Configure(const LayoutNode& node) {
  if (const LayoutNode* it = layout::Find(node, "hotKeyButtons"); it && it->is_array()) {
    for (const auto& v : *it) {
      // Only names are kept at this point; Awake turns them into buttons. Entries that are not
      // strings are skipped.
      if (v.is_string()) hotKeyButtonNames.push_back(v.get<std::string>());
    }
  }
}

int GameManager::ExecutionOrder() const { return ExecutionOrder::GameManager; }

void GameManager::Awake() {
  if (!Instance) {
    Instance = this;
    Scene& scene = *GetScene();
    Player = scene.FindObjectOfType<PlayerCharacter>();
    Map = scene.FindObjectOfType<MapManager>();
    Exploration = scene.FindObjectOfType<ExplorationManager>();
    PanelHierarchyController = scene.FindObjectOfType<ash::PanelHierarchyController>();
    for (const auto& name : hotKeyButtonNames) {
      GameObject* o = scene.Root().FindDescendant(name);
      // A name with no object in the scene, or an object without a HotKeyButtonLocker, is left out
      // without a log line.
      if (auto* locker = o ? o->GetComponent<HotKeyButtonLocker>() : nullptr) hotKeyButtons.push_back(locker);
    }
  } else if (Instance != this) {
    // A second manager removes its whole game object, not just this component.
    GetScene()->Destroy(gameObject);
  }
  Time::SetTargetFrameRate(kTargetFrameRate);
}

void GameManager::Start() {
  if (Instance != this) return;
  AffixLimitDatabase::Initialize();
  if (SaveAndLoadManager::Instance) SaveAndLoadManager::Instance->LoadGame();
  // Raised after LoadGame has returned, so listeners read the restored values; it is raised
  // without a save manager too.
  if (OnGameLoaded.HasSubscribers()) OnGameLoaded.Raise();
}

void GameManager::OnDestroy() {
  // Only the owner clears Instance, so destroying a duplicate leaves the running manager in place.
  if (Instance == this) Instance = nullptr;
}

void GameManager::SaveOnLeave() {
  if (Instance != this) return;
  if (SaveAndLoadManager::Instance) SaveAndLoadManager::Instance->SaveGame();
  if (Exploration) Exploration->SaveExplorationLight();
}

void GameManager::OnApplicationPause(bool paused) {
  // Coming back from a pause does nothing; only going into one saves.
  if (paused) SaveOnLeave();
}

void GameManager::OnApplicationQuit() { SaveOnLeave(); }

void GameManager::SetHotKeyLockState(bool locked) {
  if (locked) {
    ++hotKeyLockCount;
  } else if (hotKeyLockCount > 0) {
    --hotKeyLockCount;
  }
  // Every change sends the current state to all the buttons, so a button gets the same state again
  // while further locks are added.
  for (auto* button : hotKeyButtons) {
    if (button) button->SetLocked(hotKeyLockCount > 0);
  }
}

}  // namespace ash
