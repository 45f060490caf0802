/*
 * Finds a handler by the pair of object name and method and runs it on the sender's thread, with
 * one mutex guarding the shared map.
 */
#include "engine/platform/PlatformMessenger.h"

#include <map>
#include <mutex>
#include <utility>

namespace eng {

namespace {
struct Entry {
    const void* owner;
    PlatformMessenger::Handler handler;
};
std::mutex g_mutex;
// Built on first use, so it exists however early a registration comes. Callers hold g_mutex while
// they use the map.
std::map<std::pair<std::string, std::string>, Entry>& handlers() {
    static std::map<std::pair<std::string, std::string>, Entry> h;
    return h;
}
}  // namespace

void PlatformMessenger::Register(const std::string& objectName, const std::string& method, const void* owner,
                                 Handler handler) {
    std::lock_guard lock(g_mutex);
    handlers()[{objectName, method}] = Entry{owner, std::move(handler)};
}

void PlatformMessenger::Unregister(const void* owner) {
    std::lock_guard lock(g_mutex);
    std::erase_if(handlers(), [owner](const auto& kv) { return kv.second.owner == owner; });
}

bool PlatformMessenger::Send(const std::string& objectName, const std::string& method,
                             const std::string& text) {
    Handler h;
    {
        std::lock_guard lock(g_mutex);
        auto it = handlers().find({objectName, method});
        if (it == handlers().end()) return false;
        // Copying the handler lets it run unlocked, so it may itself register, unregister or send
        // without a deadlock.
        h = it->second.handler;
    }
    h(text);
    return true;
}

}  // namespace eng
