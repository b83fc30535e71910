#pragma once

#include <optional>
#include <string>
#include <vector>

#include "anomaly/AnomalyTypes.h"
#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

class GridManager;

// One square of the anomaly field. Its object carries the background Image and a Button; the
// overlays are the children StepIndicator, PlayerIcon, BoltIcon, AnomalyIcon and ArtifactIcon.
// Layout settings: the four background colours "anomalyColor", "artifactColor", "safeColor",
// "hiddenColor" and the two anomaly pictures "radiationIcon", "magneticIcon" (sprite names).
class Cell : public Component {
  ASH_COMPONENT(Cell)
 public:
  Image* cellImage = nullptr;
  struct Settings {
    Color anomalyColor{1, 0, 0, 1};
    Color artifactColor{0.5f, 0, 0.5f, 1};
    Color safeColor{0.35f, 0.35f, 0.35f, 1};
    Color hiddenColor{0, 0, 0, 1};
    std::string radiationIcon = "anomaly_radiation";
    std::string magneticIcon = "anomaly_magnetic";
  } settings;
  GridPosition position;
  GridManager* gridManager = nullptr;
  Image* stepIndicator = nullptr;
  Image* playerIcon = nullptr;
  Image* boltIcon = nullptr;
  Image* anomalyIcon = nullptr;
  Image* artifactIcon = nullptr;
  std::optional<Anomaly> anomaly;
  bool IsRevealed = false;
  std::vector<CellProperty> properties;

  Cell() = default;

  void Configure(const LayoutNode& node);
  void Awake() override;
  void OnDestroy() override;

  void SetPosition(int x, int y);
  // A property already held is not added twice.
  void AddProperty(CellProperty property);
  void RemoveProperty(CellProperty property);
  [[nodiscard]] bool HasProperty(CellProperty property) const;
  [[nodiscard]] bool HasAnyProperty() const { return !properties.empty(); }
  void Reveal();
  void UpdateVisual();
  void ShowStepIndicator(bool show);

 private:
  void FindWidgets();
  void Unbind();
  Button* button = nullptr;
  Connection click;
};

}  // namespace ash
