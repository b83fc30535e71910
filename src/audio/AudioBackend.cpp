// Where sound goes: a silent backend, SDL2_mixer, and the choice between them.
// Sections: one-shots shared by every backend, silent backend, SDL2_mixer backend, choosing the backend.
#include "audio/AudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/io/Log.h"
#include "platform/scene/Clock.h"

namespace ash {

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
  if (std::isnan(value)) return 0.0f;
  return std::clamp(value, 0.0f, 1.0f);
}

// --- one-shots shared by every backend --------------------------------------------------------

AudioPlayerId AudioBackend::NextPlayerId() {
  static std::uint64_t last = 0;
  return AudioPlayerId{++last};
}

AudioPlayerId AudioBackend::PlayOneShot(AudioClip clip, float volume, double now) {
  if (!clip) return {};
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
  Record(AudioCall::Kind::Destroy, id, it->second);
  players.erase(it);
}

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
  Record(AudioCall::Kind::SetVolume, id, it->second);
}

void SilentAudioBackend::SetLoop(AudioPlayerId id, bool loop) {
  auto it = players.find(id.value);
  if (it == players.end()) return;
  it->second.loop = loop;
  Record(AudioCall::Kind::SetLoop, id, it->second);
}

bool SilentAudioBackend::HasPlayer(AudioPlayerId id) const { return players.count(id.value) > 0; }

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

const SilentPlayerState* SilentAudioBackend::State(AudioPlayerId id) const {
  auto it = players.find(id.value);
  return it == players.end() ? nullptr : &it->second;
}

int SilentAudioBackend::CountCalls(AudioCall::Kind kind, std::string_view clipName) const {
  return static_cast<int>(std::count_if(
      calls.begin(), calls.end(), [&](const AudioCall& call) { return call.kind == kind && call.clip == clipName; }));
}

void SilentAudioBackend::Record(AudioCall::Kind kind, AudioPlayerId id, const SilentPlayerState& state) {
  calls.push_back({kind, id, state.clip ? state.clip->name : std::string(), state.volume, state.loop});
}

// --- SDL2_mixer backend -----------------------------------------------------------------------

namespace {

constexpr int kFirstChannelCount = 32;
constexpr int kMaxChannelCount = 256;  // far beyond what one screen plays at once

int MixVolume(float volume) { return static_cast<int>(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME)); }

// Each player gets its own chunk converted to the device's format; the mixer picks a free
// channel for it at every Play. A channel whose sound has ended is free for anyone, so a player
// only still holds its channel while the channel's owner entry names it.
class DeviceAudioBackend final : public AudioBackend {
 public:
  ~DeviceAudioBackend() override {
    if (!open) return;
    Mix_HaltChannel(-1);
    for (auto& [id, player] : players) {
      if (player.chunk) Mix_FreeChunk(player.chunk);
    }
    players.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    if (Mix_OpenAudio(kAudioSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
      error = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    open = true;
    Mix_QuerySpec(&deviceRate, &deviceFormat, &deviceChannels);
    channelOwner.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannelCount)), 0);
    return true;
  }

  [[nodiscard]] bool IsSilent() const override { return false; }

  AudioPlayerId CreatePlayer(AudioClip clip, bool loop, float volume) override {
    AudioPlayerId id = NextPlayerId();
    Player& player = players[id.value];
    player.clip = std::move(clip);
    player.loop = loop;
    player.volume = ClampVolume(volume);
    Convert(player);
    return id;
  }

  void DestroyPlayer(AudioPlayerId id) override {
    auto it = players.find(id.value);
    if (it == players.end()) return;
    if (int channel = OwnedChannel(id, it->second); channel >= 0) {
      Mix_HaltChannel(channel);
      channelOwner[static_cast<size_t>(channel)] = 0;
    }
    if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
    players.erase(it);
  }

  void Play(AudioPlayerId id) override {
    auto it = players.find(id.value);
    if (it == players.end() || !it->second.chunk) return;
    Player& player = it->second;
    int channel = OwnedChannel(id, player);
    if (channel >= 0) {
      Mix_HaltChannel(channel);
    } else {
      channel = FreeChannel();
      if (channel < 0) return;
      if (std::uint64_t previous = channelOwner[static_cast<size_t>(channel)]; previous != 0) {
        if (auto old = players.find(previous); old != players.end()) old->second.channel = -1;
      }
      channelOwner[static_cast<size_t>(channel)] = id.value;
      player.channel = channel;
    }
    // The volume goes first, so the first mixed block is already at the right level.
    Mix_Volume(channel, MixVolume(player.volume));
    if (Mix_PlayChannel(channel, player.chunk, player.loop ? -1 : 0) < 0) {
      channelOwner[static_cast<size_t>(channel)] = 0;
      player.channel = -1;
    }
  }

  void Stop(AudioPlayerId id) override {
    auto it = players.find(id.value);
    if (it == players.end()) return;
    if (int channel = OwnedChannel(id, it->second); channel >= 0) Mix_HaltChannel(channel);
  }

  void SetVolume(AudioPlayerId id, float volume) override {
    auto it = players.find(id.value);
    if (it == players.end()) return;
    it->second.volume = ClampVolume(volume);
    if (int channel = OwnedChannel(id, it->second); channel >= 0) Mix_Volume(channel, MixVolume(it->second.volume));
  }

  void SetLoop(AudioPlayerId id, bool loop) override {
    auto it = players.find(id.value);
    if (it != players.end()) it->second.loop = loop;
  }

  [[nodiscard]] bool HasPlayer(AudioPlayerId id) const override { return players.count(id.value) > 0; }

  [[nodiscard]] bool IsPlaying(AudioPlayerId id) const override {
    auto it = players.find(id.value);
    if (it == players.end()) return false;
    const int channel = OwnedChannel(id, it->second);
    return channel >= 0 && Mix_Playing(channel) != 0;
  }

  [[nodiscard]] float Volume(AudioPlayerId id) const override {
    auto it = players.find(id.value);
    return it == players.end() ? 0.0f : it->second.volume;
  }

  [[nodiscard]] bool Loops(AudioPlayerId id) const override {
    auto it = players.find(id.value);
    return it != players.end() && it->second.loop;
  }

  [[nodiscard]] int PlayerCount() const override { return static_cast<int>(players.size()); }

 private:
  struct Player {
    AudioClip clip;
    std::vector<Uint8> pcm;  // the chunk's samples; Mix_QuickLoad_RAW does not own them
    Mix_Chunk* chunk = nullptr;
    float volume = 1.0f;
    bool loop = false;
    int channel = -1;
  };

  [[nodiscard]] int OwnedChannel(AudioPlayerId id, const Player& player) const {
    if (player.channel < 0 || static_cast<size_t>(player.channel) >= channelOwner.size()) return -1;
    return channelOwner[static_cast<size_t>(player.channel)] == id.value ? player.channel : -1;
  }

  int FreeChannel() {
    for (size_t i = 0; i < channelOwner.size(); ++i) {
      if (Mix_Playing(static_cast<int>(i)) == 0) return static_cast<int>(i);
    }
    const int count = static_cast<int>(channelOwner.size());
    if (count >= kMaxChannelCount) return -1;
    channelOwner.resize(static_cast<size_t>(Mix_AllocateChannels(std::min(count * 2, kMaxChannelCount))), 0);
    return static_cast<int>(channelOwner.size()) > count ? count : -1;
  }

  void Convert(Player& player) {
    if (!player.clip || player.clip->samples.empty()) return;
    const auto& samples = player.clip->samples;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, player.clip->sampleRate, deviceFormat,
                          static_cast<Uint8>(deviceChannels), deviceRate) < 0) {
      Log::Error("[Audio] Не вдалося перетворити звук '" + player.clip->name + "': " + SDL_GetError());
      return;
    }
    const size_t bytes = samples.size() * sizeof(std::int16_t);
    cvt.len = static_cast<int>(bytes);
    player.pcm.assign(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)), 0);
    std::memcpy(player.pcm.data(), samples.data(), bytes);
    cvt.buf = player.pcm.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
      Log::Error("[Audio] Не вдалося перетворити звук '" + player.clip->name + "': " + SDL_GetError());
      player.pcm.clear();
      return;
    }
    player.pcm.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes);
    player.chunk = Mix_QuickLoad_RAW(player.pcm.data(), static_cast<Uint32>(player.pcm.size()));
  }

  bool open = false;
  int deviceRate = kAudioSampleRate;
  Uint16 deviceFormat = AUDIO_S16SYS;
  int deviceChannels = 2;
  std::map<std::uint64_t, Player> players;  // map nodes stay put, so pcm buffers never move
  std::vector<std::uint64_t> channelOwner;  // player id per mixer channel, 0 for none
};

std::unique_ptr<AudioBackend>& CurrentBackend() {
  static std::unique_ptr<AudioBackend> backend;
  return backend;
}

// A device being opened on its own thread; only the main thread touches this.
struct PendingDevice {
  SDL_Thread* thread = nullptr;  // an SDL thread: SDL frees its per-thread error text when it ends
  std::atomic<bool> done{false};
  std::unique_ptr<DeviceAudioBackend> device;
  std::string error;
  bool opened = false;
};
std::unique_ptr<PendingDevice>& Pending() {
  static std::unique_ptr<PendingDevice> pending;
  return pending;
}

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
  FinishOpening();
  CurrentBackend().reset();
  auto pending = std::make_unique<PendingDevice>();
  pending->device = std::make_unique<DeviceAudioBackend>();
  PendingDevice* p = pending.get();
  auto open = [](void* data) -> int {
    auto* job = static_cast<PendingDevice*>(data);
    job->opened = job->device->Open(job->error);
    job->done.store(true, std::memory_order_release);
    return 0;
  };
  p->thread = SDL_CreateThread(open, "ash-audio-open", p);
  if (!p->thread) open(p);  // no thread to be had: open it here
  Pending() = std::move(pending);
}

bool AudioBackend::Settled() {
  auto& pending = Pending();
  if (pending && !pending->done.load(std::memory_order_acquire)) return false;
  FinishOpening();
  return true;
}

void AudioBackend::FinishOpening() {
  auto& pending = Pending();
  if (!pending) return;
  std::unique_ptr<PendingDevice> finished = std::move(pending);
  if (finished->thread) SDL_WaitThread(finished->thread, nullptr);
  InstallDevice(std::move(finished->device), finished->opened, finished->error);
}

void AudioBackend::Shutdown() {
  FinishOpening();
  CurrentBackend().reset();
}

SilentAudioBackend* AudioBackend::Silent() { return dynamic_cast<SilentAudioBackend*>(&Current()); }

}  // namespace ash
