/*
 * Runs the load, show and reload cycle of one rewarded video. Plugin events land in a shared
 * queue, and Update delivers them to the callback lists, where hooks installed by the constructor
 * start the reload coroutines. Update then compares the bridge's readiness with the previous
 * frame's value, so isLoaded_ and isShowing_ together decide whether Show may start and whether a
 * load is due.
 */
#include "services/ADGMovieManager.h"

#include "engine/platform/Platform.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Device.h"
#include "services/AdIdSettings.h"

ENG_REGISTER_COMPONENT(ADGMovieManager);

namespace {
// Callbacks may queue further events while a batch is delivered; this bounds the extra passes in
// one frame, and what remains waits for the next Update.
constexpr int kMaxDrainPasses = 8;
}

void ADGMovieManager::Fields(eng::Schema<ADGMovieManager>& s) {
    s("ShouldDontDestroy", &ADGMovieManager::ShouldDontDestroy);
    s("AndroidPlacementId", &ADGMovieManager::AndroidPlacementId);
    s("IOSPlacementId", &ADGMovieManager::IOSPlacementId);
    s("AdSettings", &ADGMovieManager::AdSettings);
}

ADGMovieManager::ADGMovieManager() {
    // Indexing creates an empty list for each value from 0 to onOpen, so a kind numbered above
    // onOpen would get none here.
    for (int k = 0; k <= static_cast<int>(MovieCallBack::onOpen); ++k)
        CallBack[static_cast<MovieCallBack>(k)];
    ErrorCallBack[MovieCallBack::onFailedToLoad];
    ErrorCallBack[MovieCallBack::onFailedToShow];

    // isShowing_ is left set here; the coroutine clears it after its load.
    CallBack[MovieCallBack::onClose].Add([this] { StartCoroutine(reloadAfterTwoFrames()); });
    CallBack[MovieCallBack::onFailedToLoad].Add([this] { onFailedToLoad(); });
    CallBack[MovieCallBack::onFailedToShow].Add([this] {
        isShowing_ = false;
        StartCoroutine(reloadAfterTwoFrames());
    });
    CallBack[MovieCallBack::onExpired].Add([this] {
        // Cleared at once so Show refuses the expired video. During a show no reload starts here;
        // the close or failure hook does it.
        isLoaded_ = false;
        if (!isShowing_) StartCoroutine(reloadAfterTwoFrames());
    });
}

bool ADGMovieManager::reachable() {
    return eng::Device::internetReachability() != eng::NetworkReachability::NotReachable;
}

void ADGMovieManager::Initialize() {
    // The id from the settings file replaces the field before InitAsync hands it to the bridge.
    if (!AdSettings.empty())
        if (auto ids = AdIdSettings::Load(AdSettings); ids && ids->MoviePlacementId)
            AndroidPlacementId = *ids->MoviePlacementId;
    bridge_.SetDebugMode(false);
    bridge_.SetTestMode(false);
    StartCoroutine(InitAsync());
}

eng::Routine ADGMovieManager::InitAsync() {
    while (!reachable()) co_await eng::Wait::NextFrame();
    bridge_.Initialize(AndroidPlacementId);
    // Both listeners are set before Load so the events of the first load reach the queue.
    bridge_.SetListener(events_);
    bridge_.SetAdvancedListener(events_);
    if (!bridge_.IsReady()) bridge_.Load();
}

void ADGMovieManager::onFailedToLoad() {
    if (!reachable()) {
        StartCoroutine(OnFailedReLoadAsync());
        return;
    }
    // Reachable: load again after a pause that doubles with each failure in a row.
    ++loadFailures_;
    // One back-off wait runs at a time. Further failures during it are still counted and lengthen
    // the next pause.
    if (retryPending_) return;
    retryPending_ = true;
    // The pause is 2^(failures - 1) seconds: 1 for the first failure, 32 for the sixth, and 64 cut
    // to 60 for the seventh. Limiting the count to 16 keeps the exponent small.
    StartCoroutine(
        reloadAfterFailure(std::min(kMaxRetrySeconds, std::ldexp(1.0, std::min(loadFailures_, 16) - 1))));
}

eng::Routine ADGMovieManager::reloadAfterFailure(double seconds) {
    co_await eng::Wait::RealSeconds(seconds);
    // Cleared before Load, so a failure of this load can schedule the next retry.
    retryPending_ = false;
    if (!bridge_.IsReady()) bridge_.Load();
}

eng::Routine ADGMovieManager::OnFailedReLoadAsync() {
    co_await eng::Wait::Seconds(kOfflineReloadSeconds);
    while (!reachable()) co_await eng::Wait::NextFrame();
    // Readiness is tested after the wait because another reload may have brought a video
    // meanwhile.
    if (!bridge_.IsReady()) bridge_.Load();
}

eng::Routine ADGMovieManager::reloadAfterTwoFrames() {
    co_await eng::Wait::NextFrame();
    co_await eng::Wait::NextFrame();
    bridge_.Load();
    // Cleared after Load, so that following a close Update does not start its own load during the
    // two-frame wait.
    isShowing_ = false;
}

void ADGMovieManager::Update() {
    // The queues are taken whole under their lock; the callbacks run after it is released.
    for (int pass = 0; pass < kMaxDrainPasses; ++pass) {
        auto batch = events_->TakeAll();
        if (batch.empty()) break;
        // Within a batch the plain events run before the errors, so built-in hooks for these
        // events precede the error callbacks.
        for (auto kind : batch.msgs) {
            if (kind == MovieCallBack::onReceive) loadFailures_ = 0;
            eng::Platform::Record("video", AndroidPlacementId,
                                  std::string("delivered:") + MovieCallBackName(kind));
            CallBack[kind].Invoke();
        }
        for (auto& [kind, error] : batch.errors) {
            eng::Platform::Record("video", AndroidPlacementId,
                                  std::string("delivered:") + MovieCallBackName(kind), {error});
            // find is used because only two kinds have error lists; indexing would add empty ones.
            if (auto it = ErrorCallBack.find(kind); it != ErrorCallBack.end()) it->second.Invoke(error);
        }
    }
    // A video that stopped being ready outside a show is loaded again.
    if (!isShowing_ && isLoaded_ && !bridge_.IsReady()) bridge_.Load();
    // Updated after the test above, which therefore sees the earlier readiness: one loss of
    // readiness triggers one load, not one per frame.
    isLoaded_ = bridge_.IsReady();
}

void ADGMovieManager::removeWrappers(const std::shared_ptr<ShowWrappers>& w) {
    // Removal needs the very actions that were added, which is why ShowWrappers stores them.
    CallBack[MovieCallBack::onClose].Remove(w->close);
    ErrorCallBack[MovieCallBack::onFailedToShow].Remove(w->fail);
    std::erase(showWrappers_, w);
}

void ADGMovieManager::Show(AdAction<> onClose, AdAction<int> onFailedToShow) {
    if (!isLoaded_) return;
    if (onClose || onFailedToShow) {
        auto w = std::make_shared<ShowWrappers>();
        // The actions hold only a weak reference; a shared one would make the wrappers own
        // themselves and never be freed. showWrappers_ keeps them alive until removal.
        std::weak_ptr<ShowWrappers> weak = w;
        w->close = AdAction<>([this, weak, onClose] {
            // The pair is removed before the caller's action runs, so an action that calls Show
            // again registers a fresh pair undisturbed. The locked pointer keeps the wrappers
            // alive meanwhile.
            if (auto self = weak.lock()) removeWrappers(self);
            onClose();
        });
        w->fail = AdAction<int>([this, weak, onFailedToShow](int error) {
            if (auto self = weak.lock()) removeWrappers(self);
            onFailedToShow(error);
        });
        showWrappers_.push_back(w);
        CallBack[MovieCallBack::onClose].Add(w->close);
        ErrorCallBack[MovieCallBack::onFailedToShow].Add(w->fail);
    }
    // Set before the bridge call so that readiness lost through the show itself is not taken for a
    // reason to reload.
    isShowing_ = true;
    bridge_.Show();
}
