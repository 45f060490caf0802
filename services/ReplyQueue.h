#pragma once
// Plugin replies waiting for the next frame. Plugin threads push; the owning manager takes the whole queue
// once per frame on the main thread and runs the callbacks after the lock is released, so no callback ever
// runs under it (a callback that produces a reply only queues it).
#include <deque>
#include <mutex>
#include <utility>

template <class T>
class ReplyQueue {
public:
    void Push(T value) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(value));
    }
    /// Everything queued so far, oldest first; the queue is left empty.
    std::deque<T> TakeAll() {
        std::lock_guard lock(mutex_);
        return std::exchange(items_, {});
    }
    size_t size() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

private:
    mutable std::mutex mutex_;
    std::deque<T> items_;
};
