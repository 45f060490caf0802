#pragma once
// Drives every ad but the rewarded video: the top and bottom banners, up to three rectangle ads and up to
// two interstitials, each a slot with its own plugin bridge. The one instance sets every slot up when it is
// created, prepares the interstitials over the next frames, shows and hides slots on request under their
// show rules, and takes the plugin's replies (which may come on any thread) into a queue that it drains once
// per frame on the main thread, running the slots' callbacks there.
//
// Slot ids come from the scene object's fields or, where Settings/Ads.json names one, from there; an id must
// be a decimal integer (replies find their slot by it), a slot with another id is refused at set-up with a
// message and never shown. A slot whose ad fails to load retries after a growing pause (1 s, 2 s, 4 s ...
// at most 60 s; the pause starts over after an ad arrives).
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "services/ADGBannerProperties.h"
#include "services/AdSlotBridge.h"
#include "services/ReplyQueue.h"
#include "services/SingletonComponent.h"

class ADGBannerManager : public SingletonComponent<ADGBannerManager> {
public:
    enum class ADGType { Top = 0, Bottom = 1 };
    enum class AdSizeType { RECT = 0, FREE = 1 };
    using Horizontal = AdHorizontal;
    using Vertical = AdVertical;

    static constexpr float mdpi = 160.0f;
    /// Longest pause before a failed slot loads again.
    static constexpr double kMaxRetrySeconds = 60;

    ADGBannerProperties TopBanner;
    ADGBannerProperties BottomBanner;
    std::vector<ADGRectangleProperties> RectangleBanner;
    std::vector<ADGISProperties> InterstitialBanner;
    /// The UI canvas whose horizontal scale sizes the ads; dropped after set-up.
    eng::Handle<eng::Transform> Canvas;
    /// Settings file of the slot ids (resource path); empty: the fields' ids only.
    std::string AdSettings = "Settings/Ads";

    float Scale = 1;
    float CanvasScale = 1;

    bool Disable() const { return disable_; }
    void SetDisable(bool v) { disable_ = v; }

    void ShowADG(ADGType type);
    void HideADG(ADGType type);
    /// Top, then bottom.
    void HideADG();
    void ShowRectangle(int index);
    void HideRectangle(int index);
    /// Every rectangle slot, index 0 upward.
    void HideRectangle();
    void ShowInterstitial(int index);
    void HideInterADG(int index);

    /// Reply handlers, addressed by name by the plugin; any thread.
    void ADGReceiveAd(const std::string& msg);
    void ADGFailedToReceiveAd(const std::string& msg);
    void ADGExceedErrorLimit(const std::string& msg);
    void ADGNeedConnection(const std::string& msg);
    void ADGInterstitialClose(const std::string& msg);

    /// The last space-separated part of msg when it reads as a decimal 32-bit signed integer.
    static std::optional<std::string> MessageToLocationID(const std::string& msg);
    /// Whether id can name a slot (a decimal 32-bit signed integer, as MessageToLocationID reads it).
    static bool IsDecimalLocationID(const std::string& id);

    /// The bridges, for tests and the stand-ins' placeholders: top, bottom, rectangles 1-3, interstitials
    /// 1-2.
    AdSlotBridge& topBridge() { return bridges_[kTop]; }
    AdSlotBridge& bottomBridge() { return bridges_[kBottom]; }
    AdSlotBridge& rectangleBridge(int index) { return bridges_[kRect + index]; }
    AdSlotBridge& interstitialBridge(int index) { return bridges_[kInter + index]; }
    /// Queued replies not drained yet.
    size_t pendingReplies() const { return ReceiveMsg->size(); }

    static void Fields(eng::Schema<ADGBannerManager>& s);

protected:
    void Initialize() override;
    void DestroyEvent() override;
    void Update() override;

private:
    static constexpr int kTop = 0, kBottom = 1, kRect = 2, kInter = 5, kSlots = 7;

    void AddMsg(BannerCallBack type, const std::string& msg);
    eng::Routine InitializeAsync();
    eng::Routine retryLater(int slot, double seconds);
    void drain();
    void loadSettings();
    bool acceptId(const ADGBannerProperties& p, const char* slotName);
    void setUpBanner(int slot, ADGBannerProperties& p, const char* horizontal, const char* vertical,
                     std::vector<int> margin, const char* slotName);
    void setUpInterstitial(int index);
    /// Failure of slot: load again after the back-off pause.
    void onLoadFailed(int slot);
    void offer(ADGBannerProperties& p, int slot, const CallBackAndId& reply);
    void showOrInit(AdSlotBridge& bridge);

    bool disable_ = true;
    std::shared_ptr<ReplyQueue<CallBackAndId>> ReceiveMsg = std::make_shared<ReplyQueue<CallBackAndId>>();
    std::array<AdSlotBridge, kSlots> bridges_;
    std::array<bool, kSlots> refused_{};
    std::array<int, kSlots> failures_{};
    std::array<bool, kSlots> retryPending_{};
};
