/*
 * Static calls that look up the current banner or video manager each time and forward to it. Two
 * lists are kept here: the rectangle indices shown and the close handlers waiting for a show. Both
 * belong to the instance id of one manager and start empty when another turns up. SetDelegate and
 * RemoveDelegate change the close list along with the manager's own callbacks, and ShowMovie
 * copies that list to know which handlers to take back if the show fails.
 */
#include "services/AdManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {
/// The rectangle list lives as long as the banner manager it was made with (the app's life in a run).
struct CustomSizeList {
    int64_t managerId = -1;
    std::vector<int> indices;
};
CustomSizeList g_custom;

/// Close handlers subscribed through the facade, with the frame they were subscribed in.
/// The close handlers subscribed through the facade for a coming show and not removed since, oldest first.
std::vector<AdAction<>> g_closeSubscriptions;
int64_t g_movieManagerId = -1;

ADGBannerManager* banners(const char* call, bool quiet = false) {
    auto* m = ADGBannerManager::Instance();
    if (!m && !quiet)
        eng::LogWarning("AdManager.", call, ": the banner manager does not exist yet; nothing happens");
    return m;
}

ADGMovieManager* movies(const char* call, bool quiet = false) {
    auto* m = ADGMovieManager::Instance();
    if (!m) {
        if (!quiet)
            eng::LogWarning("AdManager.", call, ": the video manager does not exist yet; nothing happens");
        return nullptr;
    }
    // Another instance id means another manager, so handlers that waited on the earlier one are
    // forgotten; a failed show on this manager must not try to take them back.
    if (m->GetInstanceID() != g_movieManagerId) {
        g_movieManagerId = m->GetInstanceID();
        g_closeSubscriptions.clear();
    }
    return m;
}

// The reference outlives a change of manager, because g_custom is a global whose contents are
// replaced in place. Iterators into the list do not survive that, nor an add or erase.
std::vector<int>& customList(const ADGBannerManager& m) {
    if (g_custom.managerId != m.GetInstanceID()) g_custom = {m.GetInstanceID(), {}};
    return g_custom.indices;
}

ADGBannerProperties* slotOf(ADGBannerManager& m, AdManager::BannerPosition pos,
                            ADGBannerManager::ADGType& type) {
    switch (pos) {
        case AdManager::BannerPosition::Top:
            type = ADGBannerManager::ADGType::Top;
            return &m.TopBanner;
        case AdManager::BannerPosition::Bottom:
            type = ADGBannerManager::ADGType::Bottom;
            return &m.BottomBanner;
    }
    // Reached for a number cast to the enum that is neither position. The type is then left unset,
    // which is why callers test the slot before they use the type.
    return nullptr;
}
}  // namespace

void AdManager::ShowBanner(BannerPosition pos) {
    auto* m = banners("ShowBanner");
    ADGBannerManager::ADGType type;
    auto* slot = m ? slotOf(*m, pos, type) : nullptr;
    if (slot && !slot->IsVisible()) m->ShowADG(type);
}

void AdManager::HideBanner(BannerPosition pos) {
    auto* m = banners("HideBanner");
    ADGBannerManager::ADGType type;
    auto* slot = m ? slotOf(*m, pos, type) : nullptr;
    if (slot && slot->IsVisible()) m->HideADG(type);
}

void AdManager::HideBanner() {
    HideBanner(BannerPosition::Bottom);
    HideBanner(BannerPosition::Top);
}

bool AdManager::IsShowBanner(BannerPosition pos) {
    auto* m = banners("IsShowBanner", true);
    ADGBannerManager::ADGType type;
    auto* slot = m ? slotOf(*m, pos, type) : nullptr;
    return slot && slot->IsVisible();
}

void AdManager::ShowCustomSizeAd(int index) {
    auto* m = banners("ShowCustomSizeAd");
    if (!m) return;
    auto& list = customList(*m);
    // An index is listed once at the most, so showing it again does nothing until HideCustomSizeAd
    // has taken it off the list.
    if (std::find(list.begin(), list.end(), index) != list.end()) return;
    m->ShowRectangle(index);
    list.push_back(index);  // listed even when the manager refused the show
}

void AdManager::HideCustomSizeAd(int index) {
    auto* m = banners("HideCustomSizeAd");
    if (!m) return;
    auto& list = customList(*m);
    auto it = std::find(list.begin(), list.end(), index);
    if (it == list.end()) return;
    m->HideRectangle(index);
    list.erase(it);
}

const std::vector<int>& AdManager::ShowingCustomSizeAdList() {
    static const std::vector<int> empty;
    auto* m = ADGBannerManager::Instance();
    return m ? customList(*m) : empty;
}

void AdManager::SetDelegate(MovieCallBack target, const AdAction<>& action, bool everyShow) {
    auto* m = movies("SetDelegate");
    if (!m) return;
    m->CallBack[target].Add(action);
    // A handler subscribed twice is listed twice, so that a failed show takes back both
    // subscriptions.
    if (target == MovieCallBack::onClose && action && !everyShow) g_closeSubscriptions.push_back(action);
}

void AdManager::RemoveDelegate(MovieCallBack target, const AdAction<>& action) {
    auto* m = movies("RemoveDelegate");
    if (!m) return;
    m->CallBack[target].Remove(action);
    if (target != MovieCallBack::onClose) return;
    // Searches from the end to drop the copy added last. With A, B, A the search for A stops at
    // index 2, and next(it).base() is the forward iterator to that same element, leaving A, B.
    auto it = std::find(g_closeSubscriptions.rbegin(), g_closeSubscriptions.rend(), action);
    if (it != g_closeSubscriptions.rend()) g_closeSubscriptions.erase(std::next(it).base());
}

void AdManager::ShowMovie() {
    auto* m = movies("ShowMovie");
    if (!m) return;
    // Done before the check for a loaded video, so a show refused there has also paused the music,
    // and takeBack has to resume it.
    const bool paused = MusicPause && MusicPause();

    // The handlers waiting for this show's close: every one subscribed for a show and not removed yet,
    // whenever it was subscribed (a handler removes itself when its close comes).
    const std::vector<AdAction<>> armed = g_closeSubscriptions;
    // Holds copies, since the failure callback may run after ShowMovie has returned. The copy also
    // keeps the loop valid: RemoveDelegate erases from g_closeSubscriptions while armed is being
    // walked.
    auto takeBack = [armed, paused] {
        for (auto& a : armed) RemoveDelegate(MovieCallBack::onClose, a);
        if (paused && MusicResume) MusicResume();
    };

    if (!m->IsLoaded()) {
        eng::LogInfo("AdManager.ShowMovie: no video is loaded; nothing is shown");
        takeBack();
        return;
    }
    m->Show({}, AdAction<int>([takeBack](int error) {
                eng::LogInfo("AdManager.ShowMovie: the video could not be shown (error ", error, ")");
                takeBack();
            }));
}

bool AdManager::IsPreparedMovie() {
    auto* m = movies("IsPreparedMovie", true);
    return m && m->IsLoaded();
}
