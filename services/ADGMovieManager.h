#pragma once
// Keeps one rewarded video ready and shows it on request. The one instance initialises the plugin once the
// network can be reached, mirrors the plugin's readiness into IsLoaded every frame, and hands the plugin's
// events (queued from the plugin's threads) to the callbacks of their kind once per frame on the main
// thread, after the queue's lock is released. It loads again two frames after a close or a failed show,
// after an expiry outside a show, and after a failed load: while the network is reachable after a growing
// pause (1 s, 2 s, 4 s ... at most 60 s; it starts over once a video arrives), otherwise 30 s later and
// then as soon as the network is back.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "services/AdAction.h"
#include "services/MovieEvents.h"
#include "services/SingletonComponent.h"
#include "services/VideoAdBridge.h"

class ADGMovieManager : public SingletonComponent<ADGMovieManager> {
public:
    /// Pause after a failed load while the network is unreachable (game seconds).
    static constexpr double kOfflineReloadSeconds = 30;
    static constexpr double kMaxRetrySeconds = 60;

    ADGMovieManager();

    /// Event callbacks by kind; every kind is present. The built-in hooks run before the game's callbacks.
    std::map<MovieCallBack, AdActionList<>> CallBack;
    /// Error callbacks of onFailedToLoad and onFailedToShow (the plugin's error code).
    std::map<MovieCallBack, AdActionList<int>> ErrorCallBack;

    std::string AndroidPlacementId;
    std::string IOSPlacementId;
    /// Settings file of the placement id (resource path); empty: the field only.
    std::string AdSettings = "Settings/Ads";

    bool IsLoaded() const { return isLoaded_; }
    bool IsShowing() const { return isShowing_; }

    /// Starts a show when a video is loaded; else nothing happens and neither action will run. When either
    /// action is given, one-shot wrappers run it on the show's close or its failure (each removes both).
    void Show(AdAction<> onClose = {}, AdAction<int> onFailedToShow = {});

    /// The listener operations of the plugin's events (any thread): they only queue.
    MovieEventQueue& listener() { return *events_; }
    VideoAdBridge& bridge() { return bridge_; }

    static void Fields(eng::Schema<ADGMovieManager>& s);

protected:
    void Initialize() override;
    void Update() override;

private:
    struct ShowWrappers {
        AdAction<> close;
        AdAction<int> fail;
    };
    void removeWrappers(const std::shared_ptr<ShowWrappers>& w);
    eng::Routine InitAsync();
    eng::Routine OnFailedReLoadAsync();
    eng::Routine reloadAfterTwoFrames();
    eng::Routine reloadAfterFailure(double seconds);
    void onFailedToLoad();
    static bool reachable();

    std::shared_ptr<MovieEventQueue> events_ = std::make_shared<MovieEventQueue>();
    VideoAdBridge bridge_;
    bool isLoaded_ = false;
    bool isShowing_ = false;
    int loadFailures_ = 0;
    bool retryPending_ = false;
    std::vector<std::shared_ptr<ShowWrappers>> showWrappers_;
};
