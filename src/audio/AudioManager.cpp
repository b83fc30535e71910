/*
 * Keeps a table of named effects and a background track, and drives the backend's players for
 * them. Configure only records the layout's wishes, so it has to run before Awake, which claims
 * Instance, turns the wishes into the table and reads the stored volumes. Start then launches the
 * routine that makes the clips and, after them, the players. Until that is done the sources hold
 * id 0 and a named sound plays nothing. Effects and background have separate volumes, each
 * multiplied by the sound's own.
 */
#include "audio/AudioManager.h"

#include <algorithm>

#include "audio/SoundSynth.h"
#include "platform/Invariant.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/scene/Clock.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace ash {

void AudioManager::Configure(const LayoutNode& config) {
  if (!config.is_object()) return;
  if (const LayoutNode* it = layout::Record(config, "sounds")) {
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
      // The entry is made even when its value is unusable, so FillTable still warns about an
      // unknown name. Fields left unset keep the table's values.
      SoundSettings& sound = settings.soundSettings[entry.key()];
      if (auto v = entry->find("volume"); entry->is_object() && v != entry->end() && v->is_number()) {
        sound.volume = v->get<float>();
      }
      if (auto l = entry->find("loop"); entry->is_object() && l != entry->end() && l->is_boolean()) {
        sound.loop = l->get<bool>();
      }
    }
  }
  if (const LayoutNode* it = layout::Find(config, "soundBG"); it) {
    if (it->is_boolean()) {
      settings.withBackground = it->get<bool>();
    } else if (it->is_object()) {
      settings.withBackground = true;
      if (auto v = it->find("volume"); v != it->end() && v->is_number()) settings.bgTrackVolume = v->get<float>();
    }
  }
}

void AudioManager::Awake() {
  // A duplicate leaves before clipsPending is set, so its Start makes no players, and its
  // OnDestroy leaves the first manager's players alone.
  if (Instance && Instance != this) {
    if (Scene* scene = GetScene()) scene->Destroy(gameObject);
    return;
  }
  Instance = this;
  KeepAcrossLoads();
  FillTable();
  LoadSettings();

  // The clips are synthesised by code, which takes a moment: the first frame is shown first.
  clipsPending = true;
}

void AudioManager::Start() {
  if (IsTheInstance() && clipsPending) StartRoutine(MakeClipsAfterFirstFrame());
}

Routine AudioManager::MakeClipsAfterFirstFrame() {
  co_await NextFrame();
  for (Sound& sound : sounds) {
    if (!sound.clip) sound.clip = SoundSynth::Get(sound.name);
  }
  if (soundBG && !soundBG->clip) soundBG->clip = SoundSynth::Get(SoundSynth::kBackground);
  // The device may still be opening on its own thread; the frames go on meanwhile.
  if (!AudioBackend::Settled()) co_await WaitUntil([] { return AudioBackend::Settled(); });
  clipsPending = false;
  // Fetched only after the wait: earlier, Current() would block the frame until the device had
  // settled.
  AudioBackend& backend = AudioBackend::Current();
  for (Sound& sound : sounds) {
    // Reads masterVolume now, so a change made during the wait is not lost. With 0.5 and a sound
    // volume of 0.8 the player starts at 0.4.
    if (sound.clip) sound.source = backend.CreatePlayer(sound.clip, sound.loop, masterVolume * sound.volume);
  }
  if (soundBG && soundBG->clip) StartBackground();
}

// Needs soundBG with a clip. The track loops whatever its own loop flag says.
void AudioManager::StartBackground() {
  AudioBackend& backend = AudioBackend::Current();
  bgSource = backend.CreatePlayer(soundBG->clip, true, BGTrackVolume());
  backend.Play(bgSource);
}

void AudioManager::KeepAcrossLoads() {
  Scene* scene = GetScene();
  if (!ASH_INVARIANT(scene, "the manager wakes inside a scene")) return;
  // Keeping the top-level object it was authored under (a screen's canvas) would carry that whole
  // screen into the next scene, so the manager's own object moves to the top first.
  if (gameObject->Parent() != &scene->Root()) gameObject->SetParent(&scene->Root());
  gameObject->dontDestroyOnLoad = true;
}

// An authored table is kept as it is; an empty one gets the effect names but not the battle
// sounds, which come through PlayOneShot. Layout wishes go on top, and withBackground false drops
// even an authored track.
void AudioManager::FillTable() {
  if (sounds.empty()) {
    for (std::string_view name : SoundSynth::EffectNames()) {
      sounds.push_back(Sound{std::string(name), nullptr, 1.0f, false, {}});
    }
  }
  for (const auto& [name, wish] : settings.soundSettings) {
    const std::string& wanted = name;  // the fuzz build's clang cannot capture a binding
    auto it = std::find_if(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == wanted; });
    if (it == sounds.end()) {
      Log::Warning("[AudioManager] Налаштування для невідомого звуку '" + name + "' пропущено.");
      continue;
    }
    if (wish.volume) it->volume = *wish.volume;
    if (wish.loop) it->loop = *wish.loop;
  }
  if (!settings.withBackground) {
    soundBG.reset();
  } else if (!soundBG) {
    soundBG = Sound{std::string(SoundSynth::kBackground), nullptr, 1.0f, true, {}};
  }
  if (soundBG && settings.bgTrackVolume) soundBG->volume = *settings.bgTrackVolume;
}

// Current() waits while a device is opening, so the Settled() test keeps the frame from stalling
// here.
void AudioManager::Update() {
  // Sound runs in real time, so one-shots end on the unscaled clock even while the game is paused.
  if (IsTheInstance() && AudioBackend::Settled()) AudioBackend::Current().ReapOneShots(Time::UnscaledNow());
}

// Clearing Instance lets a later manager take over. Sources that never got a player hold id 0,
// which the backend ignores.
void AudioManager::OnDestroy() {
  if (!IsTheInstance()) return;
  Instance = nullptr;
  AudioBackend& backend = AudioBackend::Current();
  for (Sound& sound : sounds) {
    backend.DestroyPlayer(sound.source);
    sound.source = {};
  }
  backend.DestroyPlayer(bgSource);
  bgSource = {};
}

void AudioManager::OnApplicationQuit() {
  // A duplicate waiting for the end of the frame must not write its defaults over the settings.
  if (IsTheInstance()) SaveSettings();
}

const Sound* AudioManager::FindSound(std::string_view name) const {
  for (const Sound& sound : sounds) {
    if (sound.name == name) return &sound;
  }
  return nullptr;
}

// Sets the volume again before each start, so a direct change to the public masterVolume or to the
// table is heard at the next Play.
void AudioManager::Play(const std::string& name) {
  const Sound* sound = FindSound(name);
  if (!sound) {
    Log::Warning("Sound '" + name + "' не знайдено!");
    return;
  }
  AudioBackend& backend = AudioBackend::Current();
  backend.SetVolume(sound->source, masterVolume * sound->volume);
  backend.Play(sound->source);
}

void AudioManager::Stop(const std::string& name) {
  if (const Sound* sound = FindSound(name)) AudioBackend::Current().Stop(sound->source);
}

// The volume is fixed at the start: 1.5 is clamped to 1 and, at a masterVolume of 0.5, plays at
// 0.5. Later changes miss it, because UpdateAllVolumes walks only the table.
void AudioManager::PlayOneShot(const AudioClip& clip, float baseVolume) {
  if (!clip) return;
  AudioBackend::Current().PlayOneShot(clip, ClampVolume(baseVolume) * masterVolume, Time::UnscaledNow());
}

void AudioManager::SetMasterVolume(float value) {
  masterVolume = ClampVolume(value);
  UpdateAllVolumes();
  SaveSettings();
}

void AudioManager::SetMasterBGVolume(float value) {
  masterVolumeBG = ClampVolume(value);
  UpdateBGVolume();
  SaveSettings();
}

void AudioManager::UpdateAllVolumes() {
  AudioBackend& backend = AudioBackend::Current();
  for (const Sound& sound : sounds) {
    if (sound.source.Valid()) backend.SetVolume(sound.source, masterVolume * sound.volume);
  }
}

float AudioManager::BGTrackVolume() const {
  const float own = soundBG && soundBG->volume > 0.0f ? soundBG->volume : 1.0f;
  return own * masterVolumeBG;
}

void AudioManager::UpdateBGVolume() {
  if (bgSource.Valid()) AudioBackend::Current().SetVolume(bgSource, BGTrackVolume());
}

void AudioManager::SaveSettings() {
  Preferences& prefs = Preferences::Instance();
  prefs.SetFloat(KEY_MASTER, masterVolume);
  prefs.SetFloat(KEY_BG, masterVolumeBG);
  prefs.Save();
}

// A missing key keeps the member's default. Stored values are clamped, so one out of range or NaN
// never reaches the players.
void AudioManager::LoadSettings() {
  const Preferences& prefs = Preferences::Instance();
  if (prefs.HasKey(KEY_MASTER)) masterVolume = ClampVolume(prefs.GetFloat(KEY_MASTER, masterVolume));
  if (prefs.HasKey(KEY_BG)) masterVolumeBG = ClampVolume(prefs.GetFloat(KEY_BG, masterVolumeBG));
}

}  // namespace ash
