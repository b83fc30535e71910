#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "audio/SoundSynth.h"

namespace ash {
namespace {

int Peak(const AudioClipData& clip) {
  int peak = 0;
  for (std::int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST(SoundSynthTest, EveryClipIsAudibleUnclippedAndStartsAndEndsAtSilence) {
  for (std::string_view name : SoundSynth::AllNames()) {
    SCOPED_TRACE(std::string(name));
    AudioClip clip = SoundSynth::Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, name);
    // The background loop, nearly all below 1 kHz, is kept whole at half the rate.
    EXPECT_EQ(clip->sampleRate, name == SoundSynth::kBackground ? 22050 : 44100);
    ASSERT_FALSE(clip->samples.empty());
    const int peak = Peak(*clip);
    EXPECT_GT(peak, 3000);   // loud enough to hear
    EXPECT_LT(peak, 32767);  // nothing pinned at full scale
    // A sound that starts or stops away from zero clicks.
    EXPECT_LE(std::abs(clip->samples.front()), peak / 50);
    EXPECT_LE(std::abs(clip->samples.back()), peak / 50);
  }
  for (std::string_view name : SoundSynth::EffectNames()) {
    EXPECT_LT(SoundSynth::Get(name)->Length(), 2.5f) << name;
  }
}

TEST(SoundSynthTest, BackgroundLoopRunsIntoItsStartWithoutAJump) {
  AudioClip loop = SoundSynth::Get(SoundSynth::kBackground);
  ASSERT_NE(loop, nullptr);
  EXPECT_GE(loop->Length(), 20.0f);
  EXPECT_LE(loop->Length(), 40.0f);
  const auto& s = loop->samples;
  int largestStep = 0;
  for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
  const int seam = std::abs(s.front() - s.back());
  EXPECT_LE(seam, largestStep);
  EXPECT_LE(std::abs(s.front()), 330);  // within 1% of full scale
  EXPECT_LE(std::abs(s.back()), 330);
}

TEST(SoundSynthTest, SynthesisGivesTheSameSamplesEveryTime) {
  for (std::string_view name : SoundSynth::AllNames()) {
    AudioClip again = SoundSynth::Synthesise(name);
    ASSERT_NE(again, nullptr) << name;
    EXPECT_TRUE(again->samples == SoundSynth::Get(name)->samples) << name;
  }
  EXPECT_EQ(SoundSynth::Get("Kaboom"), nullptr);
}

}  // namespace
}  // namespace ash
