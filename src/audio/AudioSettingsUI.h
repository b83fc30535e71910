#pragma once

#include "platform/Signal.h"
#include "platform/scene/Component.h"
#include "platform/ui/Widgets.h"

namespace ash {

// Ties the settings screen's two sliders to the audio manager's volumes. The sliders are the
// objects "MasterSlider" and "BgSlider" below this one; either may be missing.
class AudioSettingsUI : public Component {
  ASH_COMPONENT(AudioSettingsUI)
 public:
  Slider* masterSlider = nullptr;
  Slider* bgSlider = nullptr;

  AudioSettingsUI() = default;
  NoSettings settings;  // no authored settings: a copy starts fresh and binds itself

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnMasterChanged(float value);
  void OnBgChanged(float value);

  Connection masterChanged;
  Connection bgChanged;
};

}  // namespace ash
