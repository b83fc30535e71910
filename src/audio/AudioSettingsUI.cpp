/*
 * Shows the manager's two volumes on the sliders and passes slider moves back to its setters,
 * which apply and save them. Awake finds the sliders, and Start reads the manager, whose Instance
 * is set in its own Awake. Without a manager at Start the sliders stay unconnected.
 */
#include "audio/AudioSettingsUI.h"

#include "audio/AudioManager.h"
#include "platform/io/Log.h"

namespace ash {

void AudioSettingsUI::Awake() {
  // A slider that is already set is kept; only a null one is looked up by name.
  if (!masterSlider) Bind(masterSlider, "MasterSlider");
  if (!bgSlider) Bind(bgSlider, "BgSlider");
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
    masterChanged = masterSlider->onValueChanged.Connect([this](float v) { OnMasterChanged(v); });
  }
  if (bgSlider) {
    bgSlider->minValue = 0.0f;
    bgSlider->maxValue = 1.0f;
    bgSlider->SetValueWithoutNotify(manager->GetMasterBGVolume());
    bgChanged = bgSlider->onValueChanged.Connect([this](float v) { OnBgChanged(v); });
  }
}

// The handlers capture this, so they must not outlive the component.
void AudioSettingsUI::OnDestroy() {
  masterChanged.Disconnect();
  bgChanged.Disconnect();
}

void AudioSettingsUI::OnMasterChanged(float value) {
  // Looked up at each change, since the manager clears Instance when it is destroyed.
  if (AudioManager* manager = AudioManager::Instance) manager->SetMasterVolume(value);
}

void AudioSettingsUI::OnBgChanged(float value) {
  if (AudioManager* manager = AudioManager::Instance) manager->SetMasterBGVolume(value);
}

}  // namespace ash
