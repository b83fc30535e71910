#pragma once

#include <string>
#include <vector>

#include "labx/LabXManager.h"
#include "platform/Signal.h"
#include "platform/scene/Routine.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

namespace ash {

class LabShopItemUI;
class TrackEntryUI;
struct MutantDefinition;

// The Lab X screens: the entry panel (runs started, the fee beside the player's money, the best
// depth, the start button and its refusal, the depth track), the run status over the fights
// (depth, documents, health), the depth intro before each fight and the results with their shop.
// All rules live in LabXManager; this shows them and forwards presses.
//
// It lives on an always-active object and finds its widgets by name anywhere in the scene:
// EntryPanel, AttemptsText, CostText, MaxDepthText, StartButton, StartButtonHint, RunHudPanel,
// DepthText, HudDocsText, HudHealthText, ResultsPanel, ResultTitleText, TotalDocsText,
// ShopListParent, ShopItemTemplate, ClaimButton, DoubleByAdButton, DepthIntroPanel,
// DepthIntroTitle, DepthIntroEnemyIcon, DepthIntroEnemyLvl, TrackParent, TrackEntryTemplate,
// TrackScroll.
class LabXUIController : public Component {
  ASH_COMPONENT(LabXUIController)
 public:
  static constexpr float kIntroFadeIn = 0.3f;
  static constexpr float kIntroFadeOut = 0.7f;

  GameObject* entryPanel = nullptr;
  Label* attemptsText = nullptr;
  Label* costText = nullptr;
  Label* maxDepthText = nullptr;
  Button* startButton = nullptr;
  Label* startButtonHint = nullptr;
  GameObject* runHudPanel = nullptr;
  Label* depthText = nullptr;
  Label* hudDocsText = nullptr;
  Label* hudHealthText = nullptr;
  GameObject* resultsPanel = nullptr;
  Label* resultTitleText = nullptr;
  Label* totalDocsText = nullptr;
  GameObject* shopListParent = nullptr;
  GameObject* shopItemTemplate = nullptr;
  Button* claimButton = nullptr;
  Button* doubleByAdButton = nullptr;
  GameObject* depthIntroPanel = nullptr;
  Label* depthIntroTitle = nullptr;
  Image* depthIntroEnemyIcon = nullptr;
  Label* depthIntroEnemyLvl = nullptr;
  GameObject* trackParent = nullptr;
  GameObject* trackEntryTemplate = nullptr;
  ScrollView* trackScroll = nullptr;
  LabXManager* _m = nullptr;

  LabXUIController() = default;
  NoSettings settings;  // no authored settings: a copy starts fresh and binds itself

  void Awake() override;
  void Update() override;

  void Bind(LabXManager& m);
  void ShowEntry(LabXManager& m);
  void RefreshEntry(LabXManager& m);
  void OnStartPressed();
  // The fee's save is on its way: the entry says so and takes no taps or keys until the run
  // begins (ShowRunHud) or is called off (ShowStartCalledOff, with the reason under the button).
  void ShowStarting(LabXManager& m);
  void ShowStartCalledOff(LabXManager& m, const std::string& reason);
  void ShowRunHud(LabXManager& m);
  void UpdateRunHud(LabXManager& m);
  void ShowDoubling(LabXManager& m);
  // The intro as a routine the caller may wait for.
  Routine ShowDepthIntro(int depth, const MutantDefinition* definition, int enemyLevel, float autoStartDelay);
  // Starts the intro on this controller, ending one still running.
  void PlayDepthIntro(int depth, const MutantDefinition* definition, int enemyLevel, float autoStartDelay);
  [[nodiscard]] bool IntroRunning() const { return introRunning; }
  void ShowResults(LabXManager& m, const LabXReward& reward, int depth);
  void BuildShopList(LabXManager& m);
  void RefreshShopUI(LabXManager& m);
  void BuildTrack(LabXManager& m);
  void ShowPanel(bool entry, bool run, bool results);
  void ClearRewards();

  [[nodiscard]] const std::vector<LabShopItemUI*>& ShopRows() const { return shopRows; }
  [[nodiscard]] const std::vector<TrackEntryUI*>& TrackRows() const { return trackRows; }

 private:
  void FindWidgets();
  void Rebind(Button* button, Connection& connection, std::function<void()> action);
  void ClearRows(GameObject* parent);
  void HoldEntry(bool held);
  // Draws the entry or the results again after a language switch (texts, grouped figures).
  void ShowInLanguage();
  bool widgetsFound = false;
  int resultDepth = 0;  // the depth the results screen names
  Connection startClick, claimClick, doubleClick, languageChanged, closeRefused;
  Button* closeButton = nullptr;  // the Lab X screen's own, held while a start waits
  Modal* keyHold = nullptr;       // holds the keys (Escape would close the screen) meanwhile
  std::vector<LabShopItemUI*> shopRows;
  std::vector<TrackEntryUI*> trackRows;
  RoutineId introRoutine;
  bool introRunning = false;
};

}  // namespace ash
