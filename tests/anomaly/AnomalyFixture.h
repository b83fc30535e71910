#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anomaly/AnomalyEvent.h"
#include "anomaly/ArtifactRecoveryAd.h"
#include "anomaly/Cell.h"
#include "anomaly/GridManager.h"
#include "audio/AudioBackend.h"
#include "core/GameNotifier.h"
#include "core/Localization.h"
#include "items/Inventory.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"

namespace ash::test {

// The artifact-recovery ad as a test wants it: online or not, ready or not, and a reward that
// the test hands out by hand.
class FakeRecoveryAd final : public ArtifactRecoveryAd {
 public:
  bool online = true;
  bool ready = true;
  int shown = 0;
  [[nodiscard]] bool IsOnline() const override { return online; }
  [[nodiscard]] bool IsReady() const override { return ready; }
  void Show() override { ++shown; }
  [[nodiscard]] Connection Connect(std::function<void()> onEarned) override {
    return listeners.Connect(std::move(onEarned));
  }
  void Earn() { listeners.Raise(); }

 private:
  Signal<> listeners;
};

// Empties a field and lays it out by hand: the player at `p`, nothing else anywhere.
inline void ClearField(GridManager& grid, GridPosition p) {
  for (auto& column : grid.grid) {
    for (Cell* cell : column) {
      cell->properties.clear();
      cell->anomaly.reset();
      cell->IsRevealed = false;
      cell->UpdateVisual();
    }
  }
  grid.playerPosition = p;
  grid.CellAt(p)->AddProperty(CellProperty::Player);
  grid.CellAt(p)->Reveal();
  grid.HighlightAvailableMoves();
}

// The real field screen and its system over a small world: the banner, a player with a
// three-slot backpack, the real item definitions (artifacts from level 1), a route of three
// places with the player in the third, and the exploration manager, handed out by the hub.
// English texts.
class AnomalyTest : public EngineFixture {
 protected:
  void SetUp() override {
    AudioBackend::UseSilent();
    previousAd = ArtifactRecoveryAd::SetSource(ad);
    EngineFixture::SetUp();
    Localization::SetLanguage(Localization::Language::English);
    BuildLayout(GetScene(), R"({"name":"World","children":[
      {"name":"Hub","GameManager":{}},
      {"name":"Audio","AudioManager":{"soundBG":false}},
      {"name":"Banner","GameNotifier":{},"children":[{"name":"MessageText","Label":{}}]},
      {"name":"Items","ItemRegistry":{}},
      {"name":"Player","PlayerCharacter":{"currentHealth":100,"currentStamina":10,
        "baseStats":{"maxHealth":100,"maxStamina":10,"damage":4}},"children":[
        {"name":"Inventory","Inventory":{"baseSlotCount":3}},{"name":"Equipment","EquipmentContainer":{}}]},
      {"name":"Map","MapManager":{"locations":[
        {"id":1,"subLocationName":"_ui_hub_map"},{"id":2,"subLocationName":"_ui_hub_labx"},
        {"id":3,"subLocationName":"_ui_hub_traders"}]}},
      {"name":"Systems","ExplorationManager":{"widgets":"ExplorationPanel"}},
      {"name":"ExplorationPanel","include":"panels/ExplorationPanel"},
      {"name":"AnomalySystem","include":"systems/Anomaly"},
      {"name":"AnomalyPanel","include":"panels/AnomalyPanel","active":false}]})");
    Scene& scene = GetScene();
    grid = scene.FindObjectOfType<GridManager>(true);
    event = scene.FindObjectOfType<AnomalyEvent>(true);
    player = scene.FindObjectOfType<PlayerCharacter>(true);
    exploration = scene.FindObjectOfType<ExplorationManager>(true);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(event, nullptr);
    ASSERT_NE(player, nullptr);
    Frames(2);
    log->Clear();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    ArtifactRecoveryAd::SetSource(previousAd);
    AudioBackend::UseSilent();
  }

  // Opens a field as the start button would.
  void Open(int size, int level = 3) {
    event->StartAnomalyEvent(size, level);
    Frames(1);
  }

  Cell* At(int x, int y) { return grid->CellAt({x, y}); }

  void Clear(GridPosition p) { ClearField(*grid, p); }
  void PutAnomaly(int x, int y, AnomalyType type) {
    At(x, y)->anomaly = Anomaly{type};
    At(x, y)->AddProperty(CellProperty::Anomaly);
  }
  void Put(int x, int y, CellProperty property) { At(x, y)->AddProperty(property); }

  // A press on the cell's own button, as a finger would give it.
  void Press(int x, int y) { Script("click **/Cell_" + std::to_string(x) + "_" + std::to_string(y)); }

  std::string Text(const std::string& name) {
    GameObject* o = GetScene().Root().FindDescendant(name);
    auto* label = o ? o->GetComponent<Label>() : nullptr;
    if (!label && o) label = o->GetComponentInChildren<Label>(true);
    return label ? label->text : "<none>";
  }
  bool Shown(const std::string& name) {
    GameObject* o = GetScene().Root().FindDescendant(name);
    return o && o->ActiveInHierarchy();
  }
  std::string Banner() { return Text("MessageText"); }
  static std::string L(const char* key) { return Localization::GetLocalisedValue(key); }

  int BackpackCount(ItemType type) {
    int n = 0;
    for (const auto& item : player->inventory->items) {
      if (item && item->baseData && item->baseData->itemType == type) ++n;
    }
    return n;
  }

  std::shared_ptr<FakeRecoveryAd> ad = std::make_shared<FakeRecoveryAd>();
  GridManager* grid = nullptr;
  AnomalyEvent* event = nullptr;
  PlayerCharacter* player = nullptr;
  ExplorationManager* exploration = nullptr;

 private:
  std::shared_ptr<ArtifactRecoveryAd> previousAd;
};

}  // namespace ash::test
