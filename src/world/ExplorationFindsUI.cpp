#include "world/ExplorationFindsUI.h"

#include <string>

#include "core/ExplorationFinds.h"
#include "core/Localization.h"
#include "platform/io/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Layout.h"

namespace ash {

void ExplorationFindsUI::Awake() {
  rows = gameObject->FindDescendant("Rows");
  rowTemplate = gameObject->FindDescendant("RowTemplate");
  if (!rows || !rowTemplate) Log::Error("[ExplorationFindsUI] Немає Rows або RowTemplate у " + gameObject->Path());
  Bind(emptyText, "EmptyText");
  if (rowTemplate) rowTemplate->SetActive(false);
  // Rebuilt only while it is seen: a find made with the list closed shows when it opens.
  auto refreshShown = [this] {
    if (gameObject->ActiveInHierarchy()) Refresh();
  };
  findsChanged = ExplorationFinds::OnChanged.Connect(refreshShown);
  languageChanged = Localization::OnLanguageChanged.Connect(refreshShown);
}

void ExplorationFindsUI::OnEnable() { Refresh(); }

void ExplorationFindsUI::Refresh() {
  if (!rows || !rowTemplate) return;
  for (const auto& child : rows->Children()) {
    if (child.get() != rowTemplate && !child->IsDestroyed()) GetScene()->Destroy(child.get());
  }
  const auto& finds = ExplorationFinds::All();
  if (emptyText) {
    emptyText->text = Localization::GetLocalisedValue("_ui_finds_empty");
    emptyText->gameObject->SetActive(finds.empty());
  }
  int index = 0;
  for (const ExplorationFinds::Find& find : finds) {
    GameObject* row = Layout::Instantiate(*rowTemplate, *rows);
    row->name = "Find" + std::to_string(index++);
    row->SetActive(true);
    if (Label* what = nullptr; Bind(what, row, "What"))
      what->text = LocalText::Of("_ui_finds_what", {find.what, find.count}).Render();
    if (Label* where = nullptr; Bind(where, row, "Where"))
      where->text = LocalText::Of("_ui_finds_where", {find.where}).Render();
  }
}

}  // namespace ash
