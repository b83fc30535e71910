#pragma once

#include <cstddef>
#include <deque>

#include "core/LocalText.h"
#include "platform/Signal.h"

namespace ash {

// This session's finds, newest first, so that a find whose notice line was overwritten a second
// later can still be read. Kept as texts to look up, in the language the list is shown in; only
// the latest kMaxFinds are kept, since the list is read, not scrolled through for hours.
class ExplorationFinds {
 public:
  struct Find {
    LocalText what;
    int count = 1;
    LocalText where;
  };
  static constexpr std::size_t kMaxFinds = 30;

  static void Record(LocalText what, int count, LocalText where);
  static const std::deque<Find>& All() { return finds; }
  // Raised after every new find.
  static inline Signal<> OnChanged;
  // Back to a fresh run (tests).
  static void Reset();

 private:
  static inline std::deque<Find> finds;
};

}  // namespace ash
