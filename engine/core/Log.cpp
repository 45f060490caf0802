/*
 * Sends each message first to the registered listeners and then, if its level passes the filter,
 * to stderr. The level and the two counters are atomics, while the listener map and the printing
 * each have a mutex of their own. Write counts, copies the listeners under their lock, calls them
 * with no lock held and prints last.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace eng {
namespace {
std::atomic<int> g_level{static_cast<int>(LogLevel::Info)};
std::atomic<int> g_warnings{0};
std::atomic<int> g_errors{0};
std::mutex g_mutex;
std::mutex g_listenerMutex;
// Ordered by rising id, so listeners are called in the order they were added.
std::map<int, Log::Listener> g_listeners;
int g_nextListener = 1;
}  // namespace

int Log::AddListener(Listener listener) {
    std::lock_guard<std::mutex> lock(g_listenerMutex);
    g_listeners.emplace(g_nextListener, std::move(listener));
    return g_nextListener++;
}

void Log::RemoveListener(int id) {
    std::lock_guard<std::mutex> lock(g_listenerMutex);
    g_listeners.erase(id);
}

void Log::SetLevel(LogLevel level) { g_level = static_cast<int>(level); }
LogLevel Log::Level() { return static_cast<LogLevel>(g_level.load()); }

bool Log::ParseLevel(const std::string& name, LogLevel& out) {
    static const struct {
        const char* name;
        LogLevel level;
    } kLevels[] = {{"debug", LogLevel::Debug},
                   {"info", LogLevel::Info},
                   {"warning", LogLevel::Warning},
                   {"error", LogLevel::Error},
                   {"off", LogLevel::Off}};
    for (const auto& l : kLevels)
        if (name == l.name) {
            out = l.level;
            return true;
        }
    return false;
}

void Log::Write(LogLevel level, const std::string& message) {
    // Counted ahead of the filter, so hidden warnings and errors still add up.
    if (level == LogLevel::Warning) ++g_warnings;
    if (level == LogLevel::Error) ++g_errors;
    std::vector<Listener> listeners;
    {
        // Copying lets a listener add, remove or log without deadlocking; one that another thread
        // removes meanwhile may still get this message.
        std::lock_guard<std::mutex> lock(g_listenerMutex);
        for (auto& [id, l] : g_listeners) listeners.push_back(l);
    }
    for (auto& l : listeners) l(level, message);
    if (static_cast<int>(level) < g_level.load()) return;
    // Indexed by the LogLevel value, so the order must match the enum.
    static const char* kNames[] = {"debug", "info", "warning", "error", "off"};
    std::lock_guard<std::mutex> lock(g_mutex);
    std::fprintf(stderr, "[%s] %s\n", kNames[static_cast<int>(level)], message.c_str());
}

int Log::WarningCount() { return g_warnings; }
int Log::ErrorCount() { return g_errors; }

}  // namespace eng
