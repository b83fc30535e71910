#include "audio/AudioSettingsUI.h"

#include "audio/AudioManager.h"
#include "platform/io/Log.h"
#include "platform/scene/Scene.h"

namespace ash {

void AudioSettingsUI::Awake() {
  if (!masterSlider) masterSlider = FindInChildren<Slider>("MasterSlider");
  if (!bgSlider) bgSlider = FindInChildren<Slider>("BgSlider");
}

void AudioSettingsUI::Start() {
  AudioManager* manager = AudioManager::Instance;
  if (!manager) {
    Log::Warning("[AudioSettingsUI] AudioManager не знайдено у сцені.");
    return;
  }
  // Range and value first, the handler after: showing the stored value must not save it again.
  if (masterSlider) {
    masterSlider->minValue = 0.0f;
    masterSlider->maxValue = 1.0f;
    masterSlider->SetValueWithoutNotify(manager->GetMasterVolume());
    masterBinding = masterSlider->onValueChanged.Subscribe([this](float v) { OnMasterChanged(v); });
  }
  if (bgSlider) {
    bgSlider->minValue = 0.0f;
    bgSlider->maxValue = 1.0f;
    bgSlider->SetValueWithoutNotify(manager->GetMasterBGVolume());
    bgBinding = bgSlider->onValueChanged.Subscribe([this](float v) { OnBgChanged(v); });
  }
}

void AudioSettingsUI::OnDestroy() { Unbind(); }

void AudioSettingsUI::OnMasterChanged(float value) {
  if (AudioManager* manager = AudioManager::Instance) manager->SetMasterVolume(value);
}

void AudioSettingsUI::OnBgChanged(float value) {
  if (AudioManager* manager = AudioManager::Instance) manager->SetMasterBGVolume(value);
}

void AudioSettingsUI::Unbind() {
  // A slider destroyed before this screen took its bindings with it.
  Scene* scene = GetScene();
  if (masterBinding && masterSlider && scene && scene->IsAlive(masterSlider)) {
    masterSlider->onValueChanged.Unsubscribe(*masterBinding);
  }
  if (bgBinding && bgSlider && scene && scene->IsAlive(bgSlider)) bgSlider->onValueChanged.Unsubscribe(*bgBinding);
  masterBinding.reset();
  bgBinding.reset();
}

}  // namespace ash
