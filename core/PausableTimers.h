#pragma once
// The timers of one object that stop while play is paused: its owner registers each timer member once (in
// its constructor) and pauses or resumes them all in one call, every timer at the same moment.
//
// A registration is the member's address, never the timer's state: a member re-created during play (emplace,
// reset, assignment) stays registered, and a std::optional<Timer> that holds no timer at the moment is
// skipped. A container member registers as a whole: each call reaches the timers it holds then. Resuming a
// timer that is not paused does nothing, so an owner paused twice may resume twice (stage/GamePause.h).
//
// The registered members belong to the owner, who keeps this object as its member: it is neither copied
// nor moved, since a copy would point at the other owner's timers.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/Timer.h"

class PausableTimers {
public:
    PausableTimers() = default;
    PausableTimers(const PausableTimers&) = delete;
    PausableTimers& operator=(const PausableTimers&) = delete;

    /// Registers members: each a Timer, a std::optional<Timer>, or a std::array of either.
    template <class... Members>
    void Add(Members&... members) {
        (add(members), ...);
    }
    /// Registers a container of timers (a std::map's values, or a sequence of Timer).
    template <class Container>
    void AddEach(Container& container) {
        slots.push_back([&container](Step step, Timer::TimePoint now) {
            int changed = 0;
            for (auto& entry : container) changed += apply(timerOf(entry), step, now);
            return changed;
        });
    }

    /// Pauses every registered timer at one moment (now when none is given); how many were running.
    int Pause(Timer::OptionalTime nowTime = std::nullopt);
    /// Resumes every registered timer that is paused; how many were paused.
    int Resume(Timer::OptionalTime nowTime = std::nullopt);
    /// Members registered (a container counts once).
    size_t Size() const { return slots.size(); }

private:
    enum class Step { Pause, Resume };
    /// Applies the step to what one member holds now; how many timers it changed.
    using Slot = std::function<int(Step, Timer::TimePoint)>;

    static int apply(Timer& timer, Step step, Timer::TimePoint now);
    static Timer& timerOf(Timer& timer) { return timer; }
    template <class Key>
    static Timer& timerOf(std::pair<const Key, Timer>& entry) {
        return entry.second;
    }

    void add(Timer& timer);
    void add(std::optional<Timer>& timer);
    template <class T, size_t N>
    void add(std::array<T, N>& timers) {
        for (T& timer : timers) add(timer);
    }
    int run(Step step, Timer::OptionalTime nowTime);

    std::vector<Slot> slots;
};
