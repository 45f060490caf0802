#pragma once
// Runs the step routines of all components, once per frame after Update.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"

namespace eng {

class Component;

/// The caller's view of a started routine: whether it still runs; stop it through its owner.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool running() const { return state_ && !state_->finished; }
    explicit operator bool() const { return running(); }

private:
    friend class RoutineScheduler;
    struct State {
        bool finished = false;
    };
    std::shared_ptr<State> state_;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Takes the routine, runs it at once to its first wait and keeps it until it ends.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const RoutineHandle& h);
    void StopAll(const Component* owner);
    /// Resumes every routine whose wait is over. Ends those whose owner is gone or inactive.
    void Tick();
    size_t count() const { return entries_.size() + pending_.size(); }
    void Clear();

    static RoutineScheduler& Instance();

private:
    struct Entry {
        Handle<Component> owner;
        const Component* ownerRaw = nullptr;
        Routine::Handle root;
        std::shared_ptr<RoutineHandle::State> state;
        bool stopped = false;
    };
    /// Resumes the innermost routine; false when the routine has ended.
    bool step(Entry& e, bool force);
    void finish(Entry& e);
    void flushPending();
    std::vector<Entry> entries_;
    /// A deque: a routine started during another's first run must not move the entry being run.
    std::deque<Entry> pending_;
    bool ticking_ = false;
    /// First runs under way (Start inside Start): pending entries are kept in place until the outermost ends.
    int starting_ = 0;
};

}  // namespace eng
