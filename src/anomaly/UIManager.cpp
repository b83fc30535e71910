#include "anomaly/UIManager.h"

#include "anomaly/GridManager.h"
#include "anomaly/PanelWidgets.h"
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

UIManager::UIManager(const UIManager& other) : Component(other), panelName(other.panelName) {
  boltactivity[0] = other.boltactivity[0];
  boltactivity[1] = other.boltactivity[1];
}

// The bolt button may be gone by now (objects are freed in tree order); the language signal is
// static and outlives every scene.
UIManager::~UIManager() {
  if (languageToken) Localization::OnLanguageChanged.Unsubscribe(*languageToken);
  if (Instance == this) Instance = nullptr;
}

void UIManager::Configure(const LayoutNode& node) {
  panelName = layout::String(node, "panel", panelName);
  if (const LayoutNode* it = layout::List(node, "boltactivity"); it && it->size() == 2) {
    for (int i = 0; i < 2; ++i) {
      LayoutNode one = {{"c", (*it)[i]}};
      boltactivity[i] = layout::ColorValue(one, "c", boltactivity[i]);
    }
  }
}

void UIManager::Awake() {
  if (!Instance) Instance = this;
  if (!gridmanager) gridmanager = gameObject->GetComponent<GridManager>();
  if (!gridmanager) gridmanager = GetScene()->FindObjectOfType<GridManager>(true);
  GameObject* panel = GetScene()->Root().FindDescendant(panelName);
  if (!panel) return;
  boltText = FindWidget<Label>(*panel, "BoltText");
  lifeText = FindWidget<Label>(*panel, "LifeText");
  stepText = FindWidget<Label>(*panel, "StepText");
  boltButtonText = FindWidget<Label>(*panel, "BoltButtonText");
  boltButton = FindWidget<Button>(*panel, "BoltButton");
  if (boltButton) {
    boltButtonImage = boltButton->gameObject->GetComponent<Image>();
    clickToken = boltButton->onClick.Subscribe([this] {
      if (gridmanager) gridmanager->ToggleBoltMode();
    });
  }
  if (!languageToken)
    languageToken = Localization::OnLanguageChanged.Subscribe([this] { StyleBoltButton(boltModeShown); });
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
  if (boltButton && clickToken != 0) boltButton->onClick.Unsubscribe(clickToken);
  clickToken = 0;
  boltButton = nullptr;
  if (languageToken) Localization::OnLanguageChanged.Unsubscribe(*languageToken);
  languageToken.reset();
}

void UIManager::StyleBoltButton(bool on) {
  boltModeShown = on;
  if (boltButtonImage) boltButtonImage->color = boltactivity[on ? 0 : 1];
  SetText(boltButtonText, Localization::GetLocalisedValue(on ? "_action_disable" : "_action_activate"));
}

}  // namespace ash
