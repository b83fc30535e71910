#include "game/GameManager.h"

#include <optional>

#include "core/ExecutionOrder.h"
#include "core/HotKeyButtonLocker.h"
#include "core/PanelHierarchyController.h"
#include "items/AffixLimitDatabase.h"
#include "persistence/SaveAndLoadManager.h"
#include "platform/Engine.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Scene.h"
#include "player/PlayerCharacter.h"
#include "world/ExplorationManager.h"
#include "world/ExplorationManagerState.h"
#include "world/MapManager.h"

namespace ash {

void GameManager::Configure(const LayoutNode& node) {
  hotKeyButtonNames = layout::Strings(node, "hotKeyButtons", hotKeyButtonNames);
}

int GameManager::ExecutionOrder() const { return ExecutionOrder::GameManager; }

void GameManager::Awake() {
  if (!Instance) {
    Instance = this;
    Install(this);
    Scene& scene = *GetScene();
    Player = scene.FindObjectOfType<PlayerCharacter>();
    Map = scene.FindObjectOfType<MapManager>();
    Exploration = scene.FindObjectOfType<ExplorationManager>();
    PanelHierarchyController = scene.FindObjectOfType<ash::PanelHierarchyController>();
    for (const auto& name : hotKeyButtonNames) {
      GameObject* o = scene.Root().FindDescendant(name);
      if (auto* locker = o ? o->GetComponent<HotKeyButtonLocker>() : nullptr) hotKeyButtons.push_back(locker);
    }
    // Leaving the game scene (the hub's menu button, the way to change the language) must not
    // cost the play since the last pause.
    sceneLeaving = Engine::OnSceneLeaving.Connect([this] { Save(false); });
  } else if (Instance != this) {
    GetScene()->Destroy(gameObject);
  }
  Time::SetTargetFrameRate(kTargetFrameRate);
}

void GameManager::Start() {
  if (Instance != this) return;
  AffixLimitDatabase::Initialize();
  if (SaveAndLoadManager::Instance) SaveAndLoadManager::Instance->StartLoading();
  ContinueLoading();
}

void GameManager::ContinueLoading() {
  SaveAndLoadManager* saves = SaveAndLoadManager::Instance;
  if (saves && !saves->ContinueLoading(kLoadItemsPerFrame)) return;
  loaded = true;
  if (OnGameLoaded.HasSubscribers()) OnGameLoaded.Raise();
}

float GameManager::LoadProgress() const {
  if (loaded) return 1.0f;
  return SaveAndLoadManager::Instance ? SaveAndLoadManager::Instance->LoadProgress() : 0.0f;
}

void GameManager::Update() {
  if (Instance != this) return;
  if (!loaded) {
    ContinueLoading();
    return;
  }
  sinceAutosave += Time::UnscaledDeltaTime();
  if (sinceAutosave < SaveAndLoadManager::kAutosaveSeconds) return;
  sinceAutosave = 0.0f;
  Save(true);
}

void GameManager::OnDestroy() {
  sceneLeaving.Disconnect();
  if (Instance == this) Instance = nullptr;
  if (Current == this) Install(nullptr);
}

bool GameManager::Save(bool onlyIfChanged) {
  // Only the autosave leaves the writing to the writer thread: after the other moments (leaving
  // the scene, going to the background, quitting) the program may end at once, so they wait.
  return Save(onlyIfChanged, !onlyIfChanged);
}

bool GameManager::Save(bool onlyIfChanged, bool wait) {
  // Until the save is in, the scene holds part of it at most: saving that would lose the rest.
  if (Instance != this || replaced || !loaded) return false;
  SaveAndLoadManager* saves = SaveAndLoadManager::Instance;
  // The snapshot belongs to the save it is written with: none without one (no save manager, the
  // class still to be chosen, a failed write).
  if (!saves) return false;
  std::optional<ExplorationManagerState> snapshot;
  if (Exploration) snapshot = Exploration->GetState();
  return saves->Save(onlyIfChanged, wait, snapshot ? &*snapshot : nullptr);
}

bool GameManager::SaveNow() {
  // Nothing is saved in a scene without a save manager: nothing to wait for.
  if (!SaveAndLoadManager::Instance) return true;
  return Save(false);
}

bool GameManager::SaveInBackground() {
  if (!SaveAndLoadManager::Instance) return true;
  return Save(false, false);
}

bool GameManager::SavesSettled() {
  SaveAndLoadManager* saves = SaveAndLoadManager::Instance;
  if (!saves) return true;
  if (saves->Writing()) return false;
  saves->Flush();  // nothing left to wait for: only takes in what the writer reported
  return true;
}

std::uint64_t GameManager::SavesHandedOn() const {
  return SaveAndLoadManager::Instance ? SaveAndLoadManager::Instance->HandedOn() : 0;
}

bool GameManager::SavedSince(std::uint64_t count) const {
  return !SaveAndLoadManager::Instance || SaveAndLoadManager::Instance->WrittenSince(count);
}

std::optional<std::string> GameManager::SaveMarkOnDisk() {
  SaveAndLoadManager* saves = SaveAndLoadManager::Instance;
  if (!saves) return std::nullopt;
  saves->Flush();
  return saves->SaveMark();
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) Save(false);
}

void GameManager::OnApplicationQuit() { Save(false); }

}  // namespace ash
