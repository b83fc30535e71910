#pragma once

#include <optional>
#include <string>

#include "platform/Signal.h"
#include "platform/scene/Component.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// Keeps one label in the current language: it shows the text of `key` and re-reads it on every
// language switch while it is active.
class TextLocalaserUI : public Component {
  ASH_COMPONENT(TextLocalaserUI)
 public:
  Label* textField = nullptr;
  struct Settings {
    std::string key;
  } settings;

  TextLocalaserUI() = default;

  // Layout settings: { "key": "_ui_travel_current" }.
  void Configure(const LayoutNode& config);

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void ChangeText();

 private:
  // The signal is static and outlives every scene; the connection ends with the label.
  Connection languageChanged;
};

}  // namespace ash
