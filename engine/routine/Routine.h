#pragma once
// Step routines: C++20 coroutines owned by a component and resumed once per frame after Update.
//
//   Routine waitStart() {
//       co_await Wait::Seconds(1.5f);               // game seconds (scaled)
//       co_await Wait::Until([this] { return ready_; });
//       co_await loadTemplates();                   // a nested routine, run to its end
//   }
//   StartCoroutine(waitStart());
//
// A routine runs at once up to its first wait. Waits are checked from the next frame on.
// An exception escaping a routine ends it (and its callers) and is logged by the scheduler.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frames, GameTime, RealTime, Until, While };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        long long targetFrame = 0;
        double targetTime = 0;
        std::function<bool()> predicate;
        Handle child;   // nested routine being awaited
        Handle parent;  // caller to resume when this one ends
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                if (auto p = h.promise().parent) {
                    p.promise().child = {};
                    return p;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it as a nested step of the caller.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle caller) {
        caller.promise().child = h_;
        h_.promise().parent = caller;
        return h_;
    }
    void await_resume() {
        // Rethrow what the nested routine threw; the caller's child link was cleared at its end.
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

/// Awaitable waits for routines.
namespace Wait {

struct Awaiter {
    Routine::WaitKind kind;
    long long frames = 0;
    double seconds = 0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return kind == Routine::WaitKind::Frames && frames <= 0; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Resume on the next frame.
inline Awaiter NextFrame() { return {Routine::WaitKind::Frames, 1, 0, {}}; }
/// Resume after n frames (0 continues at once).
inline Awaiter Frames(long long n) { return {Routine::WaitKind::Frames, n, 0, {}}; }
/// Resume once this many game seconds (scaled by the time scale) have passed.
inline Awaiter Seconds(double s) { return {Routine::WaitKind::GameTime, 0, s, {}}; }
/// Resume once this many real seconds have passed, whatever the time scale.
inline Awaiter RealSeconds(double s) { return {Routine::WaitKind::RealTime, 0, s, {}}; }
/// Resume on the first frame the condition holds.
inline Awaiter Until(std::function<bool()> f) { return {Routine::WaitKind::Until, 0, 0, std::move(f)}; }
/// Resume on the first frame the condition no longer holds.
inline Awaiter While(std::function<bool()> f) { return {Routine::WaitKind::While, 0, 0, std::move(f)}; }

}  // namespace Wait

}  // namespace eng
