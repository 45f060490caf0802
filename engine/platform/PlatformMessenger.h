#pragma once
// Messages from a plugin to a scene object's method, both named by text, as the phone's plugins address the
// game ("call ADGReceiveAd on the object ADGBannerManager with this text"). A receiver registers the methods
// it answers; a plugin thread may send at any time, so a handler must be safe to run on any thread and must
// not touch the scene (the ad managers' handlers only queue the message).
#include <functional>
#include <string>

namespace eng {

class PlatformMessenger {
public:
    using Handler = std::function<void(const std::string& text)>;

    /// Adds (or replaces) the handler of method on objectName. owner identifies the registrant for
    /// Unregister.
    static void Register(const std::string& objectName, const std::string& method, const void* owner,
                         Handler handler);
    /// Removes every handler that owner registered.
    static void Unregister(const void* owner);
    /// Runs the handler on the calling thread, outside the registry's lock; false when nobody answers.
    static bool Send(const std::string& objectName, const std::string& method, const std::string& text);
};

}  // namespace eng
