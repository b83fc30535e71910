/*
 * Drives the depth challenge's screens: the entry with its depth track, the strip shown during a
 * run, the results with their shop, and the fading depth intro. Widgets are looked up once by
 * name, and Bind then ties the buttons to a LabXManager. That manager owns the run's state and
 * calls the Show methods, which switch the panels and fill them from its values, while taps travel
 * back to it. Update keeps the strip and the doubling button current, and a language change
 * rewrites the entry or the results if visible. The click connections are shared state, since the
 * claim button changes its action once results are shown.
 */
#include "labx/LabXUIController.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "combat/MutantDefinition.h"
#include "core/Localization.h"
#include "core/NumberText.h"
#include "items/ItemUtils.h"
#include "labx/LabShopItemUI.h"
#include "labx/TrackEntryUI.h"
#include "platform/Invariant.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Scene.h"
#include "platform/services/Reachability.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Layout.h"
#include "player/PlayerCharacter.h"
#include "rewards/AdsController.h"

namespace ash {

namespace {

// A missing label is skipped, so a layout without one of the texts still runs the rest of a
// refresh.
void SetText(Label* label, std::string text) {
  if (label) label->text = std::move(text);
}

// Acts only on a change of state, which lets ShowDoubling call it every frame without switching
// the object on again and again.
void SetActive(GameObject* object, bool active) {
  if (object && object->ActiveSelf() != active) object->SetActive(active);
}

FadeGroup* FadeOf(GameObject* object) { return object ? object->GetComponent<FadeGroup>() : nullptr; }

// The intro's fade moves in steps of a 60th of a second: it covers the whole window, and at 120
// fps every other frame then shows the same picture and sends nothing to the screen (a phone's
// 60 Hz screen shows every step as before). Rounded up, so that its first frame shows it.
float FadeStep(float elapsed) {
  constexpr float kStepsPerSecond = 60.0f;
  // At 0.025 s elapsed this is 1.5 steps, rounded up to 2, so the result is 2/60 or about 0.033 s.
  // The result can therefore run past the fade's length, and the callers clamp the alpha they
  // derive from it.
  return std::ceil(elapsed * kStepsPerSecond) / kStepsPerSecond;
}

}  // namespace

void LabXUIController::Awake() {
  FindWidgets();
  languageChanged = Localization::OnLanguageChanged.Connect([this] { ShowInLanguage(); });
}

// Rewrites the texts that are set once when a panel opens. The track is rebuilt whole because its
// row texts are written only while the rows are built. The run strip needs nothing here, as Update
// writes it anew each frame while it is up.
void LabXUIController::ShowInLanguage() {
  if (!_m) return;
  if (entryPanel && entryPanel->IsVisible()) {
    RefreshEntry(*_m);
    BuildTrack(*_m);
  }
  if (resultsPanel && resultsPanel->IsVisible()) {
    SetText(resultTitleText,
            FormatLocalised(Localization::GetLocalisedValue("_ui_labx_expedition_finished"), {resultDepth}));
    RefreshShopUI(*_m);
  }
}

void LabXUIController::FindWidgets() {
  // Without a scene the flag stays unset and a later call tries again, which is why the methods
  // that need widgets call this first. Once a scene is there the search runs a single time, so a
  // widget missing then stays null for good.
  if (widgetsFound || !GetScene()) return;
  widgetsFound = true;
  // Widgets are looked for under their own panel: row templates reuse names such as DepthText.
  // (Component::Bind: this class's own Bind is the manager's binding.)
  const GameObject& root = GetScene()->Root();
  entryPanel = root.FindDescendant("EntryPanel");
  runHudPanel = root.FindDescendant("RunHudPanel");
  resultsPanel = root.FindDescendant("ResultsPanel");
  depthIntroPanel = root.FindDescendant("DepthIntroPanel");
  const GameObject* entry = entryPanel;
  const GameObject* hud = runHudPanel;
  const GameObject* results = resultsPanel;
  const GameObject* intro = depthIntroPanel;
  Component::Bind(attemptsText, entry, "AttemptsText");
  Component::Bind(costText, entry, "CostText");
  Component::Bind(maxDepthText, entry, "MaxDepthText");
  Component::Bind(startButton, entry, "StartButton");
  Component::Bind(startButtonHint, entry, "StartButtonHint");
  // ClearRows destroys every child of the row parents, so a row template must not lie under its
  // own parent in the layout, or the first rebuild would take it along.
  trackParent = entry ? entry->FindDescendant("TrackParent") : nullptr;
  trackEntryTemplate = entry ? entry->FindDescendant("TrackEntryTemplate") : nullptr;
  Component::Bind(trackScroll, entry, "TrackScroll");
  Component::Bind(depthText, hud, "DepthText");
  Component::Bind(hudDocsText, hud, "HudDocsText");
  Component::Bind(hudHealthText, hud, "HudHealthText");
  Component::Bind(resultTitleText, results, "ResultTitleText");
  Component::Bind(totalDocsText, results, "TotalDocsText");
  shopListParent = results ? results->FindDescendant("ShopListParent") : nullptr;
  shopItemTemplate = results ? results->FindDescendant("ShopItemTemplate") : nullptr;
  Component::Bind(claimButton, results, "ClaimButton");
  Component::Bind(doubleByAdButton, results, "DoubleByAdButton");
  Component::Bind(depthIntroTitle, intro, "DepthIntroTitle");
  Component::Bind(depthIntroEnemyIcon, intro, "DepthIntroEnemyIcon");
  Component::Bind(depthIntroEnemyLvl, intro, "DepthIntroEnemyLvl");
  // The close button belongs to the screen around the panels, so it is searched from the entry
  // panel's parent. It is optional, and HoldEntry checks for it before use.
  if (GameObject* screen = entryPanel ? entryPanel->Parent() : nullptr) {
    Component::Bind(closeButton, screen, "CloseButton", Need::Optional);
  }
  // The intro and the ad button start hidden whatever the layout says.
  SetActive(depthIntroPanel, false);
  if (doubleByAdButton) SetActive(doubleByAdButton->gameObject, false);
}

void LabXUIController::Rebind(Button* button, Connection& connection, std::function<void()> action) {
  // The button's one click action: a new connection ends the one before.
  connection = button ? button->onClick.Connect(std::move(action)) : Connection();
}

// Binding the same manager again changes nothing, so it does not undo the claim action that
// ShowResults has connected. The Show methods call this only while no manager is set; changing to
// another manager takes a direct call.
void LabXUIController::Bind(LabXManager& m) {
  FindWidgets();
  if (_m == &m) return;
  _m = &m;
  Rebind(startButton, startClick, [this] { OnStartPressed(); });
  // The action until the first results screen, which puts its own in the same connection.
  Rebind(claimButton, claimClick, [this] {
    if (AudioManager::Instance) AudioManager::Instance->Play("Click");
    if (_m) _m->Claim(false);
  });
  Rebind(doubleByAdButton, doubleClick, [] {
    if (AudioManager::Instance) AudioManager::Instance->Play("Click");
    if (AdsController::Instance) AdsController::Instance->ShowRewardedAd_X2Reward();
  });
}

// The callers here pass exactly one true, so one panel replaces another. The depth intro is not
// part of the switch and can stay up over the run strip.
void LabXUIController::ShowPanel(bool entry, bool run, bool results) {
  FindWidgets();
  SetActive(entryPanel, entry);
  SetActive(runHudPanel, run);
  SetActive(resultsPanel, results);
}

// --- entry --------------------------------------------------------------------------------------

void LabXUIController::ShowEntry(LabXManager& m) {
  // Binding comes before the refresh, so the start button has its action by the time RefreshEntry
  // may enable it.
  if (!_m) Bind(m);
  ShowPanel(true, false, false);
  RefreshEntry(m);
  BuildTrack(m);
}

void LabXUIController::RefreshEntry(LabXManager& m) {
  const PlayerCharacter* player = m.FindPlayer();
  const float money = player ? player->currentMoney : 0.0f;
  SetText(attemptsText, WholeNumber(m.attemptsLeft));
  // The money is cut to whole units, not rounded: 122.9 shows as 122, so a player just short of a
  // fee of 123 does not appear to have enough.
  SetText(costText, FormatLocalised(Localization::GetLocalisedValue("_ui_labx_entry_cost"),
                                    {static_cast<long long>(std::trunc(money)), m.GetEntryCost()}));
  SetText(maxDepthText, WholeNumber(m.bestDepth));
  // Cleared first, so that an earlier refusal does not linger once the start is allowed.
  SetText(startButtonHint, {});
  std::string reason;
  m.CanStart(reason);
  // The reason text decides, not the return value of CanStart: an empty reason enables the button,
  // and any other text disables it and becomes the hint.
  if (startButton) startButton->interactable = reason.empty();
  if (!reason.empty()) SetText(startButtonHint, reason);
}

void LabXUIController::OnStartPressed() {
  if (!ASH_INVARIANT(_m, "the start button is connected only by Bind, which names the manager")) return;
  std::string reason;
  // Asked again at the tap, because money or worn gear may have changed since the entry was last
  // refreshed.
  if (_m->CanStart(reason)) {
    // Emptied before StartRun, so that a message put there during the start, such as the one from
    // ShowStarting, is not wiped afterwards.
    SetText(startButtonHint, {});
    _m->StartRun();
  } else {
    SetText(startButtonHint, reason);
  }
}

// Shown while the fee's save is being written. The start button is disabled against a second
// start, and HoldEntry blocks leaving; ShowRunHud or ShowStartCalledOff ends the hold.
void LabXUIController::ShowStarting(LabXManager& m) {
  if (!_m) Bind(m);
  if (startButton) startButton->interactable = false;
  SetText(startButtonHint, Localization::GetLocalisedValue("_ui_labx_starting"));
  HoldEntry(true);
}

void LabXUIController::ShowStartCalledOff(LabXManager& m, const std::string& reason) {
  HoldEntry(false);
  ShowEntry(m);
  // Must come last: ShowEntry refreshes the hint from CanStart and would overwrite the reason
  // given here. That refresh also decides whether the start button is enabled again.
  SetText(startButtonHint, reason);
}

void LabXUIController::HoldEntry(bool held) {
  if (closeButton) {
    closeButton->interactable = !held;
    // A tap on it meanwhile is told why it waits.
    closeRefused = held ? closeButton->onRefused.Connect([this] {
      SetText(startButtonHint, Localization::GetLocalisedValue("_ui_labx_starting"));
    })
                        : Connection();
  }
  GameObject* screen = entryPanel ? entryPanel->Parent() : nullptr;
  // The Modal is added at the first hold and then kept, switched on and off with each hold, so
  // repeated starts do not pile up components on the screen.
  if (!keyHold && held && screen) keyHold = screen->AddComponent<Modal>();
  if (keyHold) keyHold->SetEnabled(held);
}

// --- run status ---------------------------------------------------------------------------------

void LabXUIController::ShowRunHud(LabXManager& m) {
  if (!_m) Bind(m);
  // Ends the hold set by ShowStarting, since a begun run has no more wait to guard. Without a hold
  // it merely leaves the close button enabled.
  HoldEntry(false);
  ShowPanel(false, true, false);
  UpdateRunHud(m);
}

void LabXUIController::UpdateRunHud(LabXManager& m) {
  SetText(depthText, FormatLocalised("{0}: {1}", {Localization::GetLocalisedValue("_ui_labx_depth"), m.currentDepth}));
  SetText(hudDocsText, FormatLocalised(Localization::GetLocalisedValue("_ui_labx_hud_docs"), {m.reward.labDocs}));
  // Without a player the health text keeps its last value, while depth and documents are still
  // updated.
  if (const PlayerCharacter* player = m.FindPlayer()) {
    SetText(hudHealthText,
            FormatIndexed(Localization::GetLocalisedValue("_ui_labx_hud_health"),
                          {ItemUtils::HealthText(player->currentHealth, player->TotalStats().maxHealth)}));
  }
}

void LabXUIController::Update() {
  // Health changes blow by blow; the strip follows it while a run is on.
  if (_m && runHudPanel && runHudPanel->ActiveSelf()) UpdateRunHud(*_m);
  // The network may go while the results are open.
  if (_m && resultsPanel && resultsPanel->ActiveSelf()) ShowDoubling(*_m);
}

// --- depth intro --------------------------------------------------------------------------------

void LabXUIController::PlayDepthIntro(int depth, const MutantDefinition* definition, int enemyLevel,
                                      float autoStartDelay) {
  // A running intro is stopped first; two routines at once would both write the panel's alpha, and
  // the older one would hide the panel under the newer.
  if (introRoutine.Valid()) StopRoutine(introRoutine);
  introRoutine = StartRoutine(ShowDepthIntro(depth, definition, enemyLevel, autoStartDelay));
}

Routine LabXUIController::ShowDepthIntro(int depth, const MutantDefinition* definition, int enemyLevel,
                                         float autoStartDelay) {
  FindWidgets();
  // Without the panel the routine ends before introRunning is set, so the flag cannot stay on.
  if (!depthIntroPanel) co_return;
  introRunning = true;
  SetText(depthIntroTitle, FormatLocalised(Localization::GetLocalisedValue("_ui_labx_depth_title"), {depth}));
  SetText(depthIntroEnemyLvl, FormatLocalised(Localization::GetLocalisedValue("_ui_labx_enemy_level"), {enemyLevel}));
  // The definition is read here, before the first wait, and not in later frames. Without one the
  // icon keeps its earlier picture.
  if (depthIntroEnemyIcon && definition) depthIntroEnemyIcon->sprite = definition->mutantSprite;
  FadeGroup* fade = FadeOf(depthIntroPanel);
  // Made transparent before the panel is switched on, so it does not flash at full strength. With
  // no fade group the panel simply appears, and the timing stays the same.
  if (fade) fade->alpha = 0.0f;
  SetActive(depthIntroPanel, true);

  float elapsed = 0.0f;
  while (elapsed < kIntroFadeIn) {
    elapsed += Time::DeltaTime();
    // Time is added after the loop's test, so the last pass reaches or passes the fade's length;
    // the clamp then holds the alpha at 1.
    if (fade) fade->alpha = std::clamp(FadeStep(elapsed) / kIntroFadeIn, 0.0f, 1.0f);
    co_await NextFrame();
  }
  // The delay counts from the end of the fade-in, so the panel is up for the fade-in, this delay
  // and the fade-out together.
  co_await WaitSeconds(autoStartDelay);
  elapsed = 0.0f;
  while (elapsed < kIntroFadeOut) {
    elapsed += Time::DeltaTime();
    if (fade) fade->alpha = std::clamp(1.0f - FadeStep(elapsed) / kIntroFadeOut, 0.0f, 1.0f);
    co_await NextFrame();
  }
  SetActive(depthIntroPanel, false);
  introRunning = false;
}

// --- results ------------------------------------------------------------------------------------

void LabXUIController::ShowResults(LabXManager& m, const LabXReward&, int depth) {
  if (!_m) Bind(m);
  // A fight lost during the intro ends the run with the intro still up.
  if (introRoutine.Valid()) StopRoutine(introRoutine);
  // A stopped routine does not reach its own last lines, so the flag and the panel are reset here.
  introRunning = false;
  SetActive(depthIntroPanel, false);

  ShowPanel(false, false, true);
  // Kept for ShowInLanguage, which has to write the title again without being given the depth.
  resultDepth = depth;
  SetText(resultTitleText, FormatLocalised(Localization::GetLocalisedValue("_ui_labx_expedition_finished"), {depth}));
  BuildShopList(m);
  RefreshShopUI(m);
  // Takes the place of the Claim action from Bind. Both use claimClick, so one tap runs one of
  // them and not both.
  Rebind(claimButton, claimClick, [this] {
    if (AudioManager::Instance) AudioManager::Instance->Play("Click");
    if (_m) _m->CollectShopAndFinish();
  });
  ShowDoubling(m);
}

// Offered only online and when the ad can be shown; once used it would pay nothing. Hidden
// otherwise, also when it was shown on an earlier results screen.
void LabXUIController::ShowDoubling(LabXManager& m) {
  if (!doubleByAdButton) return;
  const bool ready = IsInternetReachable() && AdsController::Instance && AdsController::Instance->IsReady_X2Reward();
  SetActive(doubleByAdButton->gameObject, ready && !m.DoubledUsed() && m.HasPendingResults());
}

void LabXUIController::ClearRows(GameObject* parent) {
  if (!parent || !GetScene()) return;
  // Every child goes, whether or not a build made it. One already marked destroyed may still be
  // listed and is passed over.
  for (const auto& child : parent->Children()) {
    if (!child->IsDestroyed()) GetScene()->Destroy(child.get());
  }
}

void LabXUIController::ClearRewards() {
  ClearRows(shopListParent);
  // The list holds plain pointers into the rows just destroyed, so it must be emptied together
  // with them.
  shopRows.clear();
}

void LabXUIController::BuildShopList(LabXManager& m) {
  FindWidgets();
  ClearRewards();
  if (!shopListParent || !shopItemTemplate) return;
  const int count = static_cast<int>(m.CurrentOffers().size());
  for (int i = 0; i < count; ++i) {
    GameObject* row = Layout::Instantiate(*shopItemTemplate, *shopListParent);
    row->name = "Offer_" + std::to_string(i);
    // A copy of a template that is hidden in the layout would be hidden too, so each row is
    // switched on.
    row->SetActive(true);
    if (auto* ui = row->GetComponent<LabShopItemUI>()) {
      // The index links the row to its offer in CurrentOffers, so rows have to be built in the
      // offers' order.
      ui->Bind(m, i);
      shopRows.push_back(ui);
    }
  }
}

void LabXUIController::RefreshShopUI(LabXManager& m) {
  SetText(totalDocsText, WholeNumber(m.DocsThisRun()));
  // Rows are rebuilt only when their number differs from the offers; otherwise the existing rows
  // are bound again, which is enough after a purchase. With no parent or template there are no
  // rows, and the smaller count below keeps the loop from running.
  if (shopRows.size() != m.CurrentOffers().size()) BuildShopList(m);
  const std::size_t n = std::min(shopRows.size(), m.CurrentOffers().size());
  for (std::size_t i = 0; i < n; ++i) shopRows[i]->Bind(m, static_cast<int>(i));
}

// --- depth track --------------------------------------------------------------------------------

void LabXUIController::BuildTrack(LabXManager& m) {
  FindWidgets();
  if (!trackParent || !trackEntryTemplate) return;
  ClearRows(trackParent);
  trackRows.clear();
  // Depths 1 to best + 5, or the last kTrackRows of them: a row per depth of a long record would
  // build thousands of rows.
  const int last = m.bestDepth + 5;
  // With a best depth of 40, last is 45 and first is 16, giving 30 rows. With a best of 0, last is
  // 5 and the lower bound lifts first to 1, giving 5 rows.
  const int first = std::max(1, last - LabXManager::kTrackRows + 1);
  for (const auto& preview : LabXManager::BuildRewardPreview(first, last - first + 1)) {
    GameObject* row = Layout::Instantiate(*trackEntryTemplate, *trackParent);
    row->name = "Depth_" + std::to_string(preview.depth);
    row->SetActive(true);
    auto* ui = row->GetComponent<TrackEntryUI>();
    if (!ui) continue;
    trackRows.push_back(ui);
    // The preview's detailsMin and detailsMax fill the documents text, in that order.
    ui->SetTexts(FormatLocalised(Localization::GetLocalisedValue("_ui_labx_level"), {preview.depth}),
                 FormatLocalised(Localization::GetLocalisedValue("_ui_labx_documents"),
                                 {preview.detailsMin, preview.detailsMax}));
    // With a best depth of 7, rows up to 7 are cleared, 8 is next and 9 to 12 are future. With no
    // record yet, depth 1 is next.
    if (preview.depth <= m.bestDepth) {
      ui->SetStateCleared();
    } else if (preview.depth == m.bestDepth + 1) {
      ui->SetStateNext();
    } else {
      ui->SetStateFuture();
    }
  }
  // The rows are placed now, so the scroll view knows their height before the next frame.
  if (trackScroll && GetScene()) GetScene()->ApplyLayouts();
}

}  // namespace ash
