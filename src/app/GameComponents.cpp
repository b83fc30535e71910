#include "app/App.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
}

}  // namespace ash
