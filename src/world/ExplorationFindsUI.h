#pragma once

#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/RecycledRows.h"
#include "platform/ui/Widgets.h"

namespace ash {

// The list of this session's finds, opened from the exploration screen: one row a find, newest
// first, each with what, how many and where. Widgets below it: Rows (the rows' parent) holding
// RowTemplate (with labels What and Where), and EmptyText, shown while nothing was found.
class ExplorationFindsUI : public Component {
  ASH_COMPONENT(ExplorationFindsUI)
 public:
  void Awake() override;
  void OnEnable() override;

  void Refresh();

 private:
  RecycledRows shownRows;  // kept and rebound as finds come, not copied anew
  Label* emptyText = nullptr;
  Connection findsChanged;
  Connection languageChanged;
};

}  // namespace ash
