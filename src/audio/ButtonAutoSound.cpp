/*
 * Connects the button's click to AudioManager::Play with the configured name; without a button
 * nothing is connected.
 */
#include "audio/ButtonAutoSound.h"

#include "audio/AudioManager.h"
#include "platform/scene/GameObject.h"

namespace ash {

void ButtonAutoSound::Configure(const LayoutNode& config) {
  settings.soundName = layout::String(config, "soundName", settings.soundName);
}

void ButtonAutoSound::Start() {
  Button* button = gameObject ? gameObject->GetComponent<Button>() : nullptr;
  if (!button) return;
  // The manager and the name are read at click time, so the manager may arrive after this Start.
  click = button->onClick.Connect([this] {
    if (AudioManager* manager = AudioManager::Instance) manager->Play(settings.soundName);
  });
}

void ButtonAutoSound::OnDestroy() { click.Disconnect(); }

}  // namespace ash
