/*
 * Grows a list of row copies on demand and reuses them: Show copies the template until the asked
 * place exists, and HideFrom switches off the tail.
 */
#include "platform/ui/RecycledRows.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Layout.h"

namespace ash {

// Forgets the earlier rows without destroying them; they stay with their old parent.
void RecycledRows::Attach(GameObject* listParent, GameObject* templateRow) {
  parent = listParent;
  rowTemplate = templateRow;
  rows.clear();
}

GameObject* RecycledRows::Show(int place, const std::string& name) {
  if (!Ready() || place < 0) return nullptr;
  while (static_cast<int>(rows.size()) <= place) rows.push_back(Layout::Instantiate(*rowTemplate, *parent));
  GameObject* row = rows[static_cast<std::size_t>(place)];
  row->name = name;
  // Needed for new rows too, since Instantiate copies the template's inactive flag.
  row->SetActive(true);
  return row;
}

void RecycledRows::HideFrom(int count) {
  // Renamed too, so that a path naming a place no longer shown finds nothing.
  for (std::size_t i = count < 0 ? 0 : static_cast<std::size_t>(count); i < rows.size(); ++i) {
    rows[i]->SetActive(false);
    rows[i]->name = kHiddenName;
  }
}

}  // namespace ash
