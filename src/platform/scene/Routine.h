#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include "platform/Compat.h"

namespace ash {

// What a suspended routine is waiting for. The scheduler (Scene) checks it once per frame.
struct RoutineWait {
  enum class Kind { None, NextFrame, GameSeconds, RealSeconds, Until, Child };
  Kind kind = Kind::None;
  double until = 0.0;  // absolute clock time for the two timed kinds
  float seconds = 0.0f;
  std::function<bool()> condition;
};

// A timed routine: a C++20 coroutine that returns Routine and suspends with
//   co_await WaitSeconds(1.0f);       // game (scaled) time
//   co_await WaitRealSeconds(0.5f);   // unscaled time
//   co_await NextFrame();
//   co_await WaitUntil([&] { return ready; });
//   co_await SomeOtherRoutine();      // runs it to its end first
// Routines are started by a component (Component::StartRoutine) which owns them: they stop when
// the component is destroyed or its object is deactivated.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    coro::coroutine_handle<promise_type> child;  // owned while awaited
    bool failed = false;

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { failed = true; }
    ~promise_type() {
      if (child) child.destroy();
    }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  [[nodiscard]] bool Valid() const { return static_cast<bool>(handle); }
  Handle Release() { return std::exchange(handle, {}); }

  // Awaiting a routine makes it the awaiting routine's child; the scheduler runs the child and
  // resumes the parent as soon as the child has finished.
  struct Awaiter {
    Handle childHandle;
    bool await_ready() const noexcept { return !childHandle; }
    void await_suspend(Handle parent) noexcept {
      parent.promise().child = childHandle;
      parent.promise().wait = RoutineWait{RoutineWait::Kind::Child, 0.0, 0.0f, {}};
    }
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{Release()}; }

 private:
  void Reset() {
    if (handle) handle.destroy();
    handle = {};
  }
  Handle handle;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitSeconds(float seconds) {
  return {RoutineWait{RoutineWait::Kind::GameSeconds, 0.0, seconds, {}}};
}
inline detail::WaitAwaiter WaitRealSeconds(float seconds) {
  return {RoutineWait{RoutineWait::Kind::RealSeconds, 0.0, seconds, {}}};
}
inline detail::WaitAwaiter NextFrame() { return {RoutineWait{RoutineWait::Kind::NextFrame, 0.0, 0.0f, {}}}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {RoutineWait{RoutineWait::Kind::Until, 0.0, 0.0f, std::move(condition)}};
}

// Identifies one started routine so that it can be stopped; 0 is "none".
struct RoutineId {
  std::uint64_t value = 0;
  [[nodiscard]] bool Valid() const { return value != 0; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

}  // namespace ash
