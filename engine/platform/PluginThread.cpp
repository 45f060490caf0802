/*
 * Runs posted functions on one worker thread in step with the caller's frames. Post files work by
 * due time; Tick stores the new time, sets working_ to wake run() and blocks until run() clears it
 * again. One mutex guards the queue, the time and both flags, and it is released while the
 * functions run, so they can call Post themselves without a deadlock.
 */
#include "engine/platform/PluginThread.h"

#include <exception>

#include "engine/core/Log.h"

namespace eng {

PluginThread::PluginThread() {
    thread_ = std::thread([this] { run(); });
}

PluginThread::~PluginThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        pending_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void PluginThread::Post(int64_t dueMs, std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    pending_.emplace(dueMs, std::move(fn));
}

int64_t PluginThread::tickMs() const {
    std::lock_guard lock(mutex_);
    return nowMs_;
}

size_t PluginThread::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void PluginThread::Tick(int64_t nowMs) {
    std::unique_lock lock(mutex_);
    nowMs_ = nowMs;
    if (pending_.empty() || pending_.begin()->first > nowMs) return;
    working_ = true;
    wake_.notify_all();
    done_.wait(lock, [this] { return !working_; });
}

// The caller must hold the mutex. With nowMs_ at 100, entries due at 90 and 100 are taken in that
// order and one due at 101 stays.
std::vector<std::function<void()>> PluginThread::takeDue() {
    std::vector<std::function<void()>> due;
    while (!pending_.empty() && pending_.begin()->first <= nowMs_) {
        due.push_back(std::move(pending_.begin()->second));
        pending_.erase(pending_.begin());
    }
    return due;
}

void PluginThread::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return working_ || stop_; });
        if (stop_) break;
        for (auto due = takeDue(); !due.empty(); due = takeDue()) {
            lock.unlock();
            for (auto& fn : due) {
                // A std::exception leaving the thread's function would end the process; caught
                // here, it costs only this function and the rest of the batch still runs.
                try {
                    fn();
                } catch (const std::exception& e) {
                    LogError("platform stand-in: ", e.what());
                }
            }
            lock.lock();
            if (stop_) break;
        }
        working_ = false;
        done_.notify_all();
    }
    working_ = false;
    done_.notify_all();
}

}  // namespace eng
