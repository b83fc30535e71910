#pragma once

namespace ash {

// What the code relies on, written where it relies on it: ASH_INVARIANT(condition, "why it holds").
// A broken one is our fault, not the player's data: debug and sanitizer builds stop there with
// the condition, the message and the place, so a test or a play session shows it at once; a
// release build logs it as an error once for that place and goes on (the value is false, so the
// caller takes the way it took before the check). Not for outside input: that is refused with a
// reason, never asserted.
namespace invariant {

#ifdef NDEBUG
inline constexpr bool kStop = false;
#else
inline constexpr bool kStop = true;
#endif

// Logs (and, with `stop`, ends the program after the log line): "[Invariant] file:line: message
// (condition)". Without `stop` each place is logged once.
void Broken(const char* condition, const char* message, const char* file, int line, bool stop);

}  // namespace invariant
}  // namespace ash

#define ASH_INVARIANT(condition, message) \
  (static_cast<bool>(condition)           \
       ? true                             \
       : (::ash::invariant::Broken(#condition, message, __FILE__, __LINE__, ::ash::invariant::kStop), false))
