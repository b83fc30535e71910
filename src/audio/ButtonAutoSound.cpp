#include "audio/ButtonAutoSound.h"

#include "audio/AudioManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace ash {

void ButtonAutoSound::Configure(const LayoutNode& config) {
  soundName = layout::String(config, "soundName", soundName);
}

void ButtonAutoSound::Start() {
  button = gameObject ? gameObject->GetComponent<Button>() : nullptr;
  if (!button) return;
  binding = button->onClick.Subscribe([this] {
    if (AudioManager* manager = AudioManager::Instance) manager->Play(soundName);
  });
}

void ButtonAutoSound::OnDestroy() {
  Scene* scene = GetScene();
  if (binding && button && scene && scene->IsAlive(button)) button->onClick.Unsubscribe(*binding);
  binding.reset();
  button = nullptr;
}

}  // namespace ash
