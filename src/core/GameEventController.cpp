/*
 * Rolls for a bandit ambush when an artifact is found, using a chance the layout can set. Awake
 * claims the single Instance and OnDestroy releases it.
 */
#include "core/GameEventController.h"

#include "platform/Random.h"
#include "platform/io/Log.h"
#include "platform/scene/SingleInstance.h"

namespace ash {

void GameEventController::Configure(const LayoutNode& node) {
  // The current value is passed as the fallback, so a layout without this setting keeps 0.25.
  banditAmbushChanceAfterArtifact =
      layout::Float(node, "banditAmbushChanceAfterArtifact", banditAmbushChanceAfterArtifact);
}

void GameEventController::Awake() {
  if (!ClaimSingleInstance(Instance, *this)) return;
}

void GameEventController::OnDestroy() { ReleaseSingleInstance(Instance, *this); }

void GameEventController::OnArtifactFound() {
  Log::Info("Гравець знайшов артефакт.");
  // At 0.25 a roll of 0.1 triggers the ambush and a roll of 0.6 does not.
  if (Random::Range(0.0f, 1.0f) < banditAmbushChanceAfterArtifact) TriggerBanditAmbush();
}

void GameEventController::TriggerBanditAmbush() { Log::Info("Тригер: Засідка бандитів."); }

void GameEventController::OnQuestProgressChanged(std::string_view /*questId*/) {}

}  // namespace ash
