#pragma once

#include <cstdint>

namespace ash {

// Frame time. Scaled time (deltaTime, time) follows timeScale; unscaled time does not.
struct Clock {
  double time = 0.0;
  double unscaledTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  std::int64_t frameCount = 0;
  int targetFrameRate = -1;  // -1: as fast as the display allows

  void Advance(float unscaledStep) {
    unscaledDeltaTime = unscaledStep;
    deltaTime = unscaledStep * timeScale;
    unscaledTime += unscaledStep;
    time += deltaTime;
    ++frameCount;
  }
};

// The running game's clock, for code that is not handed one.
class Time {
 public:
  static Clock& Current();
  static void SetCurrent(Clock* clock);
  static float DeltaTime() { return Current().deltaTime; }
  static float UnscaledDeltaTime() { return Current().unscaledDeltaTime; }
  static double Now() { return Current().time; }
  static double UnscaledNow() { return Current().unscaledTime; }
  static void SetTargetFrameRate(int fps) { Current().targetFrameRate = fps; }
  static int TargetFrameRate() { return Current().targetFrameRate; }
};

}  // namespace ash
