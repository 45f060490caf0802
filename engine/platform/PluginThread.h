#pragma once
// The thread the stand-in plugins answer on, as the phone's plugins answer on theirs. Work is posted with a
// due time on the device clock; once per frame the main thread hands over what is due and waits until the
// plugin thread has run it. So answers really come from another thread, while a run on the fake clock still
// sees each answer in a known frame.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class PluginThread {
public:
    PluginThread();
    /// Drops what is still pending and joins the thread.
    ~PluginThread();
    PluginThread(const PluginThread&) = delete;
    PluginThread& operator=(const PluginThread&) = delete;

    /// Runs fn on the plugin thread in the first Tick at or after dueMs (device-clock ms). Any thread.
    /// Work due at the same time runs in the order it was posted.
    void Post(int64_t dueMs, std::function<void()> fn);
    /// Main thread, once per frame: runs everything due by nowMs on the plugin thread (work that it posts
    /// for a time already due runs in the same tick) and returns when it is done.
    void Tick(int64_t nowMs);
    /// The time of the tick being run (plugin thread), or of the last one.
    int64_t tickMs() const;
    bool IsPluginThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    size_t pendingCount() const;

private:
    void run();
    std::vector<std::function<void()>> takeDue();

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::multimap<int64_t, std::function<void()>> pending_;
    int64_t nowMs_ = 0;
    bool working_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace eng
