/*
 * Keeps the finds within kMaxFinds: with 30 held, a new one enters at the front and the oldest
 * leaves at the back before OnChanged is raised, so listeners see the trimmed list.
 */
#include "core/ExplorationFinds.h"

namespace ash {

void ExplorationFinds::Record(LocalText what, int count, LocalText where) {
  finds.push_front({std::move(what), count, std::move(where)});
  if (finds.size() > kMaxFinds) finds.pop_back();
  OnChanged.Raise();
}

void ExplorationFinds::Reset() { finds.clear(); }

}  // namespace ash
