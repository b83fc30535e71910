/*
 * Runs MixVoices on small voices with hand-computed results and compares both output channels
 * sample by sample. Each MixCase lists its voices, the frames to mix, the expected samples and
 * which voices still play afterwards. The test body turns the specs into a map of MixVoice, mixes
 * once at kAudioSampleRate, then splits the interleaved output to check it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"

namespace ash {
namespace {

// Cases fill this by position, so the field order matters: samples, rate, volume, loop, playing.
// Trailing fields left out take the defaults, a full-volume voice that plays once.
struct VoiceSpec {
  std::vector<std::int16_t> samples;
  int rate = kAudioSampleRate;
  float volume = 1.0f;
  bool loop = false;
  bool playing = true;
};

struct MixCase {
  const char* name;
  std::vector<VoiceSpec> voices;
  int frames;
  std::vector<std::int16_t> left;  // the right channel is the same
  // One flag per voice, in the order of `voices`: a looping voice stays true, one that ran out of
  // samples turns false.
  std::vector<bool> stillPlaying;
  friend void PrintTo(const MixCase& c, std::ostream* os) { *os << c.name; }
};

class AudioMixTest : public ::testing::TestWithParam<MixCase> {};

TEST_P(AudioMixTest, MixesEveryPlayingVoiceIntoBothChannels) {
  const MixCase& c = GetParam();
  std::map<std::uint64_t, MixVoice> voices;
  std::uint64_t id = 0;
  for (const VoiceSpec& v : c.voices) {
    MixVoice& voice = voices[++id];
    // The clip keeps its own rate while the output rate is fixed. At half the rate the clip
    // advances half a sample per frame, so two samples fill four frames and the fifth is silent.
    voice.clip = MakeAudioClip("test", v.samples, v.rate);
    voice.volume = v.volume;
    voice.loop = v.loop;
    voice.playing = v.playing;
  }
  // Filled with a non-zero value so that silence has to be written: a mixer that skipped silent
  // frames, or added to what was there, would leave 1234 showing.
  std::vector<std::int16_t> out(static_cast<size_t>(c.frames) * 2, 1234);
  MixVoices(voices, out.data(), c.frames, kAudioSampleRate);
  std::vector<std::int16_t> left, right;
  for (int i = 0; i < c.frames; ++i) {
    left.push_back(out[2 * i]);
    right.push_back(out[2 * i + 1]);
  }
  EXPECT_EQ(left, c.left);
  EXPECT_EQ(right, c.left);
  std::vector<bool> playing;
  // The map iterates in ascending id, and ids were given in case order, so the flags line up with
  // `stillPlaying`.
  for (const auto& [key, voice] : voices) playing.push_back(voice.playing);
  EXPECT_EQ(playing, c.stillPlaying);
}

INSTANTIATE_TEST_SUITE_P(
    Audio, AudioMixTest,
    ::testing::Values(
        MixCase{"ends_then_silence", {{{100, 200, 300}}}, 5, {100, 200, 300, 0, 0}, {false}},
        // 0.3 of 1001 is 300.3 and of 2001 is 600.3: rounded, not cut.
        MixCase{"volume_rounds", {{{1001, 2001}, kAudioSampleRate, 0.3f}}, 2, {300, 600}, {false}},
        MixCase{"loops_from_the_start",
                {{{0, 300, 600}, kAudioSampleRate, 1.0f, true}},
                7,
                {0, 300, 600, 0, 300, 600, 0},
                {true}},
        // Half the rate: every other frame lies between two samples (after the last, silence).
        MixCase{"half_rate_interpolated", {{{0, 1000}, kAudioSampleRate / 2}}, 5, {0, 500, 1000, 500, 0}, {false}},
        MixCase{"two_voices_add", {{{1000, 1000}}, {{-300, 500}}}, 2, {700, 1500}, {false, false}},
        MixCase{"sum_held_to_full_scale", {{{30000, -30000}}, {{30000, -30000}}}, 2, {32767, -32768}, {false, false}},
        MixCase{"stopped_voice_adds_nothing", {{{500, 500}, kAudioSampleRate, 1.0f, false, false}}, 2, {0, 0}, {false}},
        // Longer than the mixer's piece of 512 frames: the loop carries across.
        MixCase{"across_pieces",
                {{{7, 9}, kAudioSampleRate, 1.0f, true}},
                1030,
                [] {
                  std::vector<std::int16_t> v;
                  for (int i = 0; i < 1030; ++i) v.push_back(i % 2 ? 9 : 7);
                  return v;
                }(),
                {true}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace ash
