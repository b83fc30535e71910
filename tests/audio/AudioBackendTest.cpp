#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"
#include "audio/SoundSynth.h"
#include "platform/io/Log.h"

namespace ash {
namespace {

// Picks SDL's audio driver for the next device open and puts everything back afterwards.
class AudioDeviceTest : public ::testing::Test {
 protected:
  void UseDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
  void TearDown() override {
    AudioBackend::UseSilent();
    unsetenv("SDL_AUDIODRIVER");
  }
  LogCapture log;
};

TEST_F(AudioDeviceTest, NoDeviceFallsBackToSilenceWithOneWarning) {
  UseDriver("ash_no_such_driver");
  EXPECT_FALSE(AudioBackend::TryUseDevice());
  ASSERT_TRUE(AudioBackend::Current().IsSilent());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // The game goes on: players work, silently.
  AudioBackend& audio = AudioBackend::Current();
  AudioPlayerId id = audio.CreatePlayer(SoundSynth::Get("Click"), false, 1.0f);
  audio.Play(id);
  EXPECT_TRUE(audio.IsPlaying(id));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// Opened on its own thread, the outcome is the same; until it settles, nothing waits but Current().
TEST_F(AudioDeviceTest, OpeningInTheBackgroundSettlesToTheSameOutcome) {
  int failed = 0;
  for (const char* driver : {"ash_no_such_driver", "dummy"}) {
    UseDriver(driver);
    AudioBackend::OpenDeviceInBackground();
    for (int i = 0; i < 2000 && !AudioBackend::Settled(); ++i) SDL_Delay(1);
    ASSERT_TRUE(AudioBackend::Settled()) << driver;
    const bool silent = AudioBackend::Current().IsSilent();
    AudioBackend::Shutdown();
    const bool opened = AudioBackend::TryUseDevice();
    EXPECT_EQ(silent, !opened) << driver << ": the same as opening at once";
    failed += silent ? 2 : 0;
  }
  EXPECT_GE(failed, 2) << "no such driver never opens";
  EXPECT_EQ(log.Count(LogLevel::Warning), failed) << "one for each failed opening";
  // Asked for the backend while the opening runs, Current() waits for it.
  UseDriver("ash_no_such_driver");
  AudioBackend::OpenDeviceInBackground();
  EXPECT_TRUE(AudioBackend::Current().IsSilent());
  EXPECT_TRUE(AudioBackend::Settled());
}

// SDL's dummy driver mixes without a sound card, so the device backend runs for real here.
TEST_F(AudioDeviceTest, DevicePlayersPlayStopAndChangeVolume) {
  UseDriver("dummy");
  if (!AudioBackend::TryUseDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
  AudioBackend& audio = AudioBackend::Current();
  ASSERT_FALSE(audio.IsSilent());

  // A short tone is enough: the players loop it.
  const AudioClip drone = MakeAudioClip("Hum", std::vector<std::int16_t>(4410, 1000));
  AudioPlayerId id = audio.CreatePlayer(drone, true, 0.3f);
  EXPECT_FALSE(audio.IsPlaying(id));  // made stopped
  audio.Play(id);
  EXPECT_TRUE(audio.IsPlaying(id));
  audio.Play(id);  // restarting keeps it going
  EXPECT_TRUE(audio.IsPlaying(id));
  audio.SetVolume(id, 1.5f);
  EXPECT_FLOAT_EQ(audio.Volume(id), 1.0f);
  audio.Stop(id);
  EXPECT_FALSE(audio.IsPlaying(id));

  // Many players at once.
  std::vector<AudioPlayerId> many;
  for (int i = 0; i < 40; ++i) {
    many.push_back(audio.CreatePlayer(drone, true, 0.1f));
    audio.Play(many.back());
  }
  for (AudioPlayerId p : many) EXPECT_TRUE(audio.IsPlaying(p));
  // Stopping one leaves the others alone.
  audio.Stop(many[5]);
  audio.Play(id);
  EXPECT_TRUE(audio.IsPlaying(id));
  EXPECT_FALSE(audio.IsPlaying(many[5]));
  for (size_t i = 0; i < many.size(); ++i) {
    if (i != 5) {
      EXPECT_TRUE(audio.IsPlaying(many[i])) << i;
    }
  }

  for (AudioPlayerId p : many) audio.DestroyPlayer(p);
  EXPECT_EQ(audio.PlayerCount(), 1);
  EXPECT_TRUE(audio.IsPlaying(id));

  // No clip: a player that plays nothing.
  AudioPlayerId empty = audio.CreatePlayer(nullptr, false, 1.0f);
  audio.Play(empty);
  EXPECT_FALSE(audio.IsPlaying(empty));
}

}  // namespace
}  // namespace ash
