#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/LocalText.h"
#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// The exploration notice line: a main message that stays, and remarks appended behind it for
// one refresh only. The line refreshes after the frame's other work, so a step's message and
// its remarks show together. Both are kept as texts to look up, so a language switch shows the
// line again in the new language at once.
class ExplorationNotifier : public Component {
  ASH_COMPONENT(ExplorationNotifier)
 public:
  static inline ExplorationNotifier* Instance = nullptr;
  static inline std::vector<LocalText> appendQueue;
  static inline LocalText mainMessage;
  static inline std::vector<LocalText> shownRemarks;  // the remarks on the line now
  static inline bool pendingUpdate = false;
  Label* messageText = nullptr;
  std::string labelName;  // layout setting "label": the line's object, anywhere in the scene

  void Configure(const LayoutNode& node);
  [[nodiscard]] int ExecutionOrder() const override;
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  static void Show(const LocalText& message);
  static void Append(const LocalText& message);
  // The line as it reads now, in the current language.
  static std::string Line();
  // Back to a fresh run (tests).
  static void ResetStatics();
  // Adds one remark to a notice line: a space between, and a remark's own opening ". " dropped
  // after a line that already ends its sentence.
  static void AppendRemark(std::string& line, std::string_view remark);

 private:
  void ShowLine();
  Connection languageChanged;
};

}  // namespace ash
