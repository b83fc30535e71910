/*
 * Ties the anomaly field to the exploration behind it: starting a field shows the screen, has
 * GridManager generate the grid and requests a modal pause. The pause is given back through one
 * method, ReleaseExploration, whether the field ends by the close button, by a screen or area
 * found hidden in Update, or by destruction. The flag holdsPause links these paths and keeps each
 * request matched by one release. The script command finds the component in the running scene and
 * takes the same start path.
 */
#include "anomaly/AnomalyEvent.h"

#include <charconv>
#include <sstream>

#include "anomaly/GridManager.h"
#include "core/GameContext.h"
#include "platform/Engine.h"
#include "platform/io/Log.h"
#include "platform/scene/Scene.h"
#include "world/ExplorationManager.h"

namespace ash {

void AnomalyEvent::Configure(const LayoutNode& node) {
  settings.panelName = layout::String(node, "panel", settings.panelName);
}

void AnomalyEvent::Awake() {
  if (!gridManager) gridManager = gameObject->GetComponent<GridManager>();
  if (!gridManager) gridManager = GetScene()->FindObjectOfType<GridManager>(true);
  if (!anomalyUI) anomalyUI = GetScene()->Root().FindDescendant(settings.panelName);
  if (!anomalyUI) {
    Log::Warning("[AnomalyEvent] Не знайдено панель аномалії: " + settings.panelName);
    return;
  }
  if (GameObject* close = anomalyUI->FindDescendant("CloseButton")) closeButton = close->GetComponent<Button>();
  if (closeButton) closeClick = closeButton->onClick.Connect([this] { CloseAnomalyEvent(); });
}

void AnomalyEvent::OnDestroy() {
  Unbind();
  ReleaseExploration();
}

void AnomalyEvent::Unbind() {
  closeClick.Disconnect();
  closeButton = nullptr;
}

ExplorationManager* AnomalyEvent::Exploration() const {
  return GameContext::Take(&GameContext::Exploration, KindName());
}

void AnomalyEvent::StartAnomalyEvent(int gridCounter, int locationLvl) {
  if (anomalyUI) anomalyUI->SetActive(true);
  if (gridManager) gridManager->GenerateGrid(gridCounter, locationLvl);
  // Starting again while a field is open makes a new grid but requests no second pause, because
  // the single release later could not balance two requests.
  if (!holdsPause) {
    if (ExplorationManager* exploration = Exploration()) exploration->RequestPause(PauseReason::Modal);
    holdsPause = true;
  }
}

void AnomalyEvent::CloseAnomalyEvent() {
  if (anomalyUI) anomalyUI->SetActive(false);
  if (ExplorationManager* exploration = Exploration(); exploration && exploration->anomalyStartButton) {
    exploration->anomalyStartButton->gameObject->SetActive(false);
  }
  ReleaseExploration();
}

void AnomalyEvent::Update() {
  if (!holdsPause) return;
  // The exit button hides the field's area, the panel keys the whole screen: either way the
  // field is over and exploration goes on.
  const bool screenGone = !anomalyUI || !anomalyUI->ActiveSelf();
  const bool placeGone = gridManager && gridManager->anomalyPlace && !gridManager->anomalyPlace->ActiveSelf();
  // Hiding only the area would leave the rest of the screen standing, so the panel follows it.
  if (placeGone && anomalyUI) anomalyUI->SetActive(false);
  if (screenGone || placeGone) ReleaseExploration();
}

void AnomalyEvent::ReleaseExploration() {
  if (!holdsPause) return;
  // Cleared before the release, so that a later call, for example from OnDestroy after the close
  // button, stops at the check above and releases nothing twice.
  holdsPause = false;
  if (ExplorationManager* exploration = Exploration()) exploration->ReleasePause(PauseReason::Modal);
}

bool AnomalyEvent::FieldCommand(std::string_view args, std::string& error) {
  std::istringstream in{std::string(args)};
  std::string sizeText, levelText, extra;
  in >> sizeText >> levelText >> extra;
  auto number = [](const std::string& text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole word: "5x" stops before its end and is refused, and an
    // empty word fails with an error code.
    return ec == std::errc{} && end == text.data() + text.size();
  };
  int size = 0, level = 0;
  if (levelText.empty() || !extra.empty() || !number(sizeText, size) || !number(levelText, level)) {
    error = "usage: anomaly SIZE LEVEL";
    return false;
  }
  Engine* engine = Engine::Current();
  AnomalyEvent* event = engine ? engine->GetScene().FindObjectOfType<AnomalyEvent>(true) : nullptr;
  if (!event) {
    error = "no anomaly field in this scene";
    return false;
  }
  event->StartAnomalyEvent(size, level);
  return true;
}

}  // namespace ash
