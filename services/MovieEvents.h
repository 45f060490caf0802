#pragma once
// The rewarded video's event kinds and the queue its listener fills. The plugin calls the listener on its
// own threads; each call only appends under the queue's one lock (the kind, and for the two failures also
// the kind with its error code). The video manager takes both queues once per frame on the main thread.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <utility>

enum class MovieCallBack : uint8_t {
    onReceive = 0,
    onFailedToLoad = 1,
    onFailedToShow = 2,
    onComplete = 3,
    onClose = 4,
    onExpired = 5,
    onLoadStart = 6,
    onLoadResult = 7,
    onOpen = 8
};

/// The kind's name, as the game's code spells it.
inline const char* MovieCallBackName(MovieCallBack kind) {
    static const char* const names[] = {"onReceive",   "onFailedToLoad", "onFailedToShow",
                                        "onComplete",  "onClose",        "onExpired",
                                        "onLoadStart", "onLoadResult",   "onOpen"};
    auto i = static_cast<size_t>(kind);
    return i < sizeof names / sizeof names[0] ? names[i] : "unknown";
}

class MovieEventQueue {
public:
    void Push(MovieCallBack kind) {
        std::lock_guard lock(mutex_);
        msgs_.push_back(kind);
    }
    void PushError(MovieCallBack kind, int error) {
        std::lock_guard lock(mutex_);
        msgs_.push_back(kind);
        errors_.emplace_back(kind, error);
    }
    struct Batch {
        std::deque<MovieCallBack> msgs;
        std::deque<std::pair<MovieCallBack, int>> errors;
        bool empty() const { return msgs.empty() && errors.empty(); }
    };
    /// Both queues, oldest first; they are left empty.
    Batch TakeAll() {
        std::lock_guard lock(mutex_);
        return {std::exchange(msgs_, {}), std::exchange(errors_, {})};
    }
    size_t size() const {
        std::lock_guard lock(mutex_);
        return msgs_.size();
    }

    // The listener operations, one per plugin event (any thread).
    void OnReceive() { Push(MovieCallBack::onReceive); }
    void OnFailedToLoad(int error) { PushError(MovieCallBack::onFailedToLoad, error); }
    void OnFailedToShow(int error) { PushError(MovieCallBack::onFailedToShow, error); }
    void OnOpen() { Push(MovieCallBack::onOpen); }
    void OnComplete() { Push(MovieCallBack::onComplete); }
    void OnClose(bool /*clicked*/) { Push(MovieCallBack::onClose); }
    void OnExpired(const std::string& /*placementId*/) { Push(MovieCallBack::onExpired); }
    void OnLoadStart() { Push(MovieCallBack::onLoadStart); }
    void OnLoadResult(bool /*success*/, const std::string& /*message*/) { Push(MovieCallBack::onLoadResult); }

private:
    mutable std::mutex mutex_;
    std::deque<MovieCallBack> msgs_;
    std::deque<std::pair<MovieCallBack, int>> errors_;
};
