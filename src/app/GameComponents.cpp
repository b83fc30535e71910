#include "app/App.h"
#include "core/CoreComponents.h"

namespace ash {

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterCoreComponents();
}

}  // namespace ash
