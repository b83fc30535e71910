/*
 * Supplies the game's random draws through one replaceable source, held in Current() and reached
 * by Random's static calls. It starts with a seed from the system; Seed and SetSource swap in
 * another, and a scripted source replays its queue before falling back.
 */
#include "platform/Random.h"

#include <cmath>

namespace ash {

SeededRandom::SeededRandom(std::uint64_t seed) : engine(seed) {}

int SeededRandom::Range(int lo, int hi) {
  if (hi <= lo + 1) return lo;  // an empty or one-value range gives its lower bound
  // The distribution includes both its ends, hence hi - 1: Range(0, 6) draws 0 to 5.
  std::uniform_int_distribution<int> dist(lo, hi - 1);
  return dist(engine);
}

float SeededRandom::Range(float lo, float hi) {
  // Written as a negation so that a NaN bound also returns lo.
  if (!(hi > lo)) return lo;
  // 24 random bits over [0, 1] inclusive: both bounds are reachable.
  const auto bits = static_cast<std::uint32_t>(engine() >> 40);
  const float unit = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
  float value = lo + (hi - lo) * unit;
  // Rounding in the sum above could step just past a bound.
  return std::fmin(std::fmax(value, lo), hi);
}

ScriptedRandom& ScriptedRandom::Int(int value) {
  draws.emplace_back(value);
  return *this;
}

ScriptedRandom& ScriptedRandom::Float(float value) {
  draws.emplace_back(value);
  return *this;
}

int ScriptedRandom::Range(int lo, int hi) {
  if (draws.empty()) return fallback.Range(lo, hi);
  auto next = draws.front();
  draws.pop_front();
  if (const int* v = std::get_if<int>(&next)) return *v;
  ++mismatches;
  // The mismatched draw is still used up and converted: a scripted 2.7 gives 2.
  return static_cast<int>(std::get<float>(next));
}

float ScriptedRandom::Range(float lo, float hi) {
  if (draws.empty()) return fallback.Range(lo, hi);
  auto next = draws.front();
  draws.pop_front();
  if (const float* v = std::get_if<float>(&next)) return *v;
  ++mismatches;
  return static_cast<float>(std::get<int>(next));
}

namespace {
std::shared_ptr<IRandomSource>& Current() {
  static std::shared_ptr<IRandomSource> source = std::make_shared<SeededRandom>(std::random_device{}());
  return source;
}
}  // namespace

IRandomSource& Random::Source() { return *Current(); }

void Random::Seed(std::uint64_t seed) { Current() = std::make_shared<SeededRandom>(seed); }

std::shared_ptr<IRandomSource> Random::SetSource(std::shared_ptr<IRandomSource> source) {
  auto previous = Current();
  // A null source becomes a seeded one, so Source() can dereference without a check.
  Current() = source ? std::move(source) : std::make_shared<SeededRandom>(0);
  return previous;
}

}  // namespace ash
