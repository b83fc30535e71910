/*
 * Registers each audio behaviour by its type with ComponentFactory, so this has to run before a
 * layout using them loads.
 */
#include "audio/AudioComponents.h"

#include "audio/AudioManager.h"
#include "audio/AudioSettingsUI.h"
#include "audio/ButtonAutoSound.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

void RegisterAudioComponents() {
  ComponentFactory::Register<AudioManager>();
  ComponentFactory::Register<AudioSettingsUI>();
  ComponentFactory::Register<ButtonAutoSound>();
}

}  // namespace ash
