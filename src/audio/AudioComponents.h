#pragma once

namespace ash {

// Makes the audio behaviours known to the layout loader: AudioManager, AudioSettingsUI,
// ButtonAutoSound.
void RegisterAudioComponents();

}  // namespace ash
