#pragma once
// The game's way to its ads: the top and bottom banners by the game's own position numbers, the rectangle
// ads by index (with the list of those it has shown), and the rewarded video's events, readiness and show.
// Every operation goes to the registered banner and video managers; one called before they exist logs a
// warning and does nothing. Main thread only.
//
// The rewarded video protocol: subscribe a close handler with SetDelegate(onClose, handler), call ShowMovie,
// and in the handler first RemoveDelegate(onClose, handler), then grant the reward. When the show cannot
// take place (no video loaded, or the plugin fails to show it), ShowMovie takes back every close handler
// still subscribed for a show, whenever it was subscribed, and resumes the music only when this show paused
// it, so a later close does not pay those handlers too.
#include <functional>
#include <vector>

#include "services/ADGBannerManager.h"
#include "services/ADGMovieManager.h"
#include "services/AdAction.h"

class AdManager {
public:
    enum class BannerPosition { Bottom = 0, Top = 1 };

    static void ShowBanner(BannerPosition pos);
    static void HideBanner(BannerPosition pos);
    /// Bottom, then top.
    static void HideBanner();
    static bool IsShowBanner(BannerPosition pos);

    static void ShowCustomSizeAd(int index);
    static void HideCustomSizeAd(int index);
    /// The rectangle indices shown through the facade and not hidden since.
    static const std::vector<int>& ShowingCustomSizeAdList();

    /// everyShow: a close handler for every show (the game-wide one), which a failed show never takes back.
    static void SetDelegate(MovieCallBack target, const AdAction<>& action, bool everyShow = false);
    static void RemoveDelegate(MovieCallBack target, const AdAction<>& action);
    static void ShowMovie();
    static bool IsPreparedMovie();

    /// The music around a video, set by the sound side: pause the playing track without forcing (true when
    /// that paused it now), and play a paused one again. Unset, ShowMovie leaves the music alone.
    static inline std::function<bool()> MusicPause;
    static inline std::function<void()> MusicResume;
};
