#pragma once
// Engine-wide logging to stderr, filtered by level. Thread-safe.
#include <functional>
#include <sstream>
#include <string>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
public:
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    /// Parses "debug", "info", "warning", "error", "off"; false when the name is unknown.
    static bool ParseLevel(const std::string& name, LogLevel& out);
    static void Write(LogLevel level, const std::string& message);

    /// Listeners see every message, whatever the level filter, on the thread that wrote it (outside the
    /// log's lock: a listener may log). Returns an id for RemoveListener.
    using Listener = std::function<void(LogLevel, const std::string&)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    /// Counts of messages written at Warning and Error since start (tests ask for them).
    static int WarningCount();
    static int ErrorCount();
};

namespace detail {
template <class... A>
std::string Concat(A&&... parts) {
    std::ostringstream s;
    (s << ... << parts);
    return s.str();
}
}  // namespace detail

template <class... A>
void LogDebug(A&&... parts) {
    if (Log::Level() <= LogLevel::Debug) Log::Write(LogLevel::Debug, detail::Concat(parts...));
}
template <class... A>
void LogInfo(A&&... parts) {
    if (Log::Level() <= LogLevel::Info) Log::Write(LogLevel::Info, detail::Concat(parts...));
}
template <class... A>
void LogWarning(A&&... parts) {
    Log::Write(LogLevel::Warning, detail::Concat(parts...));
}
template <class... A>
void LogError(A&&... parts) {
    Log::Write(LogLevel::Error, detail::Concat(parts...));
}

}  // namespace eng
