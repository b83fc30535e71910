#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// The help screen: question buttons and answer panels belong together by object name.
// Layout settings name the parts: "questionsParent", "answersParent", "panelanswer",
// "topTitle" (object names below this one).
class FaqController : public Component {
  ASH_COMPONENT(FaqController)
 public:
  GameObject* questionsParent = nullptr;
  GameObject* answersParent = nullptr;
  Label* topTitle = nullptr;
  std::map<std::string, GameObject*> _answersByKey;
  std::map<std::string, Button*> _buttonsByKey;
  GameObject* panelanswer = nullptr;

  void Configure(const LayoutNode& node);
  void Awake() override;
  void Show(const std::string& key, Button* btn);
  static std::string Trim(std::string_view name);

 private:
  std::string questionsName = "Questions", answersName = "Answers", panelName = "PanelAnswer", titleName = "TopTitle";
};

// The money counter: the player's money as a whole number, every frame.
class MoneyDisplayUI : public Component {
  ASH_COMPONENT(MoneyDisplayUI)
 public:
  Label* moneyText = nullptr;
  class PlayerCharacter* player = nullptr;
  void Start() override;
  void Update() override;
  static std::string Format(float money);
};

// The preference that shows the frame counter; off unless the player (or a developer) turns it on.
inline constexpr std::string_view kShowFrameCounterPreference = "ui.show_fps";

// Frames per second, refreshed every updateInterval seconds, shown only while the setting is on.
class FPSCounter : public Component {
  ASH_COMPONENT(FPSCounter)
 public:
  Label* fpsText = nullptr;
  float updateInterval = 0.5f;
  float timer = 0.0f;
  void Configure(const LayoutNode& node);
  void Awake() override;
  void Update() override;
};

// The build's version ("v0.1.0"), the one --version prints: the layout holds no number of its own.
class VersionLabel : public Component {
  ASH_COMPONENT(VersionLabel)
 public:
  void Awake() override;
  static std::string Text();
};

// The settings' button that turns the frame counter on and off; its caption says which it is.
class FrameCounterSwitch : public Component {
  ASH_COMPONENT(FrameCounterSwitch)
 public:
  void Awake() override;
  void OnEnable() override;

 private:
  void Show();
  Button* button = nullptr;
  Label* caption = nullptr;
  Connection click;
  Connection languageChanged;
};

}  // namespace ash
