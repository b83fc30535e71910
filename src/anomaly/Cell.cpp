/*
 * Keeps what one square holds and turns that into colours and icons. Adding or removing a property
 * and revealing the cell all end in UpdateVisual, which redraws from the property list and
 * IsRevealed, so the picture follows the state. Presses are not judged here: they go to the
 * GridManager with the cell's position, and it decides whether they mean a step or a bolt.
 */
#include "anomaly/Cell.h"

#include <algorithm>

#include "anomaly/GridManager.h"
#include "platform/scene/Scene.h"

namespace ash {

namespace {

void Show(Image* image, bool visible) {
  if (image) image->gameObject->SetActive(visible);
}

}  // namespace

void Cell::Configure(const LayoutNode& node) {
  settings.anomalyColor = layout::ColorValue(node, "anomalyColor", settings.anomalyColor);
  settings.artifactColor = layout::ColorValue(node, "artifactColor", settings.artifactColor);
  settings.safeColor = layout::ColorValue(node, "safeColor", settings.safeColor);
  settings.hiddenColor = layout::ColorValue(node, "hiddenColor", settings.hiddenColor);
  settings.radiationIcon = layout::String(node, "radiationIcon", settings.radiationIcon);
  settings.magneticIcon = layout::String(node, "magneticIcon", settings.magneticIcon);
}

void Cell::Awake() { FindWidgets(); }

void Cell::OnDestroy() { Unbind(); }

// Cells are made while their screen may still be hidden, before they wake, so every entry point
// finds the widgets itself.
void Cell::FindWidgets() {
  // A found background image marks the search as done, so repeated calls cost little. If there is
  // no image the search runs again, and the check on the click connection below then keeps one
  // press from being reported twice.
  if (cellImage) return;
  cellImage = gameObject->GetComponent<Image>();
  Bind(stepIndicator, "StepIndicator");
  Bind(playerIcon, "PlayerIcon");
  Bind(boltIcon, "BoltIcon");
  Bind(anomalyIcon, "AnomalyIcon");
  Bind(artifactIcon, "ArtifactIcon");
  button = gameObject->GetComponent<Button>();
  if (button && !click.Connected()) {
    click = button->onClick.Connect([this] {
      // The manager and position are read at the time of the press, so they may be set after the
      // button is connected, as GenerateGrid does.
      if (gridManager) gridManager->OnCellPressed(position);
    });
  }
}

void Cell::Unbind() {
  click.Disconnect();
  button = nullptr;
}

void Cell::SetPosition(int x, int y) {
  FindWidgets();
  position = {x, y};
  gameObject->name = "Cell_" + std::to_string(x) + "_" + std::to_string(y);
}

void Cell::AddProperty(CellProperty property) {
  if (!HasProperty(property)) properties.push_back(property);
  UpdateVisual();
}

void Cell::RemoveProperty(CellProperty property) {
  std::erase(properties, property);
  UpdateVisual();
}

bool Cell::HasProperty(CellProperty property) const {
  return std::find(properties.begin(), properties.end(), property) != properties.end();
}

void Cell::Reveal() {
  IsRevealed = true;
  UpdateVisual();
}

void Cell::UpdateVisual() {
  FindWidgets();
  if (!IsRevealed) {
    // A hidden cell gives nothing away.
    if (cellImage) cellImage->color = settings.hiddenColor;
    // The step indicator is left out of this list because it marks hidden cells and is switched
    // separately by ShowStepIndicator.
    for (Image* overlay : {playerIcon, boltIcon, anomalyIcon, artifactIcon}) Show(overlay, false);
    return;
  }
  // An artifact's colour wins over an anomaly's, and a cell with neither gets the safe colour even
  // when it holds a bolt or the player.
  const bool hasAnomaly = HasProperty(CellProperty::Anomaly);
  const bool hasArtifact = HasProperty(CellProperty::Artifact);
  if (cellImage)
    cellImage->color = hasArtifact ? settings.artifactColor : hasAnomaly ? settings.anomalyColor : settings.safeColor;
  // The icon needs the drawn type as well as the property; without a type the cell still gets the
  // anomaly colour but shows no icon.
  const bool showAnomaly = hasAnomaly && anomaly.has_value();
  Show(anomalyIcon, showAnomaly);
  if (showAnomaly && anomalyIcon) {
    anomalyIcon->sprite = anomaly->type == AnomalyType::Magnetic ? settings.magneticIcon : settings.radiationIcon;
  }
  Show(playerIcon, HasProperty(CellProperty::Player));
  Show(boltIcon, HasProperty(CellProperty::Bolt));
  Show(artifactIcon, hasArtifact);
}

void Cell::ShowStepIndicator(bool show) {
  FindWidgets();
  Show(stepIndicator, show);
}

}  // namespace ash
