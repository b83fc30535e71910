#include "app/App.h"
#include "audio/AudioComponents.h"
#include "items/ItemComponents.h"
#include "world/MapComponents.h"
#include "world/WorldComponents.h"
#include "core/CoreComponents.h"
#include "widgets/WidgetComponents.h"

namespace ash {

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterCoreComponents();
  RegisterWidgetComponents();
  RegisterAudioComponents();
  RegisterItemComponents();
  RegisterWorldComponents();
  RegisterMapComponents();
}

}  // namespace ash
