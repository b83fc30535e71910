/*
 * Shows the recorded finds as rows cloned from a template and reused between refreshes. Awake
 * finds the widgets and subscribes to changes of the finds and of the language; both lead to
 * Refresh, which rewrites all the rows from ExplorationFinds.
 */
#include "world/ExplorationFindsUI.h"

#include <string>

#include "core/ExplorationFinds.h"
#include "core/Localization.h"
#include "platform/io/Log.h"

namespace ash {

void ExplorationFindsUI::Awake() {
  GameObject* rows = gameObject->FindDescendant("Rows");
  GameObject* rowTemplate = gameObject->FindDescendant("RowTemplate");
  if (!rows || !rowTemplate) Log::Error("[ExplorationFindsUI] Немає Rows або RowTemplate у " + gameObject->Path());
  Bind(emptyText, "EmptyText");
  // The template is only a pattern; left active, it would show as an extra row.
  if (rowTemplate) rowTemplate->SetActive(false);
  shownRows.Attach(rows, rowTemplate);
  // Rebuilt only while it is seen: a find made with the list closed shows when it opens.
  auto refreshShown = [this] {
    if (gameObject->ActiveInHierarchy()) Refresh();
  };
  findsChanged = ExplorationFinds::OnChanged.Connect(refreshShown);
  languageChanged = Localization::OnLanguageChanged.Connect(refreshShown);
}

// Catches up on whatever changed while the list was hidden, since the subscriptions skip it then.
void ExplorationFindsUI::OnEnable() { Refresh(); }

void ExplorationFindsUI::Refresh() {
  if (!shownRows.Ready()) return;
  const auto& finds = ExplorationFinds::All();
  if (emptyText) {
    emptyText->text = Localization::GetLocalisedValue("_ui_finds_empty");
    emptyText->gameObject->SetActive(finds.empty());
  }
  int index = 0;
  for (const ExplorationFinds::Find& find : finds) {
    GameObject* row = shownRows.Show(index, "Find" + std::to_string(index));
    ++index;
    if (Label* what = nullptr; Bind(what, row, "What"))
      what->text = LocalText::Of("_ui_finds_what", {find.what, find.count}).Render();
    if (Label* where = nullptr; Bind(where, row, "Where"))
      where->text = LocalText::Of("_ui_finds_where", {find.where}).Render();
  }
  // Hides rows left from a longer list: with three finds, rows 0 to 2 stay and those from 3 on go.
  shownRows.HideFrom(index);
}

}  // namespace ash
