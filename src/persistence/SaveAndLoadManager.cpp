#include "persistence/SaveAndLoadManager.h"

#include "platform/io/Log.h"
#include "platform/scene/Scene.h"

namespace ash {

void SaveAndLoadManager::Awake() {
  if (Instance && Instance != this) {
    GetScene()->Destroy(gameObject);
    return;
  }
  Instance = this;
}

void SaveAndLoadManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// The save format arrives with the persistence work; until then these say so rather than
// pretend that anything was written or read.
void SaveAndLoadManager::SaveGame() { Log::Warning("[SaveAndLoadManager] Збереження ще не підтримується."); }
void SaveAndLoadManager::LoadGame() { Log::Warning("[SaveAndLoadManager] Завантаження ще не підтримується."); }

}  // namespace ash
