// The anomaly field: generation, moves, bolts, detectors, exit and revive.
// Sections: generation, the grid, moves, exit and revive, bolts, detectors, pictures in motion.
#include "anomaly/GridManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "anomaly/ArtifactPopupEffect.h"
#include "anomaly/ArtifactRecoveryAd.h"
#include "anomaly/Cell.h"
#include "anomaly/PopUp.h"
#include "anomaly/UIManager.h"
#include "core/GameContext.h"
#include "core/GameNotifier.h"
#include "core/LocalText.h"
#include "core/Localization.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/LootGenerator.h"
#include "platform/Random.h"
#include "platform/io/Log.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Layout.h"
#include "player/PlayerCharacter.h"

namespace ash {

namespace {

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

template <typename T>
void SetShown(T* widget, bool shown) {
  if (widget) widget->gameObject->SetActive(shown);
}

// The detector bands' colours: near green, medium amber, far red.
constexpr Color kNearColour{0, 1, 0, 1};
constexpr Color kMediumColour{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
constexpr Color kFarColour{1, 0, 0, 1};
// An unlit light keeps a dim trace of its place.
constexpr Color kLightOff{0.16f, 0.18f, 0.2f, 1};

// Offsets to the eight cells around a position. The position itself is not among them, so callers
// need no test for it.
constexpr GridPosition kNeighbourOrder[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

}  // namespace

void GridManager::Configure(const LayoutNode& node) {
  settings.panelName = layout::String(node, "panel", settings.panelName);
  // At least one life, whatever the layout says: with none, CanMove would refuse every step from
  // the start.
  settings.maxplayerHealth = std::max(1, layout::Int(node, "maxplayerHealth", settings.maxplayerHealth));
  playerHealth = settings.maxplayerHealth;
  settings.artifactDetectionRange = layout::Int(node, "artifactDetectionRange", settings.artifactDetectionRange);
  settings.anomalyDetectionRange = layout::Int(node, "anomalyDetectionRange", settings.anomalyDetectionRange);
  settings.minCellSize = layout::Float(node, "minCellSize", settings.minCellSize);
  settings.throwDuration = layout::Float(node, "throwDuration", settings.throwDuration);
}

void GridManager::Awake() {
  FindWidgets();
  BindButtons();
  if (!languageChanged.Connected())
    languageChanged = Localization::OnLanguageChanged.Connect([this] { RefreshTexts(); });
}

void GridManager::Start() {
  // An inventory assigned beforehand is kept. If no player is found it stays null, and
  // GiveArtifact then stores what is found in undeliveredArtifacts.
  if (!playerInventory) {
    if (PlayerCharacter* player = GameContext::Take(&GameContext::Player, KindName()))
      playerInventory = player->inventory;
  }
  EnsureAdSubscription();
}

void GridManager::OnDestroy() {
  UnbindButtons();
  languageChanged.Disconnect();
  adEarned.Disconnect();
}

void GridManager::FindWidgets() {
  panel = settings.panelName.empty() ? nullptr : GetScene()->Root().FindDescendant(settings.panelName);
  if (!panel) {
    Log::Warning("[GridManager] Не знайдено панель аномалії: " + settings.panelName);
    return;
  }
  const GameObject& under = *panel;
  anomalyPlace = under.FindDescendant("AnomalyPlace");
  Bind(gridScroll, &under, "GridScroll");
  gridParent = under.FindDescendant("GridParent");
  Bind(cellTemplate, &under, "CellTemplate");
  // The lists are filled by appending, so they are emptied first; a second search would otherwise
  // enter each light twice.
  artifactIndicators.clear();
  anomalyIndicators.clear();
  // The lights are numbered from 1 and kept in that order, because UpdateIndicators lights them
  // from the front. A missing light is skipped and makes its list shorter.
  for (int i = 1; i <= kLightCount; ++i) {
    Image* light = nullptr;
    if (Bind(light, &under, "ArtifactLight" + std::to_string(i))) artifactIndicators.push_back(light);
    if (Bind(light, &under, "AnomalyLight" + std::to_string(i))) anomalyIndicators.push_back(light);
  }
  Bind(indecatorTextArtifact, &under, "IndecatorTextArtifact");
  Bind(indecatorTextAnomaly, &under, "IndecatorTextAnomaly");
  popupTextTemplate = under.FindDescendant("PopupTextTemplate");
  parentpPopup = under.FindDescendant("ParentpPopup");
  artifactPopupTemplate = under.FindDescendant("ArtifactPopupTemplate");
  artifactPopupParent = under.FindDescendant("ArtifactPopupParent");
  Bind(noArtifactsText, &under, "NoArtifactsText");
  exitSpace = under.FindDescendant("ExitSpace");
  Bind(exitButton, &under, "ExitButton");
  Bind(NewLifebtn, &under, "NewLifebtn");
  Bind(throwMarker, &under, "ThrowMarker");
  if (!gridParent || !cellTemplate) Log::Error("[GridManager] У панелі аномалії немає GridParent або CellTemplate.");
}

void GridManager::BindButtons() {
  // Earlier connections are dropped first, so that binding again does not make one press act
  // twice.
  UnbindButtons();
  auto bind = [this](Button* button, auto handler) {
    if (button) clicks.push_back(button->onClick.Connect(handler));
  };
  bind(exitButton, [this] { LeaveField(); });
  // The extra life's only action is to show the ad; the reward arrives through the subscription.
  bind(NewLifebtn, [] { ArtifactRecoveryAd::Source().Show(); });
}

void GridManager::UnbindButtons() { clicks.clear(); }

void GridManager::EnsureAdSubscription() {
  if (!adEarned.Connected()) adEarned = ArtifactRecoveryAd::Source().Connect([this] { RevivePlayerFromAnomaly(); });
}

bool GridManager::HasNetwork() { return ArtifactRecoveryAd::Source().IsOnline(); }

// --- generation ---------------------------------------------------------------------------------

void GridManager::GenerateGrid(int size, int locationlvl) {
  for (ArtifactPopupEffect* popup : activeArtifactPopups) {
    // A popup destroys itself when its flight ends, so a pointer in this list may be stale and
    // must pass IsAlive before it is followed.
    if (GetScene()->IsAlive(popup)) GetScene()->Destroy(popup->gameObject);
  }
  activeArtifactPopups.clear();
  if (size < kMinGridSize || size > kMaxGridSize) {
    const int bounded = std::clamp(size, kMinGridSize, kMaxGridSize);
    Log::Warning("[GridManager] Розмір поля " + std::to_string(size) + " замінено на " + std::to_string(bounded) + ".");
    size = bounded;
  }
  currenlocationlvl = locationlvl;
  gridSizeX = gridSizeY = size;
  // Bolt mode does not carry over: the first press on the new field is a step, and the button's
  // look is reset to match.
  boltModeActive = false;
  if (UIManager::Instance) UIManager::Instance->StyleBoltButton(false);
  SetShown(anomalyPlace, true);
  // The old field's throw is stopped before the marker is hidden. A stopped routine does not reach
  // its own last line, which would have hidden it.
  StopRoutine(throwRoutine);
  SetShown(throwMarker, false);

  // The outer index is x and the inner one y, so grid[x] is a column. From here on lookups give
  // null until the new cells are entered, never a cell of the old field.
  grid.assign(size, std::vector<Cell*>(size, nullptr));
  if (gridParent) {
    for (const auto& child : gridParent->Children()) GetScene()->Destroy(child.get());
  }
  LayoutCells();
  if (gridParent && cellTemplate) {
    // Made row by row, the order in which the layout group fills its columns: the cell of
    // (x, y) sits at row y, column x.
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        GameObject* copy = Layout::Instantiate(*cellTemplate->gameObject, *gridParent);
        copy->SetActive(true);
        auto* cell = copy->GetComponent<Cell>();
        cell->gridManager = this;
        cell->SetPosition(x, y);
        grid[x][y] = cell;
        cell->UpdateVisual();
      }
    }
  }

  // A field of size 8 starts with 8 bolts and 10 steps. These lines come before the placement
  // because PlaceArtifacts may raise maxSteps, and setting it later would lose those extra steps.
  currentSteps = 0;
  playerBolts = size;
  playerHealth = settings.maxplayerHealth;
  maxSteps = size + 2;

  // The order matters: the artifact's distance is measured from the player, anomalies avoid
  // occupied cells, and bolts come last and finish by setting the detectors. Without a parent or
  // template the grid holds only nulls, and the placement methods, which use cells unchecked, are
  // skipped.
  if (!grid.empty() && grid[0][0]) {
    PlacePlayer();
    PlaceArtifacts(size);
    PlaceAnomalies(size);
    PlaceBolts(size);
  }
  HideExit();
  SetShown(NewLifebtn, false);
  ScrollToPlayer();
}

void GridManager::LayoutCells() {
  if (!gridParent) return;
  auto* group = gridParent->GetComponent<GridLayoutGroup>();
  const Padding pad = group ? group->padding : Padding{};
  const Vec2 spacing = group ? group->spacing : Vec2{};
  const auto n = static_cast<float>(gridSizeX);
  const Rect view = ViewRect();
  // The space left after padding and the n - 1 gaps is shared among n cells. With a view 600 wide,
  // no padding, spacing 4 and n = 5 this is (600 - 16) / 5 = 116.8, which becomes 116 if the
  // height allows as much.
  const float fitW = (view.w - pad.left - pad.right - spacing.x * (n - 1)) / n;
  const float fitH = (view.h - pad.top - pad.bottom - spacing.y * (n - 1)) / n;
  // Square cells, as large as the area allows, never below a finger's width: larger fields
  // scroll instead.
  const float cell = std::max(settings.minCellSize, std::floor(std::min(fitW, fitH)));
  if (group) {
    group->columns = gridSizeX;
    group->cellSize = {cell, cell};
    group->fitContent = false;
  }
  const float width = pad.left + pad.right + n * cell + (n - 1) * spacing.x;
  const float height = pad.top + pad.bottom + n * cell + (n - 1) * spacing.y;
  // The scroll view moves its content, which holds the cells and the throw's picture; a field
  // smaller than the view sits in its middle.
  const float contentW = std::max(width, view.w);
  const float contentH = std::max(height, view.h);
  gridParent->rect.SetFixed(std::floor((contentW - width) * 0.5f), std::floor((contentH - height) * 0.5f), width,
                            height);
  // Skipped when the grid is itself the scrolled content, since this would overwrite the place and
  // size it was just given.
  if (gridScroll && gridScroll->Content() && gridScroll->Content() != gridParent) {
    gridScroll->Content()->rect.SetFixed(0, 0, contentW, contentH);
    gridScroll->SetScrollOffset({0, 0});
  }
}

Rect GridManager::ViewRect() const {
  // Without a scroll view the grid's parent serves as the visible area, and without a parent the
  // rectangle is empty.
  if (gridScroll) return gridScroll->gameObject->WorldRect();
  const GameObject* viewport = gridParent ? gridParent->Parent() : nullptr;
  return viewport ? viewport->WorldRect() : Rect{};
}

void GridManager::ScrollToPlayer() {
  if (!gridScroll || !gridParent) return;
  auto* group = gridParent->GetComponent<GridLayoutGroup>();
  if (!group) return;
  const Rect view = ViewRect();
  // The place is worked out from the group's sizes and not read from the cell, because the cells
  // of a field made in this frame may not be arranged yet. With no padding or offset, a cell of 96
  // and spacing 4, column 3 has its centre at 3 * 100 + 48 = 348; a view 400 wide then scrolls to
  // 148.
  const float pitchX = group->cellSize.x + group->spacing.x;
  const float pitchY = group->cellSize.y + group->spacing.y;
  const Vec2 at = gridParent->rect.offsetMin;
  const float cx =
      at.x + group->padding.left + static_cast<float>(playerPosition.x) * pitchX + group->cellSize.x * 0.5f;
  const float cy = at.y + group->padding.top + static_cast<float>(playerPosition.y) * pitchY + group->cellSize.y * 0.5f;
  gridScroll->SetScrollOffset({cx - view.w * 0.5f, cy - view.h * 0.5f});
}

void GridManager::PlacePlayer() {
  // The player starts on the border: first a side is drawn, then a place along it. A corner
  // belongs to two sides, so it can be drawn in two ways and any other border cell in one.
  const int side = Random::Range(0, 4);
  GridPosition p;
  switch (side) {
    case 0:
      p = {Random::Range(0, gridSizeX), 0};
      break;
    case 1:
      p = {Random::Range(0, gridSizeX), gridSizeY - 1};
      break;
    case 2:
      p = {0, Random::Range(0, gridSizeY)};
      break;
    default:
      p = {gridSizeX - 1, Random::Range(0, gridSizeY)};
      break;
  }
  playerPosition = p;
  Cell* cell = CellAt(p);
  cell->AddProperty(CellProperty::Player);
  cell->Reveal();
  HighlightAvailableMoves();
}

void GridManager::PlaceArtifacts(int size) {
  PlaceArtifact(size);
  // Each index from kExtraArtifactFromIndex up to the size gives one chance of a further artifact,
  // which brings its own danger and time. At size 8 a success adds 4 anomalies and 4 steps; at
  // size 7 the halving rounds down to 3 of each.
  for (int i = kExtraArtifactFromIndex; i < size; ++i) {
    if (Random::Value() < kExtraArtifactChance) {
      PlaceArtifact(size);
      PlaceAnomalies(size / 2);
      maxSteps += size / 2;
    }
  }
}

void GridManager::PlaceArtifact(int size) {
  for (int attempt = 0; attempt < kMaxPlacementTries; ++attempt) {
    // The border is left out. Seen from a player on the border, size - 2 is the greatest distance
    // an inner cell can have, so only the farthest inner cells pass. At size 5 with the player at
    // (0, 2) these are (3, 1), (3, 2) and (3, 3).
    const GridPosition p{Random::Range(1, gridSizeX - 1), Random::Range(1, gridSizeY - 1)};
    Cell* cell = CellAt(p);
    if (!cell->HasAnyProperty() && GetChebyshevDistance(p, playerPosition) >= size - 2) {
      cell->AddProperty(CellProperty::Artifact);
      return;
    }
  }
  Log::Error("Зациклення при генерації PlaceArtifact!");
}

void GridManager::PlaceAnomalies(int count) {
  for (int n = 0; n < count; ++n) {
    bool placed = false;
    for (int attempt = 0; attempt < kMaxPlacementTries && !placed; ++attempt) {
      const GridPosition p{Random::Range(0, gridSizeX), Random::Range(0, gridSizeY)};
      Cell* cell = CellAt(p);
      if (cell->HasAnyProperty()) continue;
      bool neighbour = false;
      for (GridPosition d : kNeighbourOrder) {
        // CellAt gives null outside the field, so border cells need no special case. One anomaly
        // among the eight neighbours rejects the place, which keeps anomalies from touching even
        // at a corner.
        const Cell* next = CellAt({p.x + d.x, p.y + d.y});
        if (next && next->HasProperty(CellProperty::Anomaly)) neighbour = true;
      }
      if (neighbour) continue;
      // The draw gives 0 or 1, the values of Radiation and Magnetic. A new enumerator would not be
      // drawn until this range grows.
      cell->anomaly = Anomaly{static_cast<AnomalyType>(Random::Range(0, 2))};
      cell->AddProperty(CellProperty::Anomaly);
      placed = true;
    }
    if (!placed) {
      Log::Error("Зациклення при генерації PlaceAnomalies!");
      // The tries are limited, so a crowded field ends with fewer anomalies than asked for instead
      // of looping forever.
      return;
    }
  }
}

void GridManager::PlaceBolts(int count) {
  // The drawn cell may already hold a bolt, and AddProperty ignores the repeat, so a field can
  // carry fewer bolts than the count. The detectors are refreshed after the loop, when everything
  // they measure is in place.
  for (int n = 0; n < count; ++n) CellAt(GetRandomEmptyPosition())->AddProperty(CellProperty::Bolt);
  UpdateDetectors();
}

GridPosition GridManager::GetRandomEmptyPosition() const {
  for (int attempt = 0; attempt < kMaxPlacementTries; ++attempt) {
    const GridPosition p{Random::Range(0, gridSizeX), Random::Range(0, gridSizeY)};
    const Cell* cell = CellAt(p);
    if (!cell->HasProperty(CellProperty::Player) && !cell->HasProperty(CellProperty::Artifact) &&
        !cell->HasProperty(CellProperty::Anomaly)) {
      return p;
    }
  }
  Log::Error("Зациклення при генерації GetRandomEmptyPosition!");
  // Even after the last failed try the result lies inside the field, because PlaceBolts uses the
  // cell without a null check.
  return {Random::Range(0, gridSizeX), Random::Range(0, gridSizeY)};
}

// --- the grid -----------------------------------------------------------------------------------

bool GridManager::IsInside(GridPosition p) const { return p.x >= 0 && p.y >= 0 && p.x < gridSizeX && p.y < gridSizeY; }

Cell* GridManager::CellAt(GridPosition p) const {
  // The second test covers a grid that has not been made yet. The result can also be null inside
  // the field when no cell was created there.
  if (!IsInside(p) || p.x >= static_cast<int>(grid.size())) return nullptr;
  return grid[p.x][p.y];
}

bool GridManager::AnyCellHas(CellProperty property) const {
  for (const auto& column : grid) {
    for (const Cell* cell : column) {
      if (cell && cell->HasProperty(property)) return true;
    }
  }
  return false;
}

bool GridManager::IsValidMove(GridPosition target) const {
  // The player's own cell passes this test, so OnCellClicked excludes it separately.
  return IsInside(target) && std::abs(target.x - playerPosition.x) <= 1 && std::abs(target.y - playerPosition.y) <= 1;
}

bool GridManager::CanMove() const { return currentSteps < maxSteps && playerHealth > 0; }

void GridManager::HighlightAvailableMoves() {
  for (const auto& column : grid) {
    for (Cell* cell : column) {
      if (cell) cell->ShowStepIndicator(false);
    }
  }
  // The marks show where a step is possible at all: none once the field takes no more moves.
  if (!CanMove()) return;
  for (GridPosition d : kNeighbourOrder) {
    const GridPosition p{playerPosition.x + d.x, playerPosition.y + d.y};
    Cell* cell = CellAt(p);
    // Only hidden neighbours are marked. A revealed one can still be stepped on, since
    // OnCellClicked does not ask whether the target is revealed.
    if (cell && IsValidMove(p) && !cell->IsRevealed) cell->ShowStepIndicator(true);
  }
}

// --- moves --------------------------------------------------------------------------------------

void GridManager::OnCellPressed(GridPosition position) {
  if (boltModeActive) {
    ThrowBolt(position);
  } else {
    OnCellClicked(position);
  }
}

void GridManager::OnCellClicked(GridPosition target) {
  // A lost last life ends the search until an extra life is taken, even with steps left.
  if (!CanMove() || target == playerPosition || !IsValidMove(target)) return;
  UpdatePlayerPosition(playerPosition, target);
}

// Carries out one step and its consequences, for a pressed cell and for a magnetic throw alike. A
// throw calls back into this method for the landing cell, so landing on another magnetic anomaly
// throws the player again before the first call goes on.
void GridManager::UpdatePlayerPosition(GridPosition oldPosition, GridPosition newPosition) {
  if (Cell* old = CellAt(oldPosition)) old->RemoveProperty(CellProperty::Player);
  Cell* cell = CellAt(newPosition);
  cell->AddProperty(CellProperty::Player);
  cell->Reveal();
  playerPosition = newPosition;
  HighlightAvailableMoves();

  if (cell->HasProperty(CellProperty::Anomaly) && cell->anomaly) {
    if (cell->anomaly->type == AnomalyType::Magnetic) {
      // The throw's own move counts its step; with this move's it makes one in all.
      --currentSteps;
      // With currentSteps at 4, the line above makes it 3, the landing's own call raises it to 4
      // and the end of this call to 5. Afterwards cell still means the magnetic cell, while
      // playerPosition is already where the throw ended.
      ThrowToRandomCell();
    } else if (!LoseLife()) {
      // LoseLife has by now revealed the field and refreshed the detectors, so the move ends here
      // without collecting anything or counting its step.
      return;
    }
  }
  if (cell->HasProperty(CellProperty::Bolt)) {
    ++playerBolts;
    ShowBoltPopup();
    cell->RemoveProperty(CellProperty::Bolt);
  }
  if (cell->HasProperty(CellProperty::Artifact)) {
    // Removed before the check, which would otherwise find this very artifact and report that some
    // remain.
    cell->RemoveProperty(CellProperty::Artifact);
    CheckIfArtifactsRemain();
    GiveArtifact();
  }
  ++currentSteps;
  // A pressed step begins only below maxSteps and adds one in all, so the count meets the limit
  // exactly and the tired message appears once.
  if (currentSteps == maxSteps) {
    GameNotifier::ShowMessage(LocalText::Of("_action_tired_artifact"));
    ExitMessage("_action_tired_exit");
  }
  HighlightAvailableMoves();
  UpdateDetectors();
}

void GridManager::ThrowToRandomCell() {
  // Draws among all cells but the player's own without retrying: one number fewer is drawn, and
  // results from the own index upwards move up by one. On a 5 by 5 field with the player at (2,
  // 3), own is 13; a draw of 12 stays (2, 2), while 13 becomes 14, which is (2, 4).
  const int cells = gridSizeX * gridSizeY;
  const int own = playerPosition.x * gridSizeY + playerPosition.y;
  int index = Random::Range(0, cells - 1);
  if (index >= own) ++index;
  const GridPosition from = playerPosition;
  const GridPosition to{index / gridSizeY, index % gridSizeY};
  // The animation is only a picture: the move below is finished at once, while the marker is still
  // flying. If the landing throws the player again, the newer flight replaces this one.
  StartThrowAnimation(from, to);
  UpdatePlayerPosition(from, to);
}

// Takes one life and tells the caller whether the move goes on. That is so while lives remain, and
// also after the last one if the extra life can be offered; false means the search is over for
// good.
bool GridManager::LoseLife() {
  --playerHealth;
  if (playerHealth > 0) return true;
  GameNotifier::ShowMessage(LocalText::Of("_action_anomaly_fail"));
  ExitMessage("_action_anomaly_exit");
  // With no way to earn another life nothing is left to keep secret, so the whole field is shown.
  // When the ad can be offered the cells stay hidden, because the search may continue after the
  // reward.
  if (!HasNetwork() || !ArtifactRecoveryAd::Source().IsReady()) {
    SetShown(NewLifebtn, false);
    RevealAll();
    return false;
  }
  SetShown(NewLifebtn, true);
  return true;
}

void GridManager::RevealAll() {
  for (const auto& column : grid) {
    for (Cell* cell : column) {
      if (cell) cell->Reveal();
    }
  }
  HighlightAvailableMoves();
  UpdateDetectors();
}

void GridManager::GiveArtifact() {
  if (!ItemDatabase::GetRandomItemByLevelAndType(currenlocationlvl, ItemType::Artifact)) return;
  std::unique_ptr<ItemInstance> item = LootGenerator::GenerateArtifact(currenlocationlvl, gridSizeX);
  if (!item) return;
  // TryAddItem may take the item out of the pointer, so the popup below reads it through this
  // reference.
  const ItemInstance& given = *item;
  // A key, not its text: the notice is shown again in a language the player switches to.
  const LocalText name = item->baseData ? LocalText::Of(item->baseData->itemName) : LocalText::Plain("");
  const bool added = playerInventory && playerInventory->TryAddItem(item);
  if (!added) {
    // Found is found: without a backpack to take it, the artifact waits here.
    Log::Warning("[GridManager] Артефакт не додано до рюкзака: його збережено.");
    // Only a refused item, or one with no inventory to go to, reaches this line, and ownership
    // then passes to the list.
    undeliveredArtifacts.push_back(std::move(item));
  }
  GameNotifier::ShowMessage(LocalText::Of("_action_artifact_found", {name}));
  if (!artifactPopupTemplate) {
    Log::Warning("[GridManager] Не задано шаблон спливаючого артефакту.");
  } else if (added) {
    LaunchArtifactPopup(given);
  }
}

void GridManager::DebugGiveArtifact() {
  // GiveArtifact makes the same check but returns silently; here the empty result is logged.
  if (!ItemDatabase::GetRandomItemByLevelAndType(currenlocationlvl, ItemType::Artifact)) {
    Log::Warning("База артефактів порожня для цього рівня.");
    return;
  }
  GiveArtifact();
}

// --- exit and revive ----------------------------------------------------------------------------

void GridManager::ExitMessage(std::string_view key) {
  ShowExit(key);
  // Callers arrive here when steps or lives have just run out, so CanMove is false and this clears
  // the step marks.
  HighlightAvailableMoves();
}

void GridManager::ShowExit(std::string_view key) {
  // The key is kept next to the shown text so that RefreshTexts can look it up again after a
  // change of language. HideExit clears it, which also tells RefreshTexts that there is no exit
  // text to renew.
  exitKey = std::string(key);
  if (noArtifactsText) {
    noArtifactsText->gameObject->SetActive(true);
    noArtifactsText->text = Localization::GetLocalisedValue(key);
  }
  SetShown(exitSpace, true);
}

void GridManager::RefreshTexts() {
  UpdateDetectors();
  if (noArtifactsText && !exitKey.empty()) noArtifactsText->text = Localization::GetLocalisedValue(exitKey);
}

void GridManager::HideExit() {
  exitKey.clear();
  SetShown(noArtifactsText, false);
  SetShown(exitSpace, false);
}

// Hiding the area is all that is needed here: AnomalyEvent::Update notices it, hides the whole
// screen and releases the pause.
void GridManager::LeaveField() { SetShown(anomalyPlace, false); }

void GridManager::CheckIfArtifactsRemain() {
  if (AnyCellHas(CellProperty::Artifact)) {
    HideExit();
  } else {
    ShowExit("_ui_no_artifacts_left");
  }
}

void GridManager::RevivePlayerFromAnomaly() {
  // Capped at the maximum, so a reward that arrives while lives are full adds nothing. After the
  // last life was lost it brings the count from 0 to 1, and CanMove depends on steps alone again.
  playerHealth = std::min(playerHealth + 1, settings.maxplayerHealth);
  HideExit();
  SetShown(NewLifebtn, false);
  GameNotifier::ShowMessage(LocalText::Of("_action_revived_by_ad"));
  // The search goes on from the same cell; a field that had nothing left to give keeps its way
  // out in view.
  if (currentSteps >= maxSteps) {
    ShowExit("_action_tired_exit");
  } else if (!AnyCellHas(CellProperty::Artifact)) {
    CheckIfArtifactsRemain();
  }
  HighlightAvailableMoves();
}

// --- bolts --------------------------------------------------------------------------------------

void GridManager::ToggleBoltMode() {
  boltModeActive = !boltModeActive;
  if (UIManager::Instance) UIManager::Instance->StyleBoltButton(boltModeActive);
}

void GridManager::ThrowBolt(GridPosition target) {
  Cell* cell = CellAt(target);
  // A refused throw costs no bolt and leaves bolt mode on, so the player can choose another cell.
  // Neither the distance to the target nor the steps used are tested: any hidden cell can be aimed
  // at while a life remains.
  if (playerBolts <= 0 || !cell || cell->IsRevealed || playerHealth <= 0) return;
  --playerBolts;
  // The bolt only uncovers the cell. The player stays put, no step is counted and an anomaly found
  // this way takes no life.
  cell->Reveal();
  HighlightAvailableMoves();
  boltModeActive = false;
  if (UIManager::Instance) UIManager::Instance->StyleBoltButton(false);
}

// --- detectors ----------------------------------------------------------------------------------

int GridManager::LitCount(int distance, int range) {
  // With a range of 3, distances 0 and 1 light three lamps, 2 and 3 light two, and 4 or more light
  // one. A range below 2 leaves no middle band.
  if (distance <= 1) return 3;
  if (distance <= range) return 2;
  return 1;
}

void GridManager::UpdateDetectors() {
  UpdateDetector(CellProperty::Artifact, artifactIndicators, settings.artifactDetectionRange, indecatorTextArtifact);
  UpdateDetector(CellProperty::Anomaly, anomalyIndicators, settings.anomalyDetectionRange, indecatorTextAnomaly);
}

void GridManager::UpdateDetector(CellProperty property, const std::vector<Image*>& lights, int range, Label* text) {
  // The largest int stands for "nothing found". Hidden and revealed cells are measured alike, so
  // an anomaly that is already uncovered still counts as the nearest.
  int nearest = std::numeric_limits<int>::max();
  for (const auto& column : grid) {
    for (const Cell* cell : column) {
      if (cell && cell->HasProperty(property))
        nearest = std::min(nearest, GetChebyshevDistance(cell->position, playerPosition));
    }
  }
  if (nearest == std::numeric_limits<int>::max()) {
    for (Image* light : lights) light->color = kLightOff;
    return;
  }
  UpdateIndicators(lights, nearest, range, text);
}

void GridManager::UpdateIndicators(const std::vector<Image*>& lights, int distance, int range, Label* text) {
  // The number of lit lamps also picks the colour and the word, so the three cannot disagree about
  // the band.
  const int lit = LitCount(distance, range);
  const Color colour = lit == 3 ? kNearColour : lit == 2 ? kMediumColour : kFarColour;
  const char* key = lit == 3 ? "_distance_near" : lit == 2 ? "_distance_medium" : "_distance_far";
  if (text) {
    text->text = Localization::GetLocalisedValue(key);
    text->color = colour;
  }
  for (int i = 0; i < static_cast<int>(lights.size()); ++i) lights[i]->color = i < lit ? colour : kLightOff;
}

// --- pictures in motion -------------------------------------------------------------------------

void GridManager::ShowBoltPopup() {
  if (!popupTextTemplate || !parentpPopup) return;
  GameObject* copy = Layout::Instantiate(*popupTextTemplate, *parentpPopup);
  copy->SetActive(true);
}

void GridManager::LaunchArtifactPopup(const ItemInstance& item) {
  if (!artifactPopupTemplate || !artifactPopupParent) return;
  GameObject* copy = Layout::Instantiate(*artifactPopupTemplate, *artifactPopupParent);
  copy->SetActive(true);
  auto* effect = copy->GetComponent<ArtifactPopupEffect>();
  if (!effect) return;
  // Flights that have ended are dropped before the new one is added, which keeps the list from
  // growing over a long search.
  std::erase_if(activeArtifactPopups, [this](ArtifactPopupEffect* p) { return !GetScene()->IsAlive(p); });
  effect->Launch(item.baseData ? item.baseData->icon : std::string());
  activeArtifactPopups.push_back(effect);
}

Vec2 GridManager::CellCentreIn(GridPosition p, const GameObject& space) const {
  const Cell* cell = CellAt(p);
  if (!cell) return {};
  const Rect r = cell->gameObject->WorldRect();
  const Rect s = space.WorldRect();
  // Subtracting the corner of the given space turns screen coordinates into places inside it, as
  // the marker's rect needs. A cell at (300, 200) of size 100 in a space at (50, 40) has its
  // centre at (300, 210).
  return {r.x + r.w * 0.5f - s.x, r.y + r.h * 0.5f - s.y};
}

void GridManager::StartThrowAnimation(GridPosition from, GridPosition to) {
  // A duration of zero or less switches the picture off, and the move itself is unaffected.
  if (!throwMarker || !throwMarker->gameObject->Parent() || settings.throwDuration <= 0.0f) return;
  // Cells are placed by the layout group at the end of a frame; a field made this frame has
  // its cells where the group will put them.
  if (gridParent) {
    if (auto* group = gridParent->GetComponent<GridLayoutGroup>()) group->ArrangeChildren();
  }
  const GameObject& space = *throwMarker->gameObject->Parent();
  // There is one marker, and two routines running at once would both move it.
  StopRoutine(throwRoutine);
  throwRoutine = StartRoutine(ThrowAnimation(CellCentreIn(from, space), CellCentreIn(to, space)));
}

Routine GridManager::ThrowAnimation(Vec2 from, Vec2 to) {
  GameObject* marker = throwMarker->gameObject;
  const Vec2 size = marker->rect.FixedSize();
  marker->SetActive(true);
  float elapsed = 0.0f;
  while (elapsed < settings.throwDuration) {
    // Time is added after the frame's wait, so the first picture is at t = 0, on the starting
    // cell. The lift is 90 at t = 0.25, 120 at the middle and 0 at both ends, and it is subtracted
    // because y grows downwards.
    const float t = std::clamp(elapsed / settings.throwDuration, 0.0f, 1.0f);
    // An arc over the field, so the throw reads as a throw and not as a slide.
    const float lift = 4.0f * t * (1.0f - t) * 120.0f;
    const Vec2 at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t - lift};
    // SetFixed takes the corner, so half the marker's size is taken off to put its centre on the
    // path.
    marker->rect.SetFixed(at.x - size.x * 0.5f, at.y - size.y * 0.5f, size.x, size.y);
    co_await NextFrame();
    elapsed += GetScene()->GetClock().deltaTime;
  }
  marker->SetActive(false);
}

bool GridManager::IsThrowAnimating() const { return IsRoutineRunning(throwRoutine); }

}  // namespace ash
