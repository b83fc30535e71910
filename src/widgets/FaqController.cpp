/*
 * Drives the help screen and a few small text widgets that read their values from the player, the
 * clock, the preferences or the build. The help screen pairs questions with answers through
 * trimmed object names: Configure sets the names to look up, Awake resolves them, builds both maps
 * and hides the answers, and a click then goes through Show. The frame counter and its switch
 * share no pointer, only one stored preference, which the counter reads again on every update.
 */
#include "widgets/FaqController.h"

#include <cmath>

#include "core/GameContext.h"
#include "core/Localization.h"
#include "core/NumberText.h"
#include "platform/io/Preferences.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Scene.h"
#include "player/PlayerCharacter.h"

namespace ash {

// Returns an empty string for a blank name. For "  Refund \n", first is 2 and last is 7, so 6
// characters are kept.
std::string FaqController::Trim(std::string_view name) {
  const char* space = " \t\r\n";
  size_t first = name.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  size_t last = name.find_last_not_of(space);
  return std::string(name.substr(first, last - first + 1));
}

void FaqController::Configure(const LayoutNode& node) {
  questionsName = layout::String(node, "questionsParent", questionsName);
  answersName = layout::String(node, "answersParent", answersName);
  panelName = layout::String(node, "panelanswer", panelName);
  titleName = layout::String(node, "topTitle", titleName);
}

void FaqController::Awake() {
  if (!questionsParent) questionsParent = gameObject->FindDescendant(questionsName);
  if (!answersParent) answersParent = gameObject->FindDescendant(answersName);
  if (!panelanswer) panelanswer = gameObject->FindDescendant(panelName);
  if (!topTitle) Bind(topTitle, titleName);
  _answersByKey.clear();
  _buttonsByKey.clear();
  if (answersParent) {
    for (const auto& child : answersParent->Children()) {
      // When two names trim to the same key, the later child replaces the earlier one, which stays
      // hidden because Show only reaches answers in the map.
      _answersByKey[Trim(child->name)] = child.get();
      child->SetActive(false);
    }
  }
  if (questionsParent) {
    for (const auto& child : questionsParent->Children()) {
      auto* button = child->GetComponentInChildren<Button>(true);
      if (!button) button = child->AddComponent<Button>();
      _buttonsByKey[Trim(child->name)] = button;
    }
  }
  buttonClicks.clear();
  for (auto& [key, button] : _buttonsByKey) {
    buttonClicks.push_back(button->onClick.Connect([this, k = key, b = button] { Show(k, b); }));
  }
}

void FaqController::Show(const std::string& key, Button* btn) {
  // Hiding comes before the lookup, so a key without an answer leaves none of the mapped answers
  // visible, while the panel and title keep their state.
  for (auto& [k, answer] : _answersByKey) answer->SetActive(false);
  auto it = _answersByKey.find(key);
  if (key.empty() || it == _answersByKey.end()) return;
  if (panelanswer) panelanswer->SetActive(true);
  it->second->SetActive(true);
  if (topTitle) {
    auto* caption = btn ? btn->gameObject->GetComponentInChildren<Label>(true) : nullptr;
    topTitle->text = caption ? caption->text : key;
  }
  if (answersParent) {
    if (auto* scroll = answersParent->GetComponentInParent<ScrollView>()) scroll->SetScrollOffset({0, 0});
  }
}

void MoneyDisplayUI::Start() {
  if (!moneyText) moneyText = gameObject->GetComponent<Label>();
  if (!player) player = GameContext::Take(&GameContext::Player, KindName());
}

std::string MoneyDisplayUI::Format(float money) { return MoneyText(money); }

void MoneyDisplayUI::Update() {
  if (player && moneyText) moneyText->text = Format(player->currentMoney);
}

void FPSCounter::Configure(const LayoutNode& node) {
  updateInterval = layout::Float(node, "updateInterval", updateInterval);
}

void FPSCounter::Awake() {
  if (!fpsText) fpsText = gameObject->GetComponent<Label>();
}

void FPSCounter::Update() {
  const float frame = Time::DeltaTime();
  // Time accumulates even while the counter is off, so it can show a number on the first update
  // after being switched on.
  timer += frame;
  if (Preferences::Instance().GetInt(kShowFrameCounterPreference, 0) == 0) {
    if (fpsText) fpsText->text.clear();
    return;
  }
  if (timer >= updateInterval) {
    // The rate comes from the latest frame alone, not an average: 0.02 seconds gives 50. A
    // zero-length frame keeps the old text and avoids dividing by zero.
    if (fpsText && frame > 0) fpsText->text = "FPS: " + std::to_string(static_cast<long>(std::nearbyint(1.0f / frame)));
    timer = 0.0f;
  }
}

void FrameCounterSwitch::Awake() {
  button = gameObject->GetComponent<Button>();
  caption = gameObject->GetComponentInChildren<Label>(true);
  if (button) {
    click = button->onClick.Connect([this] {
      Preferences& prefs = Preferences::Instance();
      // Any nonzero value counts as on, so a stored 2 becomes 0.
      prefs.SetInt(kShowFrameCounterPreference, prefs.GetInt(kShowFrameCounterPreference, 0) == 0 ? 1 : 0);
      Show();
    });
  }
  languageChanged = Localization::OnLanguageChanged.Connect([this] { Show(); });
}

void FrameCounterSwitch::OnEnable() { Show(); }

void FrameCounterSwitch::Show() {
  if (!caption) return;
  const bool on = Preferences::Instance().GetInt(kShowFrameCounterPreference, 0) != 0;
  caption->text = Localization::GetLocalisedValue(on ? "_ui_frame_counter_on" : "_ui_frame_counter_off");
}

std::string VersionLabel::Text() { return std::string("v") + ASH_VERSION; }

void VersionLabel::Awake() {
  if (auto* label = gameObject->GetComponent<Label>()) label->text = Text();
}

}  // namespace ash
