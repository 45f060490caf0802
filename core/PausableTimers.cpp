/*
 * Each registered member becomes a closure in slots; a pause or resume picks one moment, sends it
 * through every slot in order and sums the timers whose state changed.
 */
#include "core/PausableTimers.h"

int PausableTimers::apply(Timer& timer, Step step, Timer::TimePoint now) {
    // Read before the step, so the result counts the state on entry: resuming a running timer adds
    // 0.
    const bool paused = timer.IsPause();
    if (step == Step::Pause) {
        timer.Pause(now);
        return paused ? 0 : 1;
    }
    timer.Restart(now);
    return paused ? 1 : 0;
}

void PausableTimers::add(Timer& timer) {
    slots.push_back([&timer](Step step, Timer::TimePoint now) { return apply(timer, step, now); });
}

void PausableTimers::add(std::optional<Timer>& timer) {
    slots.push_back(
        [&timer](Step step, Timer::TimePoint now) { return timer ? apply(*timer, step, now) : 0; });
}

int PausableTimers::run(Step step, Timer::OptionalTime nowTime) {
    if (slots.empty()) return 0;
    const Timer::TimePoint now = nowTime.value_or(Timer::Now());
    int changed = 0;
    for (const Slot& slot : slots) changed += slot(step, now);
    return changed;
}

int PausableTimers::Pause(Timer::OptionalTime nowTime) { return run(Step::Pause, nowTime); }

int PausableTimers::Resume(Timer::OptionalTime nowTime) { return run(Step::Resume, nowTime); }
