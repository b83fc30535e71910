#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <variant>

namespace ash {

// Where random numbers come from. Integers are drawn from [lo, hi) (hi excluded); floats from
// [lo, hi] with both ends included.
class IRandomSource {
 public:
  virtual ~IRandomSource() = default;
  virtual int Range(int lo, int hi) = 0;
  virtual float Range(float lo, float hi) = 0;
};

class SeededRandom final : public IRandomSource {
 public:
  explicit SeededRandom(std::uint64_t seed);
  int Range(int lo, int hi) override;
  float Range(float lo, float hi) override;

 private:
  std::mt19937_64 engine;
};

// A source that hands out prepared draws in order (tests). When the script runs out, it falls
// back to a fixed-seed source so that a test never reads garbage; Exhausted() tells.
class ScriptedRandom final : public IRandomSource {
 public:
  ScriptedRandom& Int(int value);
  ScriptedRandom& Float(float value);
  int Range(int lo, int hi) override;
  float Range(float lo, float hi) override;
  [[nodiscard]] bool Exhausted() const { return draws.empty(); }
  [[nodiscard]] int Remaining() const { return static_cast<int>(draws.size()); }
  int mismatches = 0;  // an int drawn where a float was scripted, or the other way round

 private:
  std::deque<std::variant<int, float>> draws;
  SeededRandom fallback{12345};
};

// The game's one random source.
class Random {
 public:
  static IRandomSource& Source();
  static void Seed(std::uint64_t seed);
  // Replaces the source (tests); returns the previous one.
  static std::shared_ptr<IRandomSource> SetSource(std::shared_ptr<IRandomSource> source);
  static int Range(int lo, int hi) { return Source().Range(lo, hi); }
  static float Range(float lo, float hi) { return Source().Range(lo, hi); }
  static float Value() { return Source().Range(0.0f, 1.0f); }
};

}  // namespace ash
