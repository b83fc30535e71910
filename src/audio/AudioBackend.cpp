// Where sound goes: a silent backend, our own mixing on an SDL audio device, and the choice between them.
// Sections: one-shots shared by every backend, silent backend, mixing, device backend, choosing the backend.
#include "audio/AudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/io/Log.h"
#include "platform/scene/Clock.h"

namespace ash {

// In seconds, with one sample per moment of sound: 11025 samples at a rate of 22050 last 0.5. A
// rate of zero or less gives 0 instead of a division by zero.
float AudioClipData::Length() const {
  return sampleRate > 0 ? static_cast<float>(static_cast<double>(samples.size()) / sampleRate) : 0.0f;
}

AudioClip MakeAudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate) {
  auto clip = std::make_shared<AudioClipData>();
  clip->name = std::move(name);
  clip->sampleRate = sampleRate;
  clip->samples = std::move(samples);
  return clip;
}

float ClampVolume(float value) {
  // std::clamp would hand NaN back unchanged, since both its comparisons are false, and one such
  // voice would spoil the whole mix.
  if (std::isnan(value)) return 0.0f;
  return std::clamp(value, 0.0f, 1.0f);
}

// --- one-shots shared by every backend --------------------------------------------------------

AudioPlayerId AudioBackend::NextPlayerId() {
  // Ids count up from 1 across all backends and are not reused, so an id kept from a replaced
  // backend cannot match a player in the next one. The counter has no lock.
  static std::uint64_t last = 0;
  return AudioPlayerId{++last};
}

// Creates a player that does not loop, notes when its clip ends and starts it. `now` must come
// from the same clock that ReapOneShots is given, because the two are compared there. A null clip
// creates nothing and gives an empty id.
AudioPlayerId AudioBackend::PlayOneShot(AudioClip clip, float volume, double now) {
  if (!clip) return {};
  // Worked out before the clip is moved into the player below.
  const double end = now + clip->Length();
  AudioPlayerId id = CreatePlayer(std::move(clip), false, volume);
  if (!id.Valid()) return {};
  oneShotEnds[id.value] = end;
  Play(id);
  return id;
}

void AudioBackend::ReapOneShots(double now) {
  // The same allowance as the scene's timers, so a clip exactly N fixed steps long goes on time.
  constexpr double kTimeEpsilon = 1e-6;
  for (auto it = oneShotEnds.begin(); it != oneShotEnds.end();) {
    if (now + kTimeEpsilon >= it->second || !HasPlayer(AudioPlayerId{it->first})) {
      DestroyPlayer(AudioPlayerId{it->first});
      it = oneShotEnds.erase(it);
    } else {
      ++it;
    }
  }
}

// --- silent backend ---------------------------------------------------------------------------

AudioPlayerId SilentAudioBackend::CreatePlayer(AudioClip clip, bool loop, float volume) {
  AudioPlayerId id = NextPlayerId();
  SilentPlayerState& state = players[id.value];
  state.clip = std::move(clip);
  state.loop = loop;
  state.volume = ClampVolume(volume);
  Record(AudioCall::Kind::Create, id, state);
  return id;
}

void SilentAudioBackend::DestroyPlayer(AudioPlayerId id) {
  auto it = players.find(id.value);
  if (it == players.end()) return;
  // Recorded before the erase, because the entry is made from the state that is about to go.
  Record(AudioCall::Kind::Destroy, id, it->second);
  players.erase(it);
}

// Starts the clip from its beginning even if it is already playing: the start time is renewed and
// playCount grows with each call.
void SilentAudioBackend::Play(AudioPlayerId id) {
  auto it = players.find(id.value);
  if (it == players.end()) return;
  it->second.playing = true;
  it->second.startedAt = Time::UnscaledNow();
  ++it->second.playCount;
  Record(AudioCall::Kind::Play, id, it->second);
}

void SilentAudioBackend::Stop(AudioPlayerId id) {
  auto it = players.find(id.value);
  if (it == players.end()) return;
  it->second.playing = false;
  Record(AudioCall::Kind::Stop, id, it->second);
}

void SilentAudioBackend::SetVolume(AudioPlayerId id, float volume) {
  auto it = players.find(id.value);
  if (it == players.end()) return;
  it->second.volume = ClampVolume(volume);
  // Recorded after the change, so the entry holds the clamped volume: a request for 1.5 is logged
  // as 1.
  Record(AudioCall::Kind::SetVolume, id, it->second);
}

void SilentAudioBackend::SetLoop(AudioPlayerId id, bool loop) {
  auto it = players.find(id.value);
  if (it == players.end()) return;
  it->second.loop = loop;
  Record(AudioCall::Kind::SetLoop, id, it->second);
}

bool SilentAudioBackend::HasPlayer(AudioPlayerId id) const { return players.count(id.value) > 0; }

// Worked out from the clock, because `playing` stays true after a clip has run out; only Stop
// clears it. A looping player with samples plays until stopped, and if its loop is turned off
// after one full length has passed, it counts as finished at once.
bool SilentAudioBackend::IsPlaying(AudioPlayerId id) const {
  const SilentPlayerState* state = State(id);
  if (!state || !state->playing || !state->clip) return false;
  if (state->loop) return !state->clip->samples.empty();
  return Time::UnscaledNow() < state->startedAt + state->clip->Length();
}

float SilentAudioBackend::Volume(AudioPlayerId id) const {
  const SilentPlayerState* state = State(id);
  return state ? state->volume : 0.0f;
}

bool SilentAudioBackend::Loops(AudioPlayerId id) const {
  const SilentPlayerState* state = State(id);
  return state && state->loop;
}

// Null for an unknown id. The pointer leads into the player table, so it must not be kept past the
// player's destruction.
const SilentPlayerState* SilentAudioBackend::State(AudioPlayerId id) const {
  auto it = players.find(id.value);
  return it == players.end() ? nullptr : &it->second;
}

int SilentAudioBackend::CountCalls(AudioCall::Kind kind, std::string_view clipName) const {
  return static_cast<int>(std::count_if(
      calls.begin(), calls.end(), [&](const AudioCall& call) { return call.kind == kind && call.clip == clipName; }));
}

// Copies the clip's name and the settings, so an entry stays as it was when the player later
// changes or goes. A player without a clip is logged under an empty name.
void SilentAudioBackend::Record(AudioCall::Kind kind, AudioPlayerId id, const SilentPlayerState& state) {
  calls.push_back({kind, id, state.clip ? state.clip->name : std::string(), state.volume, state.loop});
}

// --- mixing ----------------------------------------------------------------------------------

void MixVoices(std::map<std::uint64_t, MixVoice>& voices, std::int16_t* out, int frames, int rate) {
  // In pieces, so the sum needs no allocation on the sound thread.
  constexpr int kPiece = 512;
  float sum[kPiece];
  for (int done = 0; done < frames; done += kPiece) {
    // The last piece may be shorter: 1200 frames are mixed as 512, 512 and 176.
    const int n = std::min(kPiece, frames - done);
    std::fill(sum, sum + n, 0.0f);
    for (auto& [id, voice] : voices) {
      // The test for samples also protects the code below: fmod by a size of zero gives NaN, and
      // front() needs an element.
      if (!voice.playing || !voice.clip || voice.clip->samples.empty() || rate <= 0) continue;
      const auto& samples = voice.clip->samples;
      const double size = static_cast<double>(samples.size());
      // How far to move in the clip for each output frame: a clip at 22050 mixed at 44100 moves by
      // 0.5, so every second frame falls between two samples.
      const double step = static_cast<double>(voice.clip->sampleRate) / rate;
      for (int i = 0; i < n; ++i) {
        // Tested before each read, so `at` below is always a valid index, even when a step jumps
        // past the end.
        if (voice.position >= size) {
          if (!voice.loop) {
            voice.playing = false;
            break;
          }
          // Keeps the overshoot instead of going back to 0, so the loop stays in time: position
          // 100.5 in a clip of 100 samples goes on from 0.5.
          voice.position = std::fmod(voice.position, size);
        }
        // Between two samples, the line between them (a clip kept at a lower rate plays smooth);
        // past the last, the first again when looping, silence otherwise.
        const auto at = static_cast<size_t>(voice.position);
        const double frac = voice.position - static_cast<double>(at);
        const double next = at + 1 < samples.size() ? samples[at + 1] : voice.loop ? samples.front() : 0.0;
        // Samples 100 and 200 with a fraction of 0.25 add 125 times the volume.
        sum[i] += voice.volume * static_cast<float>(samples[at] + (next - samples[at]) * frac);
        voice.position += step;
      }
      // Without this, a clip ending exactly at the edge of a piece would still count as playing
      // until the next piece is mixed.
      if (!voice.loop && voice.position >= size) voice.playing = false;  // ended with this piece
    }
    for (int i = 0; i < n; ++i) {
      // Voices are added in float and limited once, after the last of them: 30000 and 10000 come
      // out as 32767 instead of wrapping round to a negative value.
      const auto v = static_cast<std::int16_t>(std::lround(std::clamp(sum[i], -32768.0f, 32767.0f)));
      // The mono mix goes to both left and right, so `out` needs room for twice `frames` values.
      out[2 * (done + i)] = v;
      out[2 * (done + i) + 1] = v;
    }
  }
}

// --- device backend ---------------------------------------------------------------------------

namespace {

constexpr int kMaxPlaying = 256;  // far beyond what one screen plays at once

// Plays the clips through one SDL audio device, mixed by MixVoices on SDL's sound thread: every
// player is a voice that reads its clip in place (no copy per player), and SDL converts the
// 16-bit stereo mix to whatever the device takes.
class DeviceAudioBackend final : public AudioBackend {
 public:
  ~DeviceAudioBackend() override {
    if (device == 0) return;
    // Closing ends the callbacks before `voices` is destroyed. When `device` is 0 there is nothing
    // to undo, as a failed Open has already released the audio subsystem itself.
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = [](void* self, Uint8* stream, int bytes) {
      auto* backend = static_cast<DeviceAudioBackend*>(self);
      // A frame is four bytes, two channels of 16 bits, so 4096 bytes are 1024 frames. SDL holds
      // the device's lock during the callback, which is what makes Lock below keep the two threads
      // apart.
      MixVoices(backend->voices, reinterpret_cast<std::int16_t*>(stream), bytes / 4, kAudioSampleRate);
    };
    // The callback keeps this address, so the object must stay in place; handing over the
    // unique_ptr that owns it does not move it.
    want.userdata = this;
    // The last 0 allows no changes to the format, so the callback can rely on getting exactly what
    // `want` asks for.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
      error = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    // SDL opens a device paused; no callback runs until this call.
    SDL_PauseAudioDevice(device, 0);
    return true;
  }

  [[nodiscard]] bool IsSilent() const override { return false; }

  AudioPlayerId CreatePlayer(AudioClip clip, bool loop, float volume) override {
    AudioPlayerId id = NextPlayerId();
    const Lock lock(device);
    MixVoice& voice = voices[id.value];
    voice.clip = std::move(clip);
    voice.loop = loop;
    voice.volume = ClampVolume(volume);
    return id;
  }

  void DestroyPlayer(AudioPlayerId id) override {
    // Declared ahead of the lock, so it is destroyed after the lock is released. If this was the
    // last reference, freeing the samples does not hold up the sound thread.
    AudioClip last;  // freed outside the lock
    const Lock lock(device);
    auto it = voices.find(id.value);
    if (it == voices.end()) return;
    last = std::move(it->second.clip);
    voices.erase(it);
  }

  void Play(AudioPlayerId id) override {
    const Lock lock(device);
    auto it = voices.find(id.value);
    if (it == voices.end() || !it->second.clip) return;
    // The limit applies to voices that would start anew; one already playing may be restarted. At
    // the limit the call does nothing, and the voice stays silent.
    if (!it->second.playing && PlayingCount() >= kMaxPlaying) return;
    it->second.position = 0;
    it->second.playing = true;
  }

  // Not a pause: the position is left alone, but the next Play starts again from 0.
  void Stop(AudioPlayerId id) override {
    const Lock lock(device);
    if (auto it = voices.find(id.value); it != voices.end()) it->second.playing = false;
  }

  void SetVolume(AudioPlayerId id, float volume) override {
    const Lock lock(device);
    if (auto it = voices.find(id.value); it != voices.end()) it->second.volume = ClampVolume(volume);
  }

  void SetLoop(AudioPlayerId id, bool loop) override {
    const Lock lock(device);
    if (auto it = voices.find(id.value); it != voices.end()) it->second.loop = loop;
  }

  [[nodiscard]] bool HasPlayer(AudioPlayerId id) const override {
    const Lock lock(device);
    return voices.count(id.value) > 0;
  }

  // Reads the flag that MixVoices clears when a clip runs out, so the answer follows what has been
  // mixed, not the clock.
  [[nodiscard]] bool IsPlaying(AudioPlayerId id) const override {
    const Lock lock(device);
    auto it = voices.find(id.value);
    return it != voices.end() && it->second.playing;
  }

  [[nodiscard]] float Volume(AudioPlayerId id) const override {
    const Lock lock(device);
    auto it = voices.find(id.value);
    return it == voices.end() ? 0.0f : it->second.volume;
  }

  [[nodiscard]] bool Loops(AudioPlayerId id) const override {
    const Lock lock(device);
    auto it = voices.find(id.value);
    return it != voices.end() && it->second.loop;
  }

  [[nodiscard]] int PlayerCount() const override {
    const Lock lock(device);
    return static_cast<int>(voices.size());
  }

 private:
  // The sound thread reads the voices while it mixes: every change holds the device's lock.
  struct Lock {
    explicit Lock(SDL_AudioDeviceID d) : device(d) { SDL_LockAudioDevice(device); }
    ~Lock() { SDL_UnlockAudioDevice(device); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    SDL_AudioDeviceID device;
  };

  // Takes no lock of its own; the caller must hold it.
  [[nodiscard]] int PlayingCount() const {
    return static_cast<int>(
        std::count_if(voices.begin(), voices.end(), [](const auto& entry) { return entry.second.playing; }));
  }

  SDL_AudioDeviceID device = 0;
  std::map<std::uint64_t, MixVoice> voices;
};

std::unique_ptr<AudioBackend>& CurrentBackend() {
  static std::unique_ptr<AudioBackend> backend;
  return backend;
}

// A device being opened on its own thread; only the main thread touches this.
struct PendingDevice {
  SDL_Thread* thread = nullptr;  // an SDL thread: SDL frees its per-thread error text when it ends
  // Set as the opening thread's last write. The fields below belong to that thread until this
  // reads true or the thread has been joined.
  std::atomic<bool> done{false};
  std::unique_ptr<DeviceAudioBackend> device;
  std::string error;
  bool opened = false;
};
std::unique_ptr<PendingDevice>& Pending() {
  static std::unique_ptr<PendingDevice> pending;
  return pending;
}

// Puts the outcome of an opening in place. If it failed, the device object is dropped and the
// silent backend takes over, so callers have a backend either way.
void InstallDevice(std::unique_ptr<DeviceAudioBackend> device, bool opened, const std::string& error) {
  auto& backend = CurrentBackend();
  if (!opened) {
    Log::Warning("[Audio] Немає звукового пристрою, гра йде без звуку: " + error);
    backend = std::make_unique<SilentAudioBackend>();
    return;
  }
  backend = std::move(device);
}

}  // namespace

// --- choosing the backend ---------------------------------------------------------------------

AudioBackend& AudioBackend::Current() {
  // Blocks while a device is still being opened in the background; a caller that must not wait can
  // poll Settled first.
  FinishOpening();
  auto& backend = CurrentBackend();
  if (!backend) backend = std::make_unique<SilentAudioBackend>();
  return *backend;
}

void AudioBackend::UseSilent() {
  FinishOpening();
  auto& backend = CurrentBackend();
  backend.reset();  // a device is closed before anything else opens
  backend = std::make_unique<SilentAudioBackend>();
}

// Opens on the calling thread. False means that the silent backend was installed instead, so sound
// calls still work.
bool AudioBackend::TryUseDevice() {
  FinishOpening();
  CurrentBackend().reset();
  auto device = std::make_unique<DeviceAudioBackend>();
  std::string error;
  const bool opened = device->Open(error);
  InstallDevice(std::move(device), opened, error);
  return opened;
}

void AudioBackend::OpenDeviceInBackground() {
#if defined(__EMSCRIPTEN__)
  // The browser build has no threads; there opening only makes the page's audio context, at once.
  TryUseDevice();
  return;
#endif
  // An earlier opening is finished first; otherwise its record would be replaced and freed below
  // while its thread still wrote to it.
  FinishOpening();
  CurrentBackend().reset();
  auto pending = std::make_unique<PendingDevice>();
  pending->device = std::make_unique<DeviceAudioBackend>();
  // The thread works through this plain pointer, which stays good when ownership moves to
  // Pending(), since the object itself does not move.
  PendingDevice* p = pending.get();
  auto open = [](void* data) -> int {
    auto* job = static_cast<PendingDevice*>(data);
    job->opened = job->device->Open(job->error);
    // The release pairs with the acquire in Settled: whoever sees true here also sees `opened`,
    // `error` and the opened device.
    job->done.store(true, std::memory_order_release);
    return 0;
  };
  p->thread = SDL_CreateThread(open, "ash-audio-open", p);
  // In that case `done` is already true and `thread` stays null, so FinishOpening installs the
  // result without waiting.
  if (!p->thread) open(p);  // no thread to be had: open it here
  Pending() = std::move(pending);
}

// A poll that does not wait for the thread: false while it is at work. Once it is done, this call
// also installs the result, and with nothing pending it simply returns true.
bool AudioBackend::Settled() {
  auto& pending = Pending();
  if (pending && !pending->done.load(std::memory_order_acquire)) return false;
  FinishOpening();
  return true;
}

void AudioBackend::FinishOpening() {
  auto& pending = Pending();
  if (!pending) return;
  // Moving it out empties Pending(), so the result is installed once and later calls return at the
  // test above.
  std::unique_ptr<PendingDevice> finished = std::move(pending);
  // Joining waits for the thread if need be, frees its handle and makes its writes visible here,
  // whether or not `done` was looked at.
  if (finished->thread) SDL_WaitThread(finished->thread, nullptr);
  InstallDevice(std::move(finished->device), finished->opened, finished->error);
}

void AudioBackend::Shutdown() {
  // A thread still opening the device must end first, so that its device is installed and then
  // closed by the reset below.
  FinishOpening();
  CurrentBackend().reset();
}

// Null when a device is in use. It goes through Current, so it too may wait for an opening, and it
// creates the silent backend if there is none yet.
SilentAudioBackend* AudioBackend::Silent() { return dynamic_cast<SilentAudioBackend*>(&Current()); }

}  // namespace ash
