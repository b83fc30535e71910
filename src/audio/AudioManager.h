#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioBackend.h"
#include "platform/scene/Component.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

// One named effect of the manager's table.
struct Sound {
  std::string name;
  AudioClip clip;
  float volume = 1.0f;  // the effect's own volume, multiplied by the effects volume
  bool loop = false;
  AudioPlayerId source;  // made when the manager is created
};

// The game's one sound player: named effects, loose one-shot clips and a looping background
// track, with the effects and background volumes kept in the preferences store.
//
// Its object is kept across scene loads (moved to the top of the scene first if it was authored
// further down), and a manager that arrives with a later scene removes its own object.
class AudioManager : public Component {
  ASH_COMPONENT(AudioManager)
 public:
  static constexpr const char* KEY_MASTER = "audio_master";
  static constexpr const char* KEY_BG = "audio_bg";
  static inline AudioManager* Instance = nullptr;

  float masterVolume = 0.5f;
  float masterVolumeBG = 0.2f;
  // Left empty, it is filled from the synthesised effects when the manager is created.
  std::vector<Sound> sounds;
  std::optional<Sound> soundBG;
  AudioPlayerId bgSource;

  AudioManager() = default;

  // Layout settings, all optional:
  //   { "sounds": { "Heartbeat": { "volume": 0.8, "loop": false } },
  //     "soundBG": { "volume": 0.6 } }      or "soundBG": false for no background track
  void Configure(const LayoutNode& config);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  void Play(const std::string& name);
  void Stop(const std::string& name);
  // Battle's weapon and mutant sounds: plays once at baseVolume (clamped to [0, 1]) times the
  // effects volume; the player goes away when the clip has ended.
  void PlayOneShot(const AudioClip& clip, float baseVolume);

  void SetMasterVolume(float value);
  void SetMasterBGVolume(float value);
  [[nodiscard]] float GetMasterVolume() const { return masterVolume; }
  [[nodiscard]] float GetMasterBGVolume() const { return masterVolumeBG; }

  void UpdateAllVolumes();
  void UpdateBGVolume();
  void SaveSettings();
  void LoadSettings();

  // The table entry of that name, or null.
  [[nodiscard]] const Sound* FindSound(std::string_view name) const;

 private:
  struct SoundSettings {
    std::optional<float> volume;
    std::optional<bool> loop;
  };

 public:
  // What the layout says; a copy fills its own table and players from it when it wakes, and
  // reads the volumes from the preferences.
  struct Settings {
    std::map<std::string, SoundSettings, std::less<>> soundSettings;
    std::optional<float> bgTrackVolume;
    bool withBackground = true;
  } settings;

 private:
  [[nodiscard]] bool IsTheInstance() const { return Instance == this; }
  [[nodiscard]] float BGTrackVolume() const;
  void FillTable();
  void KeepAcrossLoads();

  // Clips are made (and players created) after the first frame is shown.
  bool clipsPending = false;
  Routine MakeClipsAfterFirstFrame();
  void StartBackground();
};

}  // namespace ash
