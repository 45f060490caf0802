// A key pressing the button on its object: once in the frame it goes down, only while the button could
// be tapped (active, enabled, interactable), and never another key.
#include <gtest/gtest.h>

#include <functional>

#include "engine/app/HeadlessHarness.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyButton.h"

using namespace eng;

TEST(UiKeyButton, TheKeyPressesTheButtonAsATapWould) {
    HeadlessHarness h;
    auto* go = GameObject::Create("Pause", nullptr, true);
    auto* button = go->AddComponent<Button>();
    auto* key = go->AddComponent<KeyButton>();
    EXPECT_EQ(key->key, KeyCode::Escape);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    h.Frames(1);
    struct Case {
        const char* what;
        std::function<void()> before;
        KeyCode pressed;
        int clicks;
    };
    const std::vector<Case> cases{
        {"its key", [] {}, KeyCode::Escape, 1},
        {"another key", [] {}, KeyCode::Return, 0},
        {"not interactable", [&] { button->SetInteractable(false); }, KeyCode::Escape, 0},
        {"interactable again", [&] { button->SetInteractable(true); }, KeyCode::Escape, 1},
        {"button disabled", [&] { button->SetEnabled(false); }, KeyCode::Escape, 0},
        {"object inactive",
         [&] {
             button->SetEnabled(true);
             go->SetActive(false);
         },
         KeyCode::Escape, 0},
    };
    for (const Case& c : cases) {
        c.before();
        clicks = 0;
        Input::FeedKey(c.pressed);
        h.Frames(2);  // the key is down for one frame only
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}
