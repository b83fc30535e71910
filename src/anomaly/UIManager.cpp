/*
 * Copies the grid's counters into labels every frame, while the bolt button changes its look only
 * when StyleBoltButton is called. Awake finds the grid and the widgets, and Start then applies the
 * first look from the grid's current mode. A click only asks the grid to toggle; the handler
 * itself does not restyle the button.
 */
#include "anomaly/UIManager.h"

#include "anomaly/GridManager.h"
#include "core/Localization.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextFormat.h"

namespace ash {

namespace {

void SetText(Label* label, std::string text) {
  // Only a change marks the frame for redrawing.
  if (label && label->text != text) label->text = std::move(text);
}

}  // namespace

UIManager::~UIManager() {
  // An instance that did not register must leave the registered one's pointer alone.
  if (Instance == this) Instance = nullptr;
}

void UIManager::Configure(const LayoutNode& node) {
  settings.panelName = layout::String(node, "panel", settings.panelName);
  // A list of any other length is ignored whole, keeping both current colours.
  if (const LayoutNode* it = layout::List(node, "boltactivity"); it && it->size() == 2) {
    for (int i = 0; i < 2; ++i) {
      LayoutNode one = {{"c", (*it)[i]}};
      settings.boltactivity[i] = layout::ColorValue(one, "c", settings.boltactivity[i]);
    }
  }
}

void UIManager::Awake() {
  if (!Instance) Instance = this;
  if (!gridmanager) gridmanager = gameObject->GetComponent<GridManager>();
  if (!gridmanager) gridmanager = GetScene()->FindObjectOfType<GridManager>(true);
  GameObject* panel = GetScene()->Root().FindDescendant(settings.panelName);
  if (!panel) return;
  Bind(boltText, panel, "BoltText");
  Bind(lifeText, panel, "LifeText");
  Bind(stepText, panel, "StepText");
  Bind(boltButtonText, panel, "BoltButtonText");
  Bind(boltButton, panel, "BoltButton");
  if (boltButton) {
    boltButtonImage = boltButton->gameObject->GetComponent<Image>();
    boltClick = boltButton->onClick.Connect([this] {
      if (gridmanager) gridmanager->ToggleBoltMode();
    });
  }
  // Guards against a second subscription if Awake runs again; without a panel this is not reached.
  if (!languageChanged.Connected())
    languageChanged = Localization::OnLanguageChanged.Connect([this] { StyleBoltButton(boltModeShown); });
}

void UIManager::Start() { StyleBoltButton(gridmanager && gridmanager->boltModeActive); }

void UIManager::Update() {
  if (!gridmanager) return;
  SetText(boltText, std::to_string(gridmanager->playerBolts));
  SetText(lifeText, std::to_string(gridmanager->playerHealth));
  SetText(stepText, FormatIndexed("{0}/{1}", {gridmanager->currentSteps, gridmanager->maxSteps}));
}

void UIManager::OnDestroy() {
  Unbind();
  if (Instance == this) Instance = nullptr;
}

void UIManager::Unbind() {
  // Both handlers capture this, so they must not outlive the component.
  boltClick.Disconnect();
  boltButton = nullptr;
  languageChanged.Disconnect();
}

void UIManager::StyleBoltButton(bool on) {
  // Kept so that a language change can redraw the label for the same mode.
  boltModeShown = on;
  if (boltButtonImage) boltButtonImage->color = settings.boltactivity[on ? 0 : 1];
  SetText(boltButtonText, Localization::GetLocalisedValue(on ? "_action_disable" : "_action_activate"));
}

}  // namespace ash
