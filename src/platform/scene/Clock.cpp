/*
 * Keeps the pointer behind Time's static calls.
 */
#include "platform/scene/Clock.h"

namespace ash {

namespace {
Clock fallbackClock;
Clock* currentClock = &fallbackClock;
}  // namespace

Clock& Time::Current() { return *currentClock; }
// Not owned: pass null before the clock dies.
void Time::SetCurrent(Clock* clock) { currentClock = clock ? clock : &fallbackClock; }

}  // namespace ash
