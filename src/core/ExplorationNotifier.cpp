#include "core/ExplorationNotifier.h"

#include "core/ExecutionOrder.h"
#include "platform/io/Log.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextFormat.h"

namespace ash {

int ExplorationNotifier::ExecutionOrder() const { return ExecutionOrder::NoticeRefresh; }

void ExplorationNotifier::Awake() {
  if (Instance && Instance != this) {
    GetScene()->Destroy(gameObject);
    return;
  }
  Instance = this;
  if (!messageText) messageText = gameObject->GetComponent<Label>();
  if (!messageText) messageText = FindInChildren<Label>("MessageText");
}

void ExplorationNotifier::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ExplorationNotifier::Show(std::string_view message) {
  if (!Instance) {
    Log::Warning("[ExplorationNotifier] Не знайдено в сцені.");
    return;
  }
  mainMessage = std::string(message);
  pendingUpdate = true;
  Log::Info("[ExplorationNotifier.Show] Основне: '" + mainMessage + "'");
}

void ExplorationNotifier::Append(std::string_view message) {
  if (!Instance) {
    Log::Warning("[ExplorationNotifier] Не знайдено в сцені.");
    return;
  }
  appendQueue.emplace_back(message);
  pendingUpdate = true;
  Log::Info(FormatIndexed("[ExplorationNotifier.AppendQueue] Додано: '{0}', всього: {1}",
                          {message, static_cast<int>(appendQueue.size())}));
}

void ExplorationNotifier::LateUpdate() {
  if (!pendingUpdate) return;
  std::string line = mainMessage;
  if (!appendQueue.empty()) {
    for (const auto& remark : appendQueue) line += " " + remark;
  }
  if (messageText) messageText->text = line;
  appendQueue.clear();
  pendingUpdate = false;
}

void ExplorationNotifier::ResetStatics() {
  appendQueue.clear();
  mainMessage.clear();
  pendingUpdate = false;
}

}  // namespace ash
