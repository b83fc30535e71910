#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "anomaly/AnomalyTypes.h"
#include "items/ItemInstance.h"
#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

class ArtifactPopupEffect;
class Cell;
class Inventory;

// The anomaly field: a square of hidden cells that the player crosses one cell at a time (any
// of the eight neighbours) within a step budget, looking for artifacts in the interior between
// radiation anomalies (a life each) and magnetic ones (a throw to a random cell). Bolts found on
// the way reveal any hidden cell from afar; two detectors show how near the closest artifact and
// the closest anomaly are. Each artifact found becomes an item in the backpack at once, so
// leaving the field never loses one.
//
// It lives on an always-active object and finds its widgets by name below the object named by
// the layout setting "panel" (default "AnomalyPanel"), hidden or not: AnomalyPlace, GridScroll,
// GridParent, CellTemplate, ArtifactLight1..3, AnomalyLight1..3, IndecatorTextArtifact,
// IndecatorTextAnomaly, PopupTextTemplate, ParentpPopup, ArtifactPopupTemplate,
// ArtifactPopupParent, NoArtifactsText, ExitSpace, ExitButton, NewLifebtn and ThrowMarker.
// Other settings: "maxplayerHealth", "artifactDetectionRange", "anomalyDetectionRange",
// "minCellSize", "throwDuration".
class GridManager : public Component {
  ASH_COMPONENT(GridManager)
 public:
  // Below three cells there is no interior for the artifact; far above the authored detector
  // powers (a crafted save) the field would be thousands of cells.
  static constexpr int kMinGridSize = 3;
  static constexpr int kMaxGridSize = 30;
  static constexpr int kMaxPlacementTries = 99;
  static constexpr float kExtraArtifactChance = 0.05f;
  static constexpr int kExtraArtifactFromIndex = 5;
  static constexpr int kLightCount = 3;

  Cell* cellTemplate = nullptr;
  GameObject* gridParent = nullptr;
  int gridSizeX = 0;
  int gridSizeY = 0;
  bool boltModeActive = false;
  int playerBolts = 5;
  struct Settings {
    int maxplayerHealth = 1;
    int artifactDetectionRange = 3;
    int anomalyDetectionRange = 3;
    std::string panelName = "AnomalyPanel";
    float minCellSize = 126.0f;
    float throwDuration = 0.4f;
  } settings;
  int playerHealth = 1;
  int maxSteps = 5;
  int currentSteps = 0;
  Label* indecatorTextArtifact = nullptr;
  Label* indecatorTextAnomaly = nullptr;
  std::vector<Image*> artifactIndicators;
  std::vector<Image*> anomalyIndicators;
  // [x][y]
  std::vector<std::vector<Cell*>> grid;
  GridPosition playerPosition;
  GameObject* popupTextTemplate = nullptr;
  GameObject* parentpPopup = nullptr;
  // Artifact pictures still in flight; each removes itself when it lands.
  std::vector<ArtifactPopupEffect*> activeArtifactPopups;
  int currenlocationlvl = 0;
  Inventory* playerInventory = nullptr;
  GameObject* artifactPopupTemplate = nullptr;
  GameObject* artifactPopupParent = nullptr;
  GameObject* anomalyPlace = nullptr;
  Label* noArtifactsText = nullptr;
  GameObject* exitSpace = nullptr;
  Button* exitButton = nullptr;
  Button* NewLifebtn = nullptr;
  // Artifacts the player found while having no backpack at all: kept, never destroyed.
  std::vector<std::unique_ptr<ItemInstance>> undeliveredArtifacts;

  GridManager() = default;

  void Configure(const LayoutNode& node);
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // A new field of `size` x `size` cells (3 to 30; other sizes are clamped, with a warning) at a
  // location level.
  void GenerateGrid(int size, int locationlvl);
  // A click on a cell: a bolt throw in bolt mode, a move otherwise.
  void OnCellPressed(GridPosition position);
  void OnCellClicked(GridPosition target);
  void ThrowBolt(GridPosition target);
  void ToggleBoltMode();
  // One life back after the artifact-recovery ad, never above the maximum.
  void RevivePlayerFromAnomaly();

  [[nodiscard]] bool IsValidMove(GridPosition target) const;
  [[nodiscard]] bool IsInside(GridPosition p) const;
  [[nodiscard]] Cell* CellAt(GridPosition p) const;
  void HighlightAvailableMoves();
  void UpdateDetectors();
  void CheckIfArtifactsRemain();
  [[nodiscard]] bool AnyCellHas(CellProperty property) const;
  // Whether the field still takes moves: steps left and at least one life.
  [[nodiscard]] bool CanMove() const;
  // The magnetic throw's picture is still flying.
  [[nodiscard]] bool IsThrowAnimating() const;
  // A developer action: one artifact as a pickup would give it.
  void DebugGiveArtifact();

  // The band of one detector for a distance: 3 lights near, 2 medium, 1 far.
  static int LitCount(int distance, int range);

 private:
  void FindWidgets();
  void BindButtons();
  void UnbindButtons();
  void EnsureAdSubscription();
  void LayoutCells();
  void PlacePlayer();
  void PlaceArtifacts(int size);
  void PlaceArtifact(int size);
  void PlaceAnomalies(int count);
  void PlaceBolts(int count);
  [[nodiscard]] GridPosition GetRandomEmptyPosition() const;
  void UpdatePlayerPosition(GridPosition oldPosition, GridPosition newPosition);
  void ThrowToRandomCell();
  // Returns false when the lost life ends the field here (no extra life can be offered).
  bool LoseLife();
  void GiveArtifact();
  void ExitMessage(std::string_view key);
  // The exit area with the text of a localisation key (kept to follow a language switch).
  void ShowExit(std::string_view key);
  void RefreshTexts();
  void HideExit();
  void LeaveField();
  void RevealAll();
  void UpdateIndicators(const std::vector<Image*>& lights, int distance, int range, Label* text);
  void UpdateDetector(CellProperty property, const std::vector<Image*>& lights, int range, Label* text);
  void ShowBoltPopup();
  void LaunchArtifactPopup(const ItemInstance& item);
  void StartThrowAnimation(GridPosition from, GridPosition to);
  Routine ThrowAnimation(Vec2 from, Vec2 to);
  [[nodiscard]] Vec2 CellCentreIn(GridPosition p, const GameObject& space) const;
  void ScrollToPlayer();
  [[nodiscard]] Rect ViewRect() const;
  [[nodiscard]] static bool HasNetwork();

  GameObject* panel = nullptr;
  ScrollView* gridScroll = nullptr;
  Image* throwMarker = nullptr;
  RoutineId throwRoutine;
  Connection adEarned;
  Connection languageChanged;
  std::string exitKey;
  std::vector<Connection> clicks;
};

}  // namespace ash
