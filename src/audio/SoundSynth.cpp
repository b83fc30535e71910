// The game's sounds, made by code: the effects and the background track.
// Sections: building blocks, effects, background, the names.
#include "audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace ash {

namespace {

constexpr double kTwoPi = 6.283185307179586476925;
constexpr double kRate = kAudioSampleRate;

// xorshift32: our own generator, so the noise is the same on every library and every run.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state(seed != 0 ? seed : 1u) {}
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;  // [-1, 1)
  }

 private:
  std::uint32_t state;
};

// One-pole low-pass: cheap and smooth, enough to shape noise.
class LowPass {
 public:
  explicit LowPass(double cutoffHz = 1000.0, double rate = kRate) : rate(rate) { SetCutoff(cutoffHz); }
  void SetCutoff(double hz) { a = 1.0 - std::exp(-kTwoPi * std::max(hz, 1.0) / rate); }
  double Step(double x) {
    y += a * (x - y);
    return y;
  }

 private:
  double rate;
  double a = 1.0;
  double y = 0.0;
};

// A band of noise: the difference of two low-passes. lowHz 0 keeps everything below highHz.
class Band {
 public:
  Band(double lowHz, double highHz) : high(highHz), low(std::max(lowHz, 1.0)), keepLow(lowHz <= 0.0) {}
  double Step(double x) {
    const double below = high.Step(x);
    return keepLow ? below : below - low.Step(below);
  }

 private:
  LowPass high;
  LowPass low;
  bool keepLow;
};

// Float, not double: the 30 s background loop's working buffer is the start's largest allocation
// (5 MB instead of 10), and the clips end as 16-bit samples anyway.
using Samples = std::vector<float>;

Samples Silence(double seconds, double rate = kRate) {
  return Samples(static_cast<size_t>(std::lround(seconds * rate)), 0.0F);
}

size_t SampleAt(double seconds) { return static_cast<size_t>(std::lround(std::max(seconds, 0.0) * kRate)); }

// --- building blocks -----------------------------------------------------------------------------

// Linear rise over `attack`, then exponential fall with time constant `tau`.
double Strike(double t, double attack, double tau) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

struct Tone {
  double start = 0.0;
  double fromHz = 440.0;
  double toHz = 440.0;    // the pitch glides from fromHz towards toHz
  double glideTau = 1.0;  // seconds for the glide to cover most of the way
  double amp = 1.0;
  double attack = 0.002;
  double tau = 0.1;
};

// Sine and cosine of a small step angle (|d| < 0.5), good to about 1e-7: cheaper than the
// library calls, and all that the rotating phasor below needs.
void StepSinCos(double d, double& sinD, double& cosD) {
  const double d2 = d * d;
  sinD = d * (1.0 - d2 / 6.0 * (1.0 - d2 / 20.0 * (1.0 - d2 / 42.0)));
  cosD = 1.0 - d2 / 2.0 * (1.0 - d2 / 12.0 * (1.0 - d2 / 30.0));
}

void AddTone(Samples& out, const Tone& tone) {
  // The effects are made at start-up, so the loop avoids a library call per sample: the
  // envelope's fall and the pitch glide are exponentials (one multiply per sample), and the
  // sine comes from a phasor rotated by each sample's phase step.
  const size_t first = SampleAt(tone.start);
  const double fallPerSample = std::exp(-1.0 / (tone.tau * kRate));
  const double glidePerSample = std::exp(-1.0 / (tone.glideTau * kRate));
  double glide = tone.fromHz - tone.toHz;  // what is left of the glide at the current sample
  double re = 1.0, im = 0.0;               // the phasor, at phase 0
  double env = -1.0;                       // < 0 until the attack is over
  for (size_t i = first; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate - tone.start;
    if (t < 0.0) continue;
    if (t < tone.attack) {
      env = -t / tone.attack;  // rising part, kept negative as the marker above
    } else if (env <= 0.0) {
      env = std::exp(-(t - tone.attack) / tone.tau);
    } else {
      env *= fallPerSample;
    }
    const double level = std::abs(env);
    if (t > tone.attack && level < 1e-5) break;
    const double hz = tone.toHz + glide;
    glide *= glidePerSample;
    double sinD = 0.0, cosD = 1.0;
    StepSinCos(kTwoPi * hz / kRate, sinD, cosD);
    const double nextRe = re * cosD - im * sinD;
    im = re * sinD + im * cosD;
    re = nextRe;
    if ((i & 255) == 0) {  // keep the phasor on the unit circle
      const double norm = 1.0 / std::sqrt(re * re + im * im);
      re *= norm;
      im *= norm;
    }
    out[i] += tone.amp * level * im;
  }
}

struct Burst {
  double start = 0.0;
  double amp = 1.0;
  double attack = 0.001;
  double tau = 0.01;
  double lowHz = 0.0;
  double highHz = 8000.0;
};

void AddBurst(Samples& out, const Burst& burst, Noise& noise) {
  Band band(burst.lowHz, burst.highHz);
  for (size_t i = SampleAt(burst.start); i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate - burst.start;
    const double env = Strike(t, burst.attack, burst.tau);
    if (t > burst.attack && env < 1e-5) break;
    out[i] += burst.amp * env * band.Step(noise.Next());
  }
}

// Scales to the wanted peak, fades the edges so the clip starts and ends at silence, and
// converts to 16-bit.
AudioClip Finish(std::string_view name, Samples samples, double peak, bool fadeEdges = true,
                 int sampleRate = kAudioSampleRate) {
  double loudest = 0.0;
  for (float s : samples) loudest = std::max(loudest, std::abs(static_cast<double>(s)));
  const double gain = loudest > 0.0 ? peak / loudest : 0.0;
  if (fadeEdges) {
    const size_t fadeIn = std::min(samples.size(), SampleAt(0.0015));
    const size_t fadeOut = std::min(samples.size(), SampleAt(0.008));
    for (size_t i = 0; i < fadeIn; ++i) samples[i] *= static_cast<double>(i) / static_cast<double>(fadeIn);
    for (size_t i = 0; i < fadeOut; ++i) {
      samples[samples.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fadeOut);
    }
  }
  std::vector<std::int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const double v = std::clamp(samples[i] * gain, -1.0, 1.0);
    pcm[i] = static_cast<std::int16_t>(std::lround(v * 32767.0));
  }
  return MakeAudioClip(std::string(name), std::move(pcm), sampleRate);
}

// --- effects ----------------------------------------------------------------------------------

AudioClip Click() {
  Samples s = Silence(0.05);
  Noise noise(0xC11C);
  AddTone(s, {0.0, 2400, 2400, 1, 1.0, 0.0005, 0.006});
  AddTone(s, {0.0, 1200, 1200, 1, 0.4, 0.0005, 0.010});
  AddBurst(s, {0.0, 0.5, 0.0003, 0.0025, 2000, 9000}, noise);
  return Finish("Click", std::move(s), 0.55);
}

AudioClip Interact() {
  Samples s = Silence(0.16);
  AddTone(s, {0.0, 520, 800, 0.03, 1.0, 0.004, 0.04});
  AddTone(s, {0.0, 1040, 1600, 0.03, 0.2, 0.004, 0.03});
  return Finish("Interact", std::move(s), 0.5);
}

// A hammer on scrap metal: inharmonic partials, struck twice.
AudioClip Craft() {
  Samples s = Silence(0.65);
  Noise noise(0xC4AF7);
  const std::array<double, 4> partials{410, 1107, 1843, 2690};
  const std::array<double, 4> amps{1.0, 0.6, 0.45, 0.3};
  const std::array<double, 4> taus{0.20, 0.12, 0.08, 0.05};
  const auto strike = [&](double start, double pitch, double gain) {
    for (size_t k = 0; k < partials.size(); ++k) {
      const double hz = partials[k] * pitch;
      AddTone(s, {start, hz, hz, 1, amps[k] * gain, 0.001, taus[k]});
    }
    AddBurst(s, {start, 0.8 * gain, 0.0005, 0.006, 1500, 8000}, noise);
  };
  strike(0.0, 1.0, 1.0);
  strike(0.19, 0.94, 0.8);
  return Finish("Craft", std::move(s), 0.7);
}

// A capacitor winding up: a rising buzz with a quickening tremolo, capped by a ping.
AudioClip Charge() {
  Samples s = Silence(0.95);
  constexpr double kSweep = 0.75;
  constexpr double kRelease = 0.03;
  double phase = 0.0;
  double tremPhase = 0.0;
  for (size_t i = 0; i < SampleAt(kSweep); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double p = t / kSweep;
    const double hz = 220.0 * std::pow(6.0, std::pow(p, 1.3));
    phase += kTwoPi * hz / kRate;
    tremPhase += kTwoPi * (8.0 + 20.0 * p) / kRate;
    const double wave = std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase);
    const double trem = 0.75 + 0.25 * std::sin(tremPhase);
    const double release = std::clamp((kSweep - t) / kRelease, 0.0, 1.0);
    s[i] += 0.6 * wave * trem * (0.15 + 0.85 * std::pow(p, 1.5)) * release;
  }
  AddTone(s, {0.74, 1980, 1980, 1, 0.45, 0.002, 0.05});
  return Finish("Charge", std::move(s), 0.5);
}

// Two small bells, the second higher: a deal made.
AudioClip Trade() {
  Samples s = Silence(0.6);
  Noise noise(0x7EADE);
  const auto bell = [&](double start, double hz, double gain) {
    AddTone(s, {start, hz, hz, 1, 1.0 * gain, 0.001, 0.28});
    AddTone(s, {start, hz * 2.76, hz * 2.76, 1, 0.5 * gain, 0.001, 0.12});
    AddTone(s, {start, hz * 5.40, hz * 5.40, 1, 0.25 * gain, 0.001, 0.06});
    AddBurst(s, {start, 0.15 * gain, 0.0003, 0.002, 3000, 10000}, noise);
  };
  bell(0.0, 1046.5, 1.0);
  bell(0.09, 1568.0, 0.9);
  return Finish("Trade", std::move(s), 0.55);
}

// A soft rising arpeggio with a slight shimmer.
AudioClip Heal() {
  Samples s = Silence(1.05);
  const std::array<double, 4> notes{392.0, 493.9, 587.3, 784.0};
  for (size_t k = 0; k < notes.size(); ++k) {
    const double start = 0.09 * static_cast<double>(k);
    const double hz = notes[k];
    AddTone(s, {start, hz, hz, 1, 1.0, 0.02, 0.35});
    AddTone(s, {start, hz * 1.003, hz * 1.003, 1, 0.5, 0.02, 0.35});
    AddTone(s, {start, hz * 2, hz * 2, 1, 0.15, 0.02, 0.2});
  }
  return Finish("Heal", std::move(s), 0.5);
}

// Grinding scrap into parts, ending on a dull thunk.
AudioClip Recycle() {
  Samples s = Silence(0.8);
  Noise noise(0x2EC1C);
  LowPass grit(1200);
  LowPass gritBody(1200);  // two poles: a dull grind, not a hiss
  for (size_t i = 0; i < SampleAt(0.5); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double gate = 0.35 + 0.65 * std::pow(0.5 + 0.5 * std::sin(kTwoPi * 26.0 * t), 3.0);
    const double env = std::min(t / 0.02, 1.0) * std::clamp((0.5 - t) / 0.12, 0.0, 1.0);
    s[i] += 4.0 * env * gate * gritBody.Step(grit.Step(noise.Next()));
  }
  AddTone(s, {0.42, 180, 55, 0.05, 1.1, 0.002, 0.09});
  AddBurst(s, {0.42, 0.5, 0.001, 0.02, 200, 1500}, noise);
  return Finish("Recycle", std::move(s), 0.65);
}

// Hands going through rubble: three rustles with a low scuff under each.
AudioClip Search() {
  Samples s = Silence(0.75);
  Noise noise(0x5EA2C);
  const std::array<double, 3> starts{0.0, 0.23, 0.46};
  const std::array<double, 3> gains{0.8, 1.0, 0.7};
  for (size_t k = 0; k < starts.size(); ++k) {
    AddBurst(s, {starts[k], gains[k], 0.012, 0.055, 700, 4200}, noise);
    AddBurst(s, {starts[k], 0.4 * gains[k], 0.006, 0.04, 150, 700}, noise);
  }
  return Finish("Search", std::move(s), 0.45);
}

// Lub-dub: two low thumps that drop in pitch.
AudioClip Heartbeat() {
  Samples s = Silence(1.0);
  Noise noise(0x4EA27);
  AddTone(s, {0.02, 65, 42, 0.05, 1.0, 0.006, 0.09});
  AddTone(s, {0.02, 130, 84, 0.05, 0.25, 0.006, 0.05});
  AddBurst(s, {0.02, 0.2, 0.001, 0.01, 60, 400}, noise);
  AddTone(s, {0.32, 75, 48, 0.05, 0.75, 0.005, 0.07});
  return Finish("Heartbeat", std::move(s), 0.85);
}

// A blast: bright noise that closes down to a rumble, a sub-bass kick and scattered debris.
AudioClip GrenadeBoom() {
  Samples s = Silence(2.0);
  Noise noise(0xB00B5);
  Noise debris(0xDEB215);
  LowPass blast;
  LowPass rumble(90);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    if (i % 32 == 0) blast.SetCutoff(180.0 + 5200.0 * std::exp(-t / 0.12));
    const double n = noise.Next();
    s[i] += Strike(t, 0.003, 0.5) * blast.Step(n) + 1.5 * Strike(t, 0.01, 0.9) * rumble.Step(n);
  }
  AddTone(s, {0.0, 55, 28, 0.15, 1.2, 0.004, 0.35});
  for (int k = 0; k < 40; ++k) {
    const double start = 0.02 + 0.39 * (debris.Next() + 1.0);  // 0.02 .. 0.8 s
    const double amp = 0.25 * (1.0 - static_cast<double>(k) / 40.0);
    AddBurst(s, {start, amp, 0.0003, 0.003, 2000, 8000}, debris);
  }
  return Finish("GrenadeBoom", std::move(s), 0.9);
}

// A gunshot: a sharp crack, a short body and a duller tail.
AudioClip WeaponFire() {
  Samples s = Silence(0.45);
  Noise noise(0xF12E);
  AddBurst(s, {0.0, 1.0, 0.0005, 0.018, 800, 9000}, noise);
  AddTone(s, {0.0, 150, 65, 0.03, 0.9, 0.001, 0.06});
  AddBurst(s, {0.0, 0.5, 0.002, 0.12, 150, 1100}, noise);
  return Finish("WeaponFire", std::move(s), 0.85);
}

// A throaty snarl: a buzzing growl that rises and falls, rough with a fast flutter and breath.
AudioClip MutantAttack() {
  Samples s = Silence(0.8);
  Noise noise(0x3A7A);
  Band breath(1500, 5000);
  LowPass throat(1800);
  constexpr double kLength = 0.7;
  double phase = 0.0;
  for (size_t i = 0; i < SampleAt(kLength); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 85.0 + 45.0 * std::sin(3.141592653589793 * t / kLength) + 6.0 * std::sin(kTwoPi * 9.0 * t);
    phase += kTwoPi * hz / kRate;
    double buzz = 0.0;
    for (int k = 1; k <= 7; ++k) buzz += std::sin(k * phase) / k;
    const double flutter = 0.6 + 0.4 * std::sin(kTwoPi * 31.0 * t);
    const double env = Strike(t, 0.06, 0.28) * std::clamp((kLength - t) / 0.05, 0.0, 1.0);
    s[i] += env * (throat.Step(buzz * flutter) + 0.25 * breath.Step(noise.Next()));
  }
  return Finish("MutantAttack", std::move(s), 0.7);
}

// --- background -------------------------------------------------------------------------------

// A low drone over the ash plains. Every voice repeats a whole number of times per loop, and the
// wind swells to nothing at the loop point, so the end runs into the start without a seam.
// Little of it reaches 1 kHz (voices to 165 Hz, wind filtered at 180-800 Hz), so half the
// effects' sample rate carries all of it: the loop is kept whole for the run, and this makes it
// 1.3 MB instead of 2.6 MB (and its working buffer 2.6 MB instead of 5.3 MB).
AudioClip Background() {
  constexpr double kLoop = 30.0;
  constexpr int kBackgroundRate = kAudioSampleRate / 2;
  struct Partial {
    int cycles;  // carrier cycles per loop: frequency = cycles / kLoop
    double amp;
    int swellCycles;  // slow loudness movement, whole cycles per loop
    double swellPhase;
    double driftDepth;  // slow pitch drift, as phase deviation in radians
    int driftCycles;
  };
  const std::array<Partial, 7> partials{{
      {1236, 0.30, 1, 5.0, 2.0, 1},  // 41.2 Hz sub
      {1650, 0.50, 1, 0.0, 4.0, 1},  // 55 Hz root
      {1656, 0.35, 2, 1.3, 3.0, 1},  // 55.2 Hz, slow beating against the root
      {2472, 0.22, 3, 2.1, 5.0, 2},  // 82.4 Hz fifth
      {3300, 0.16, 1, 3.7, 6.0, 1},  // 110 Hz octave
      {3924, 0.07, 2, 0.6, 8.0, 3},  // 130.8 Hz minor third, the dark colour
      {4944, 0.05, 5, 4.4, 6.0, 2},  // 164.8 Hz
  }};

  Samples s = Silence(kLoop, kBackgroundRate);
  const size_t count = s.size();
  const double loopSamples = static_cast<double>(count);
  // Loudness and drift move slowly: computed every block and interpolated.
  constexpr size_t kBlock = 32;
  const auto slow = [&](const Partial& p, double x, double& swell, double& drift) {
    swell = 0.55 + 0.45 * std::sin(kTwoPi * p.swellCycles * x + p.swellPhase);
    drift = p.driftDepth * std::sin(kTwoPi * p.driftCycles * x);
  };
  for (const Partial& p : partials) {
    for (size_t block = 0; block < count; block += kBlock) {
      const size_t end = std::min(block + kBlock, count);
      double swell0, drift0, swell1, drift1;
      slow(p, static_cast<double>(block) / loopSamples, swell0, drift0);
      slow(p, static_cast<double>(end) / loopSamples, swell1, drift1);
      // Within a block the phase moves linearly, so a rotating phasor gives the sine without a
      // library call per sample (the track is made at start-up, before the first frame).
      const double span = static_cast<double>(end - block);
      const double x0 = static_cast<double>(block) / loopSamples;  // position in the loop, 0..1
      const double phase0 = kTwoPi * p.cycles * x0 + drift0;
      const double step = kTwoPi * p.cycles / loopSamples + (drift1 - drift0) / span;
      double re = std::cos(phase0), im = std::sin(phase0);
      const double stepRe = std::cos(step), stepIm = std::sin(step);
      for (size_t i = block; i < end; ++i) {
        const double f = static_cast<double>(i - block) / span;
        s[i] += p.amp * (swell0 + (swell1 - swell0) * f) * im;
        const double nextRe = re * stepRe - im * stepIm;
        im = re * stepIm + im * stepRe;
        re = nextRe;
      }
    }
  }

  Noise noise(0xA5E5);
  LowPass windHigh(500, kBackgroundRate);
  LowPass windLow(180, kBackgroundRate);
  const auto windSwell = [](double x) {
    const double a = std::sin(3.141592653589793 * x), b = std::sin(3.0 * 3.141592653589793 * x);
    return a * a * (0.6 + 0.4 * b * b);
  };
  double swellStart = windSwell(0.0);
  for (size_t block = 0; block < count; block += kBlock) {
    const size_t end = std::min(block + kBlock, count);
    const double x = static_cast<double>(block) / loopSamples;
    windHigh.SetCutoff(500.0 + 300.0 * std::sin(kTwoPi * 2.0 * x));
    // The wind's loudness moves slowly too: interpolated across the block.
    const double swellEnd = windSwell(static_cast<double>(end) / loopSamples);
    const double span = static_cast<double>(end - block);
    for (size_t i = block; i < end; ++i) {
      const double upper = windHigh.Step(noise.Next());
      const double band = upper - windLow.Step(upper);
      const double swell = swellStart + (swellEnd - swellStart) * static_cast<double>(i - block) / span;
      s[i] += 1.6 * swell * band;
    }
    swellStart = swellEnd;
  }
  return Finish(SoundSynth::kBackground, std::move(s), 0.35, false, kBackgroundRate);
}

using Maker = std::function<AudioClip()>;

// --- the names -----------------------------------------------------------------------------------

const std::map<std::string_view, Maker>& Makers() {
  static const std::map<std::string_view, Maker> makers{
      {"Click", Click},
      {"Craft", Craft},
      {"Charge", Charge},
      {"Trade", Trade},
      {"Heal", Heal},
      {"Recycle", Recycle},
      {"Interact", Interact},
      {"Search", Search},
      {"Heartbeat", Heartbeat},
      {"GrenadeBoom", GrenadeBoom},
      {"WeaponFire", WeaponFire},
      {"MutantAttack", MutantAttack},
      {SoundSynth::kBackground, Background},
  };
  return makers;
}

}  // namespace

const std::vector<std::string_view>& SoundSynth::EffectNames() {
  static const std::vector<std::string_view> names{"Click",   "Craft",    "Charge", "Trade",     "Heal",
                                                   "Recycle", "Interact", "Search", "Heartbeat", "GrenadeBoom"};
  return names;
}

const std::vector<std::string_view>& SoundSynth::BattleNames() {
  static const std::vector<std::string_view> names{"WeaponFire", "MutantAttack"};
  return names;
}

std::vector<std::string_view> SoundSynth::AllNames() {
  std::vector<std::string_view> names = EffectNames();
  names.insert(names.end(), BattleNames().begin(), BattleNames().end());
  names.push_back(kBackground);
  return names;
}

AudioClip SoundSynth::Synthesise(std::string_view name) {
  auto it = Makers().find(name);
  return it == Makers().end() ? nullptr : it->second();
}

AudioClip SoundSynth::Get(std::string_view name) {
  static std::map<std::string, AudioClip, std::less<>> made;
  if (auto it = made.find(name); it != made.end()) return it->second;
  AudioClip clip = Synthesise(name);
  if (clip) made.emplace(std::string(name), clip);
  return clip;
}

}  // namespace ash
