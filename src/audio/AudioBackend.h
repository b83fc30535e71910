#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

inline constexpr int kAudioSampleRate = 44100;

// One sound as mono 16-bit PCM. A clip never changes once made, so players share it by handle;
// a null handle is "no clip".
struct AudioClipData {
  std::string name;
  int sampleRate = kAudioSampleRate;
  std::vector<std::int16_t> samples;
  [[nodiscard]] float Length() const;  // seconds
};
using AudioClip = std::shared_ptr<const AudioClipData>;

AudioClip MakeAudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate = kAudioSampleRate);

// A volume clamped to [0, 1]; NaN, which has no place on a volume dial, counts as silence.
[[nodiscard]] float ClampVolume(float value);

// Names one player of a backend; 0 is "none". Ids are never reused in a run, so a stale id held
// across a backend switch reaches nothing.
struct AudioPlayerId {
  std::uint64_t value = 0;
  [[nodiscard]] bool Valid() const { return value != 0; }
  friend bool operator==(AudioPlayerId, AudioPlayerId) = default;
};

class SilentAudioBackend;

// One player of the sound device as the mixer sees it.
struct MixVoice {
  AudioClip clip;
  float volume = 1.0f;
  bool loop = false;
  bool playing = false;
  double position = 0;  // in the clip's samples
};

// Mixes `frames` frames of interleaved 16-bit stereo at `rate` into `out`: every playing voice at
// its volume, resampled from its clip's rate, the sum held to full scale. A voice that reaches its
// clip's end stops unless it loops.
void MixVoices(std::map<std::uint64_t, MixVoice>& voices, std::int16_t* out, int frames, int rate);

// Audio output: players, each with one clip, a volume in [0, 1] and a loop flag, that play from
// the beginning and stop. Calls on an unknown id do nothing. The app picks the backend once, before
// the game makes players; until then Current() is silent.
class AudioBackend {
 public:
  AudioBackend() = default;
  virtual ~AudioBackend() = default;
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;

  static AudioBackend& Current();
  // Replaces the current backend with a fresh silent one (headless runs, tests).
  static void UseSilent();
  // Opens the sound device (SDL's, mixed by MixVoices). Without one the game goes on silent: one
  // warning is logged and false returned.
  static bool TryUseDevice();
  // Starts opening the sound device on a thread of its own, so that a slow or missing device
  // holds nothing up; until it has settled, Current() waits for it. The outcome is the same as
  // TryUseDevice's.
  static void OpenDeviceInBackground();
  // Whether no opening is under way; never waits (it takes on the finished outcome).
  [[nodiscard]] static bool Settled();
  // Waits for an opening under way.
  static void FinishOpening();
  // Closes the device (the app calls it before exit); Current() is silent afterwards.
  static void Shutdown();
  // The current backend when it is the silent one, for tests and headless checks.
  static SilentAudioBackend* Silent();

  [[nodiscard]] virtual bool IsSilent() const = 0;

  // A player that does not start by itself.
  virtual AudioPlayerId CreatePlayer(AudioClip clip, bool loop, float volume) = 0;
  virtual void DestroyPlayer(AudioPlayerId id) = 0;
  // Starts from the beginning; a player that is already playing restarts.
  virtual void Play(AudioPlayerId id) = 0;
  virtual void Stop(AudioPlayerId id) = 0;
  // Clamped to [0, 1]; a playing player changes at once.
  virtual void SetVolume(AudioPlayerId id, float volume) = 0;
  // Takes effect at the next Play.
  virtual void SetLoop(AudioPlayerId id, bool loop) = 0;

  [[nodiscard]] virtual bool HasPlayer(AudioPlayerId id) const = 0;
  [[nodiscard]] virtual bool IsPlaying(AudioPlayerId id) const = 0;
  [[nodiscard]] virtual float Volume(AudioPlayerId id) const = 0;
  [[nodiscard]] virtual bool Loops(AudioPlayerId id) const = 0;
  [[nodiscard]] virtual int PlayerCount() const = 0;

  // A temporary player, started at once, that ReapOneShots removes once its clip's length has
  // passed. Times are the caller's clock in seconds. A null clip plays nothing (invalid id).
  AudioPlayerId PlayOneShot(AudioClip clip, float volume, double now);
  void ReapOneShots(double now);
  [[nodiscard]] int OneShotCount() const { return static_cast<int>(oneShotEnds.size()); }

 protected:
  static AudioPlayerId NextPlayerId();

 private:
  std::map<std::uint64_t, double> oneShotEnds;  // player id -> time its clip has ended
};

// What a silent player is doing, as the silent backend saw it.
struct SilentPlayerState {
  AudioClip clip;
  float volume = 0.0f;
  bool loop = false;
  bool playing = false;
  double startedAt = 0.0;  // unscaled game time of the last Play
  int playCount = 0;
};

// One call made on the silent backend, in order.
struct AudioCall {
  enum class Kind { Create, Destroy, Play, Stop, SetVolume, SetLoop };
  Kind kind = Kind::Play;
  AudioPlayerId player;
  std::string clip;  // the clip's name
  float volume = 0.0f;
  bool loop = false;
};

// Plays nothing and records everything. A non-looping player counts as playing until its clip's
// length has passed on the game's unscaled clock, as a real one would.
class SilentAudioBackend final : public AudioBackend {
 public:
  [[nodiscard]] bool IsSilent() const override { return true; }
  AudioPlayerId CreatePlayer(AudioClip clip, bool loop, float volume) override;
  void DestroyPlayer(AudioPlayerId id) override;
  void Play(AudioPlayerId id) override;
  void Stop(AudioPlayerId id) override;
  void SetVolume(AudioPlayerId id, float volume) override;
  void SetLoop(AudioPlayerId id, bool loop) override;
  [[nodiscard]] bool HasPlayer(AudioPlayerId id) const override;
  [[nodiscard]] bool IsPlaying(AudioPlayerId id) const override;
  [[nodiscard]] float Volume(AudioPlayerId id) const override;
  [[nodiscard]] bool Loops(AudioPlayerId id) const override;
  [[nodiscard]] int PlayerCount() const override { return static_cast<int>(players.size()); }

  [[nodiscard]] const SilentPlayerState* State(AudioPlayerId id) const;
  [[nodiscard]] const std::vector<AudioCall>& Calls() const { return calls; }
  // Calls of one kind for players of the named clip.
  [[nodiscard]] int CountCalls(AudioCall::Kind kind, std::string_view clipName) const;
  void ClearCalls() { calls.clear(); }

 private:
  void Record(AudioCall::Kind kind, AudioPlayerId id, const SilentPlayerState& state);
  std::map<std::uint64_t, SilentPlayerState> players;
  std::vector<AudioCall> calls;
};

}  // namespace ash
