#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

// A timed routine: a C++20 coroutine that a component starts with StartRoutine. It runs at
// once up to its first wait, then the scene resumes it once per frame when its wait is over:
//
//   engine::Routine Blink() {
//     for (;;) { Toggle(); co_await engine::WaitForSeconds{0.5f}; }
//   }
//
// Waits count scaled seconds (time scale 0 waits for ever) and never end in the frame they
// began. The scene stops a routine when its component's object is deactivated or destroyed.
class Routine {
 public:
  struct promise_type {
    double resumeAt = 0;             // scaled time
    std::int64_t resumeFrame = 0;    // frame number
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool valid() const { return handle_ != nullptr; }
  bool done() const { return !handle_ || handle_.done(); }
  // Ready to be resumed at this scaled time and frame.
  bool Due(double now, std::int64_t frame) const {
    return handle_ && !handle_.done() && frame >= handle_.promise().resumeFrame &&
           now + 1e-9 >= handle_.promise().resumeAt;
  }
  void Resume() {
    if (handle_ && !handle_.done()) handle_.resume();
  }

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }
  Handle handle_;
};

// co_await WaitForSeconds{s}: resume once s scaled seconds have passed (at the earliest on
// the next frame).
struct WaitForSeconds {
  // Spelled out so that WaitForSeconds(s) compiles with clang 14 too (no parenthesised
  // aggregate initialisation there).
  WaitForSeconds() = default;
  WaitForSeconds(float s) : seconds(s) {}
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await NextFrame{}: resume on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
