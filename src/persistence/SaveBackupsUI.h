#pragma once

#include <functional>
#include <string>

#include "platform/ui/ComponentFactory.h"

namespace ash {

class GameObject;
class Label;

// The title screen's save buttons: Play reads "Continue" when a save exists, and "NewGameButton"
// (shown only then) asks in "ConfirmDialog" before it keeps the old save as a backup and starts
// over. Lives on the title menu.
class TitleSaveUI : public Component {
  ASH_COMPONENT(TitleSaveUI)
 public:
  std::string dialog = "ConfirmDialog";
  void Configure(const LayoutNode& node);
  void Awake() override;
  void OnEnable() override;
  void StartNewGame();
};

// The backups section of the title screen's settings: one row per backup (date, place and
// class, a restore button asking for confirmation first) and per save kept aside as unreadable.
// Rows are copies of the hidden "RowTemplate" under "Rows".
class SaveBackupsUI : public Component {
  ASH_COMPONENT(SaveBackupsUI)
 public:
  std::string dialog = "ConfirmDialog";
  void Configure(const LayoutNode& node);
  void Awake() override;
  void OnEnable() override;
  void Refresh();

 private:
  GameObject* rows = nullptr;
  GameObject* rowTemplate = nullptr;
  Label* status = nullptr;
};

// "ConfirmDialog": "Message", "YesButton", "NoButton". Shows the question; Yes runs `onYes`.
void AskToConfirm(Component& asker, const std::string& dialogName, const std::string& question,
                  std::function<void()> onYes);

}  // namespace ash
