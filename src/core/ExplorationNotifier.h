#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// The exploration notice line: a main message that stays, and remarks appended behind it for
// one refresh only. The line refreshes after the frame's other work, so a step's message and
// its remarks show together.
class ExplorationNotifier : public Component {
  ASH_COMPONENT(ExplorationNotifier)
 public:
  static inline ExplorationNotifier* Instance = nullptr;
  static inline std::vector<std::string> appendQueue;
  static inline std::string mainMessage;
  static inline bool pendingUpdate = false;
  Label* messageText = nullptr;
  std::string labelName;  // layout setting "label": the line's object, anywhere in the scene

  void Configure(const LayoutNode& node);
  [[nodiscard]] int ExecutionOrder() const override;
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  static void Show(std::string_view message);
  static void Append(std::string_view message);
  // Back to a fresh run (tests).
  static void ResetStatics();
  // Adds one remark to a notice line: a space between, and a remark's own opening ". " dropped
  // after a line that already ends its sentence.
  static void AppendRemark(std::string& line, std::string_view remark);
};

}  // namespace ash
