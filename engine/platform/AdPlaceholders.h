#pragma once
// What the stand-ins show on screen, drawn with the engine's UI on an overlay canvas of its own (made when
// something first shows, kept across scene loads): a grey rectangle where a banner or rectangle ad stands,
// a full-screen interstitial with a close button, the video screen (a bar fills over the watch time; the
// close button appears when it is full) and the screen of leaderboards (the player's own best scores) with a
// close button. The full-screen ones take the touches meant for the game beneath, as the phone's do. Synced
// once per frame from the stand-ins' state (main thread).
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Handle.h"

namespace eng {

class GameObject;
class Platform;

class AdPlaceholders {
public:
    explicit AdPlaceholders(Platform& platform);
    void Sync();

    /// The overlay's root object (nullptr until something has shown).
    GameObject* root() const { return root_.Get(); }
    /// Canvas units per density-independent pixel of the ads' sizes (a 360 dp wide phone).
    static constexpr float kUnitsPerDp = 750.0f / 360.0f;

private:
    GameObject* ensureRoot();
    GameObject* fullScreen(Handle<GameObject>& slot, const std::string& name, float r, float g, float b,
                           float a);
    /// Fills the screen of leaderboards with the scores reported so far.
    void showRecords(GameObject* screen);

    Platform& platform_;
    Handle<GameObject> root_;
    std::map<std::string, Handle<GameObject>> banners_;
    std::map<std::string, Handle<GameObject>> interstitials_;
    Handle<GameObject> video_;
    Handle<GameObject> leaderboards_;
    long long videoOpenedMs_ = -1;
};

}  // namespace eng
