#pragma once
// Opens an address of the screens (terms of use, legal notice, the store page) in the device's browser; when
// it cannot be opened (no browser, no address), a notice on screen says so for a few seconds instead of the
// tap seeming to do nothing.
#include <string>

namespace eng {
class GameObject;
}

namespace LinkOpener {

/// Whether the browser was asked to open url; false after showing the notice.
bool Open(const std::string& url);
/// The notice on screen now, or nullptr.
eng::GameObject* Notice();

}  // namespace LinkOpener
