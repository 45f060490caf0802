/*
 * Runs coroutines from their first step to their end. Start runs a routine up to its first wait,
 * and await_suspend stores that wait in the promise of the routine that is waiting. Later, Tick
 * has step find the innermost promise, test it with waitOver and resume it. New entries sit in
 * pending_, and Start and Tick move them to entries_ once no entry is being run, so a running
 * entry stays in place. Stop and StopAll only mark; finish destroys the frames the entries hold.
 */
#include "engine/routine/RoutineScheduler.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace eng {

void Wait::Awaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    p.predicate = std::move(predicate);
    switch (kind) {
        case Routine::WaitKind::Frames:
            // Frames(3) awaited in frame 10 gives 13, so the Tick of frame 13 resumes it.
            p.targetFrame = Time::frameCount() + frames;
            break;
        case Routine::WaitKind::GameTime:
            p.targetTime = Time::time() + seconds;
            break;
        case Routine::WaitKind::RealTime:
            p.targetTime = Time::unscaledTime() + seconds;
            break;
        default:
            // Until and While use targetFrame too: a condition awaited in frame 10 is first tested
            // in frame 11, even if it already holds.
            p.targetFrame = Time::frameCount() + 1;
            break;
    }
}

namespace {
bool waitOver(Routine::promise_type& p) {
    switch (p.wait) {
        case Routine::WaitKind::None:
            return true;
        case Routine::WaitKind::Frames:
            return Time::frameCount() >= p.targetFrame;
        case Routine::WaitKind::GameTime:
            // The small tolerance absorbs rounding in summed frame times: with a target of 1.5, a
            // clock at 1.4999999995 counts as there instead of costing one more frame.
            return Time::time() >= p.targetTime - 1e-9;
        case Routine::WaitKind::RealTime:
            return Time::unscaledTime() >= p.targetTime - 1e-9;
        case Routine::WaitKind::Until:
            // The frame test comes first, so the predicate is not called early. An empty predicate
            // ends the wait, here and for While.
            return Time::frameCount() >= p.targetFrame && (!p.predicate || p.predicate());
        case Routine::WaitKind::While:
            return Time::frameCount() >= p.targetFrame && (!p.predicate || !p.predicate());
    }
    return true;
}

std::string ownerName(const Component* c) {
    if (!c) return "(no owner)";
    return c->gameObject().GetPath() + " " + c->GetTypeName();
}
}  // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineScheduler& RoutineScheduler::Instance() {
    static RoutineScheduler s;
    return s;
}

void RoutineScheduler::Clear() {
    flushPending();
    for (auto& e : entries_) finish(e);
    entries_.clear();
}

// Entry has no destructor that frees root, so dropping an entry without this call would leak its
// frame. Destroying the root also destroys a nested Routine held in its frame. Clearing root makes
// a second call harmless.
void RoutineScheduler::finish(Entry& e) {
    if (e.root) {
        e.root.destroy();
        e.root = {};
    }
    if (e.state) e.state->finished = true;
    e.stopped = true;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    RoutineHandle h;
    h.state_ = std::make_shared<RoutineHandle::State>();
    if (!routine.valid()) {
        h.state_->finished = true;
        return h;
    }
    Entry e;
    e.owner = owner;
    e.ownerRaw = owner;
    // From here the entry holds the frame; the Routine parameter is left empty and destroys
    // nothing on return.
    e.root = routine.release();
    e.state = h.state_;
    // Entries may be added while the list is walked: new ones wait in pending_.
    pending_.push_back(std::move(e));
    Entry& added = pending_.back();
    size_t index = pending_.size() - 1;
    // If A's first run starts B, B returns with the count at 1 and leaves pending_ alone; A then
    // brings it to 0 and flushes both. Flushing in B would move A's entry while step still refers
    // to it.
    ++starting_;
    if (!step(added, true)) pending_[index].stopped = true;
    --starting_;
    if (!ticking_ && starting_ == 0) flushPending();
    return h;
}

bool RoutineScheduler::step(Entry& e, bool force) {
    // Find the innermost routine being awaited.
    Routine::Handle leaf = e.root;
    while (leaf.promise().child) leaf = leaf.promise().child;
    if (!force && !waitOver(leaf.promise())) return true;
    // The wait is reset before resuming because leaf may dangle afterwards: a nested routine that
    // ends passes control to its caller, which may destroy it. Past resume, only e.root is used.
    leaf.promise().wait = Routine::WaitKind::None;
    leaf.promise().predicate = nullptr;
    try {
        leaf.resume();
    } catch (const std::exception& ex) {
        LogError("exception in a routine of ", ownerName(e.owner.Get()), ": ", ex.what());
        finish(e);
        return false;
    }
    if (e.root.done()) {
        // An exception from a nested routine is rethrown in its caller by await_resume, so it
        // arrives here only if no caller on the way caught it.
        if (e.root.promise().error) {
            try {
                std::rethrow_exception(e.root.promise().error);
            } catch (const std::exception& ex) {
                LogError("exception in a routine of ", ownerName(e.owner.Get()), ": ", ex.what());
            } catch (...) {
                LogError("unknown exception in a routine of ", ownerName(e.owner.Get()));
            }
        }
        finish(e);
        return false;
    }
    return true;
}

// Stopping only marks: a routine may be stopped from inside its own body, and a running
// coroutine must not be destroyed. The next Tick (or flush) destroys marked frames.
void RoutineScheduler::Stop(const RoutineHandle& h) {
    if (!h.state_) return;
    auto mark = [&](auto& list) {
        for (auto& e : list)
            if (e.state == h.state_ && !e.stopped) {
                e.stopped = true;
                // The handle reports not running at once, although the frame lives on until the
                // sweep in Tick.
                e.state->finished = true;
            }
    };
    mark(entries_);
    mark(pending_);
}

void RoutineScheduler::StopAll(const Component* owner) {
    auto mark = [&](auto& list) {
        // Owners are matched by address and not dereferenced, so this needs no live handle to the
        // component.
        for (auto& e : list)
            if (e.ownerRaw == owner && !e.stopped) {
                e.stopped = true;
                if (e.state) e.state->finished = true;
            }
    };
    mark(entries_);
    mark(pending_);
}

void RoutineScheduler::flushPending() {
    for (auto& e : pending_) entries_.push_back(std::move(e));
    pending_.clear();
}

void RoutineScheduler::Tick() {
    ticking_ = true;
    for (auto& e : entries_) {
        if (e.stopped) continue;
        Component* owner = e.owner.Get();
        // Only the object's activity counts: a disabled component on an active object keeps its
        // routines. Ending is final, so switching the object on again later does not resume them.
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            e.stopped = true;
            continue;
        }
        if (!step(e, false)) e.stopped = true;
    }
    ticking_ = false;
    flushPending();
    // Compacts in place, keeping order: with entries A, B, C and B stopped, C moves to index 1 and
    // the size becomes 2.
    size_t w = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].stopped) {
            finish(entries_[i]);
            continue;
        }
        if (w != i) entries_[w] = std::move(entries_[i]);
        ++w;
    }
    entries_.resize(w);
}

}  // namespace eng
