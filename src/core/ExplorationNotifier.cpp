#include "core/ExplorationNotifier.h"

#include "core/ExecutionOrder.h"
#include "core/Localization.h"
#include "platform/io/Log.h"
#include "platform/scene/SingleInstance.h"
#include "platform/text/TextFormat.h"

namespace ash {

void ExplorationNotifier::Configure(const LayoutNode& node) { labelName = layout::String(node, "label", labelName); }

int ExplorationNotifier::ExecutionOrder() const { return ExecutionOrder::NoticeRefresh; }

void ExplorationNotifier::Awake() {
  if (!ClaimSingleInstance(Instance, *this)) return;
  if (!messageText) messageText = gameObject->GetComponent<Label>();
  if (!messageText) Bind(messageText, "MessageText", Need::Optional);
  // The notifier itself must live on an object that is always active (calls come before any
  // screen is opened); its line may sit on a screen elsewhere in the scene.
  if (!messageText && !labelName.empty()) {
    if (GameObject* line = GetScene()->Root().FindDescendant(labelName)) messageText = line->GetComponent<Label>();
  }
  languageChanged = Localization::OnLanguageChanged.Connect([this] { ShowLine(); });
}

void ExplorationNotifier::OnDestroy() { ReleaseSingleInstance(Instance, *this); }

void ExplorationNotifier::Show(const LocalText& message) {
  if (!Instance) {
    Log::Warning("[ExplorationNotifier] Не знайдено в сцені.");
    return;
  }
  mainMessage = message;
  pendingUpdate = true;
  Log::Info("[ExplorationNotifier.Show] Основне: '" + mainMessage.Render() + "'");
}

void ExplorationNotifier::Append(const LocalText& message) {
  if (!Instance) {
    Log::Warning("[ExplorationNotifier] Не знайдено в сцені.");
    return;
  }
  appendQueue.push_back(message);
  pendingUpdate = true;
  Log::Info(FormatIndexed("[ExplorationNotifier.AppendQueue] Додано: '{0}', всього: {1}",
                          {message.Render(), static_cast<int>(appendQueue.size())}));
}

std::string ExplorationNotifier::Line() {
  std::string line = mainMessage.Render();
  for (const auto& remark : shownRemarks) AppendRemark(line, remark.Render());
  return line;
}

void ExplorationNotifier::AppendRemark(std::string& line, std::string_view remark) {
  // Some remarks open with their own ". " to close a main message that has no full stop; after a
  // line that already ends a sentence (or no line at all) that would read ". ." on screen.
  const bool opensWithStop = remark.starts_with(". ");
  const bool lineEndsSentence = line.empty() || std::string_view(".!?:").find(line.back()) != std::string_view::npos;
  if (opensWithStop && lineEndsSentence) remark.remove_prefix(2);
  if (remark.empty()) return;
  if (!line.empty() && !(opensWithStop && !lineEndsSentence)) line += ' ';
  line += remark;
}

void ExplorationNotifier::LateUpdate() {
  if (!pendingUpdate) return;
  shownRemarks = std::move(appendQueue);
  appendQueue.clear();
  pendingUpdate = false;
  ShowLine();
}

void ExplorationNotifier::ShowLine() {
  if (messageText) messageText->text = Line();
}

void ExplorationNotifier::ResetStatics() {
  appendQueue.clear();
  shownRemarks.clear();
  mainMessage = {};
  pendingUpdate = false;
}

}  // namespace ash
