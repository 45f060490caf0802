/*
 * Sets up the ad slots, shows and hides them, and reacts to the plugin's replies. Each slot pairs
 * a set of properties with a bridge at a fixed index, and a slot with an unusable id is marked in
 * refused_ and left out. Replies are only queued when they arrive; Update drains the queue and
 * offers each one to the slots, whose callbacks note a loaded ad, load the next one or start a
 * delayed retry. Show calls do nothing while disable_ is set, and Initialize clears it as its last
 * step.
 */
#include "services/ADGBannerManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceScreen.h"
#include "engine/platform/PlatformMessenger.h"
#include "services/AdIdSettings.h"

ENG_REGISTER_COMPONENT(ADGBannerManager);

namespace {
// Bounds the rounds of one drain, so callbacks that keep causing replies cannot hold up the frame;
// the rest waits for the next Update.
constexpr int kMaxDrainPasses = 8;

// An empty message is dropped. One without a valid id is still queued, so that drain records it,
// but offer then matches it to no slot.
void addMsgTo(ReplyQueue<CallBackAndId>& queue, BannerCallBack type, const std::string& msg) {
    if (msg.empty()) return;
    queue.Push({type, ADGBannerManager::MessageToLocationID(msg)});
}
}  // namespace

void ADGBannerManager::Fields(eng::Schema<ADGBannerManager>& s) {
    s("ShouldDontDestroy", &ADGBannerManager::ShouldDontDestroy);
    s("TopBanner", &ADGBannerManager::TopBanner);
    s("BottomBanner", &ADGBannerManager::BottomBanner);
    s("RectangleBanner", &ADGBannerManager::RectangleBanner);
    s("InterstitialBanner", &ADGBannerManager::InterstitialBanner);
    s("Canvas", &ADGBannerManager::Canvas);
    s("AdSettings", &ADGBannerManager::AdSettings);
    s.Method("ADGReceiveAd", &ADGBannerManager::ADGReceiveAd);
    s.Method("ADGFailedToReceiveAd", &ADGBannerManager::ADGFailedToReceiveAd);
    s.Method("ADGExceedErrorLimit", &ADGBannerManager::ADGExceedErrorLimit);
    s.Method("ADGNeedConnection", &ADGBannerManager::ADGNeedConnection);
    s.Method("ADGInterstitialClose", &ADGBannerManager::ADGInterstitialClose);
}

// ---- location ids ----

bool ADGBannerManager::IsDecimalLocationID(const std::string& id) {
    // An optional sign, then decimal digits only, within the 32-bit range.
    size_t digits = (!id.empty() && (id[0] == '+' || id[0] == '-')) ? 1 : 0;
    // Refuses an empty text and a lone sign; after this, id[0] can be read.
    if (digits == id.size()) return false;
    for (size_t i = digits; i < id.size(); ++i)
        if (id[i] < '0' || id[i] > '9') return false;
    // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over.
    const char* first = id.data() + (id[0] == '+' ? 1 : 0);
    int32_t value;
    auto [end, ec] = std::from_chars(first, id.data() + id.size(), value, 10);
    // The digits are known to be good, so this catches the range: 2147483647 passes and 2147483648
    // does not.
    return ec == std::errc() && end == id.data() + id.size();
}

// Takes the text after the last space, or the whole message when it has none: "ad 12345" gives
// "12345". A trailing space leaves an empty text and so no id.
std::optional<std::string> ADGBannerManager::MessageToLocationID(const std::string& msg) {
    auto space = msg.rfind(' ');
    std::string last = space == std::string::npos ? msg : msg.substr(space + 1);
    if (!IsDecimalLocationID(last)) return std::nullopt;
    return last;
}

// ---- set-up ----

void ADGBannerManager::loadSettings() {
    // Without a settings name, or when loading fails, the ids already on the component stay in
    // use.
    if (AdSettings.empty()) return;
    auto ids = AdIdSettings::Load(AdSettings);
    if (!ids) return;
    if (ids->TopBanner) TopBanner.AndroidLocationID = *ids->TopBanner;
    if (ids->BottomBanner) BottomBanner.AndroidLocationID = *ids->BottomBanner;
    // Ids go to the slots by position. The list is not extended, so a surplus id is only logged.
    for (size_t i = 0; i < ids->RectangleBanner.size(); ++i) {
        if (i < RectangleBanner.size())
            RectangleBanner[i].AndroidLocationID = ids->RectangleBanner[i];
        else
            eng::LogWarning("ad ids ", AdSettings, ": RectangleBanner[", i, "] has no slot on ",
                            gameObject().GetPath());
    }
    for (size_t i = 0; i < ids->InterstitialBanner.size(); ++i) {
        if (i < InterstitialBanner.size())
            InterstitialBanner[i].AndroidLocationID = ids->InterstitialBanner[i];
        else
            eng::LogWarning("ad ids ", AdSettings, ": InterstitialBanner[", i, "] has no slot on ",
                            gameObject().GetPath());
    }
}

// Replies are matched by a decimal id from MessageToLocationID, so a slot with any other id could
// never receive one.
bool ADGBannerManager::acceptId(const ADGBannerProperties& p, const char* slotName) {
    if (IsDecimalLocationID(p.AndroidLocationID)) return true;
    eng::LogError("ad slot ", slotName, " of ", gameObject().GetPath(), ": location id '",
                  p.AndroidLocationID,
                  "' is not a decimal integer; the slot is not set up and shows nothing");
    return false;
}

void ADGBannerManager::Initialize() {
    // Must come before the slots are set up, since they check and copy the ids.
    loadSettings();
    float dpi = eng::DeviceScreen::dpi();
    // Written as a negation so that NaN is caught as well as zero and negative values. Scale
    // divides the sizes later and must not be 0.
    if (!(dpi > 0)) {
        eng::LogWarning("screen density ", dpi, " dpi is unusable; the ads are sized for ", mdpi, " dpi");
        dpi = mdpi;
    }
    Scale = dpi / mdpi;
    auto* canvas = Canvas.Get();
    // The canvas is needed only for its scale, so the handle is released right after this read.
    CanvasScale = canvas ? canvas->localScale().x : 1.0f;
    Canvas.Reset();

    // The plugin's replies come by name on this object; they only queue.
    std::weak_ptr<ReplyQueue<CallBackAndId>> queue = ReceiveMsg;
    // The handlers hold the queue weakly: a reply that comes after the queue is gone is dropped.
    auto handler = [queue](BannerCallBack type) {
        return [queue, type](const std::string& msg) {
            if (auto q = queue.lock()) addMsgTo(*q, type, msg);
        };
    };
    const std::string& name = gameObject().name;
    eng::PlatformMessenger::Register(name, "ADGReceiveAd", this, handler(BannerCallBack::OnReceive));
    eng::PlatformMessenger::Register(name, "ADGFailedToReceiveAd", this,
                                     handler(BannerCallBack::OnFailedToReceive));
    eng::PlatformMessenger::Register(name, "ADGExceedErrorLimit", this,
                                     handler(BannerCallBack::OnExceedErrorLimit));
    eng::PlatformMessenger::Register(name, "ADGNeedConnection", this,
                                     handler(BannerCallBack::OnNeedConnection));
    eng::PlatformMessenger::Register(name, "ADGInterstitialClose", this,
                                     handler(BannerCallBack::OnInterstitialClose));

    setUpBanner(kTop, TopBanner, "CENTER", "TOP", {0, 0, 0, 0}, "TopBanner");
    setUpBanner(kBottom, BottomBanner, "CENTER", "BOTTOM", {0, 0, 0, 0}, "BottomBanner");
    // Only the first three rectangles have a bridge; later entries keep their properties but get
    // no ad from the plugin.
    for (int i = 0; i < 3 && i < static_cast<int>(RectangleBanner.size()); ++i) {
        auto& r = RectangleBanner[i];
        auto m = r.Margin(CanvasScale);
        std::string slotName = "RectangleBanner[" + std::to_string(i) + "]";
        setUpBanner(kRect + i, r, HorizontalName(r.Horizontal), VerticalName(r.Vertical),
                    {m.begin(), m.end()}, slotName.c_str());
    }
    if (!InterstitialBanner.empty()) {
        setUpInterstitial(0);
        if (InterstitialBanner.size() > 1) setUpInterstitial(1);
        // Started after both set-ups, because the coroutine waits for the bridges they initialise.
        StartCoroutine(InitializeAsync());
    }
    // Last, so no show call can reach a bridge that is only partly set up.
    disable_ = false;
}

// Only fills in the bridge; the banner itself is created by showOrInit when it is first shown.
void ADGBannerManager::setUpBanner(int slot, ADGBannerProperties& p, const char* horizontal,
                                   const char* vertical, std::vector<int> margin, const char* slotName) {
    if (!acceptId(p, slotName)) {
        refused_[slot] = true;
        return;
    }
    AdSlotBridge& b = bridges_[slot];
    // Turns pixels into density-independent units and applies the canvas scale: a width of 640
    // with Scale 2 and CanvasScale 0.5 gives 640 / 2 * 0.5 = 160. Fractions are cut off.
    b.width = static_cast<int>(std::trunc(p.RealSize.x / Scale * CanvasScale));
    b.height = static_cast<int>(std::trunc(p.RealSize.y / Scale * CanvasScale));
    b.scale = static_cast<double>(p.Scale) / Scale * CanvasScale;
    b.locationId = p.AndroidLocationID;
    b.adType = "FREE";
    b.messageObjectName = gameObject().name;
    b.horizontal = horizontal;
    b.vertical = vertical;
    b.margin = std::move(margin);
    p.CallBack[BannerCallBack::OnFailedToReceive].Add([this, slot] { onLoadFailed(slot); });
    p.SetSpan();
}

// Unlike a banner, an interstitial is initialised here, so that it can load before it is asked
// for.
void ADGBannerManager::setUpInterstitial(int index) {
    int slot = kInter + index;
    auto& p = InterstitialBanner[index];
    std::string slotName = "InterstitialBanner[" + std::to_string(index) + "]";
    if (!acceptId(p, slotName.c_str())) {
        refused_[slot] = true;
        return;
    }
    AdSlotBridge& b = bridges_[slot];
    b.interLocationId = p.AndroidLocationID;
    b.backgroundType = static_cast<int>(p.Background);
    b.closeButtonType = static_cast<int>(p.CloseButton);
    b.isPercentage = false;
    b.isPreventAccidentClick = false;
    b.isFullScreen = p.IsFullScreen;
    b.messageObjectName = gameObject().name;
    // Captures the index and looks the entry up when it runs, so it holds no reference into the
    // vector.
    p.CallBack[BannerCallBack::OnReceive].Add([this, index] { InterstitialBanner[index].SetIsLoaded(true); });
    p.CallBack[BannerCallBack::OnFailedToReceive].Add([this, slot] { onLoadFailed(slot); });
    // A closed ad is used up, so the next one is loaded at once.
    p.CallBack[BannerCallBack::OnInterstitialClose].Add([this, slot] { bridges_[slot].loadInterADG(); });
    b.initInterADG();
    p.SetSpan();
}

eng::Routine ADGBannerManager::InitializeAsync() {
    co_await eng::Wait::NextFrame();
    if (InterstitialBanner.empty()) co_return;
    for (int k = 0; k < 2 && k < static_cast<int>(InterstitialBanner.size()); ++k) {
        // A refused slot was never initialised, so waiting for its bridge could go on without end.
        if (refused_[kInter + k]) continue;
        // The slots are handled in turn: the second starts only after the first can be called.
        AdSlotBridge& b = bridges_[kInter + k];
        while (!b.canCallADG()) co_await eng::Wait::NextFrame();
        b.loadInterADG();
        b.dismissInterADG();
        b.loadInterADG();
        // A slot marked to show from the start still goes through the checks in ShowInterstitial.
        if (InterstitialBanner[k].IsShow) ShowInterstitial(k);
    }
}

// ---- failures ----

void ADGBannerManager::onLoadFailed(int slot) {
    ++failures_[slot];
    // One retry per slot is enough. Failures that arrive while it waits still raise the count and
    // so lengthen a later delay.
    if (retryPending_[slot]) return;
    retryPending_[slot] = true;
    // The wait doubles with each failure: 1, 2, 4, 8 seconds, up to kMaxRetrySeconds. Limiting the
    // count to 16 keeps the exponent at 15 or less.
    double seconds = std::min(kMaxRetrySeconds, std::ldexp(1.0, std::min(failures_[slot], 16) - 1));
    StartCoroutine(retryLater(slot, seconds));
}

eng::Routine ADGBannerManager::retryLater(int slot, double seconds) {
    co_await eng::Wait::RealSeconds(seconds);
    // Cleared before loading, so that a failure of this attempt can plan the next one.
    retryPending_[slot] = false;
    // Relies on the interstitial slots having the highest indices; the two kinds load through
    // different bridge calls.
    if (slot >= kInter)
        bridges_[slot].loadInterADG();
    else
        bridges_[slot].loadADG();
}

// ---- show and hide ----

void ADGBannerManager::showOrInit(AdSlotBridge& bridge) {
    // A bridge that cannot be called yet is initialised instead, which is the normal case on a
    // banner's first show.
    if (bridge.canCallADG())
        bridge.showADG();
    else
        bridge.initADG();
}

// Handles the top and bottom banners only; other types return without effect.
void ADGBannerManager::ShowADG(ADGType type) {
    if (disable_) return;
    int slot;
    ADGBannerProperties* p;
    if (type == ADGType::Top)
        p = &TopBanner, slot = kTop;
    else if (type == ADGType::Bottom)
        p = &BottomBanner, slot = kBottom;
    else
        return;
    // Both tests come before any state changes, so a show that is turned down leaves the visible
    // flag and the last show time alone.
    if (refused_[slot] || !p->CheckShow()) return;
    showOrInit(bridges_[slot]);
    p->SetIsVisible(true);
    p->UpdateLastShowTime();
}

void ADGBannerManager::HideADG(ADGType type) {
    int slot;
    ADGBannerProperties* p;
    if (type == ADGType::Top)
        p = &TopBanner, slot = kTop;
    else if (type == ADGType::Bottom)
        p = &BottomBanner, slot = kBottom;
    else
        return;
    // Hiding does not look at disable_, so a visible banner can be hidden even while showing is
    // off.
    if (!p->IsVisible()) return;
    // The flag below is cleared even when the bridge cannot be called, so a later show starts from
    // a hidden state.
    if (bridges_[slot].canCallADG()) bridges_[slot].hideADG();
    p->SetIsVisible(false);
}

void ADGBannerManager::HideADG() {
    HideADG(ADGType::Top);
    HideADG(ADGType::Bottom);
}

void ADGBannerManager::ShowRectangle(int index) {
    if (disable_ || index < 0 || index >= static_cast<int>(RectangleBanner.size())) return;
    if (index < 3 && refused_[kRect + index]) return;
    auto& p = RectangleBanner[index];
    if (!p.CheckShow()) return;
    // From index 3 on there is no bridge, and only the visible flag and the show time change.
    if (index < 3) showOrInit(bridges_[kRect + index]);
    p.SetIsVisible(true);
    p.UpdateLastShowTime();
}

// Does not ask whether the rectangle is visible, so the bridge may be told to hide one that is
// already hidden.
void ADGBannerManager::HideRectangle(int index) {
    if (index < 0 || index >= static_cast<int>(RectangleBanner.size())) return;
    if (index < 3 && bridges_[kRect + index].canCallADG()) bridges_[kRect + index].hideADG();
    RectangleBanner[index].SetIsVisible(false);
}

void ADGBannerManager::HideRectangle() {
    for (int i = 0; i < static_cast<int>(RectangleBanner.size()); ++i) HideRectangle(i);
}

void ADGBannerManager::ShowInterstitial(int index) {
    if (disable_ || index < 0 || index >= static_cast<int>(InterstitialBanner.size())) return;
    if (index < 2 && refused_[kInter + index]) return;
    auto& p = InterstitialBanner[index];
    if (!p.CheckShow()) return;
    // Showing uses up the loaded ad; the flag returns with the next OnReceive reply.
    p.SetIsLoaded(false);
    if (index < 2) {
        AdSlotBridge& b = bridges_[kInter + index];
        // An interstitial must be initialised before it is shown, so this is made up for here when
        // needed.
        if (!b.canCallADG()) b.initInterADG();
        b.showInterADG();
    }
}

void ADGBannerManager::HideInterADG(int index) {
    if (disable_ || index < 0 || index >= 2) return;
    AdSlotBridge& b = bridges_[kInter + index];
    b.dismissInterADG();
    // Loads a replacement right after the dismissal, so that a later show has an ad to use.
    b.loadInterADG();
}

// ---- replies ----

void ADGBannerManager::AddMsg(BannerCallBack type, const std::string& msg) {
    // Puts the reply in the same queue as the handlers from Initialize, so both ways in are
    // handled by drain.
    addMsgTo(*ReceiveMsg, type, msg);
}
void ADGBannerManager::ADGReceiveAd(const std::string& msg) { AddMsg(BannerCallBack::OnReceive, msg); }
void ADGBannerManager::ADGFailedToReceiveAd(const std::string& msg) {
    AddMsg(BannerCallBack::OnFailedToReceive, msg);
}
void ADGBannerManager::ADGExceedErrorLimit(const std::string& msg) {
    AddMsg(BannerCallBack::OnExceedErrorLimit, msg);
}
void ADGBannerManager::ADGNeedConnection(const std::string& msg) {
    AddMsg(BannerCallBack::OnNeedConnection, msg);
}
void ADGBannerManager::ADGInterstitialClose(const std::string& msg) {
    AddMsg(BannerCallBack::OnInterstitialClose, msg);
}

void ADGBannerManager::Update() { drain(); }

// Ids are compared as text, so "+5" and "5" are different slots, while slots that share one id all
// get the reply.
void ADGBannerManager::offer(ADGBannerProperties& p, int slot, const CallBackAndId& reply) {
    if (!reply.ID || p.AndroidLocationID != *reply.ID) return;
    // A received ad ends the run of failures, so the next one waits 1 second again. A slot of -1
    // has no counter.
    if (slot >= 0 && reply.Type == BannerCallBack::OnReceive) failures_[slot] = 0;
    p.CallBack[reply.Type].Invoke();
}

void ADGBannerManager::drain() {
    // The queue is taken whole under its lock and the callbacks run after it is released; replies that
    // the callbacks cause on this thread are drained in the same frame.
    for (int pass = 0; pass < kMaxDrainPasses; ++pass) {
        auto batch = ReceiveMsg->TakeAll();
        if (batch.empty()) return;
        for (const auto& reply : batch) {
            // The names must stay in the order of BannerCallBack, whose value is the index; a
            // value beyond them is recorded as unknown.
            static const char* const kinds[] = {"OnReceive", "OnFailedToReceive", "OnExceedErrorLimit",
                                                "OnNeedConnection", "OnInterstitialClose"};
            auto kind = static_cast<size_t>(reply.Type);
            eng::Platform::Record("banner", reply.ID.value_or(""),
                                  std::string("delivered:") + (kind < 5 ? kinds[kind] : "unknown"));
            offer(TopBanner, kTop, reply);
            offer(BottomBanner, kBottom, reply);
            // Entries without a bridge are offered the reply as well, with -1 so that no failure
            // counter is touched.
            for (size_t i = 0; i < RectangleBanner.size(); ++i)
                offer(RectangleBanner[i], i < 3 ? kRect + static_cast<int>(i) : -1, reply);
            for (size_t i = 0; i < InterstitialBanner.size(); ++i)
                offer(InterstitialBanner[i], i < 2 ? kInter + static_cast<int>(i) : -1, reply);
        }
    }
}

void ADGBannerManager::DestroyEvent() {
    // Comes first, so that no new reply is delivered to this object while its bridges are being
    // finished.
    eng::PlatformMessenger::Unregister(this);
    bridges_[kTop].finishADG();
    bridges_[kBottom].finishADG();
    // The same limits as in Initialize, so only bridges that belong to a listed entry are
    // finished.
    for (int i = 0; i < 3 && i < static_cast<int>(RectangleBanner.size()); ++i)
        bridges_[kRect + i].finishADG();
    for (int i = 0; i < 2 && i < static_cast<int>(InterstitialBanner.size()); ++i)
        bridges_[kInter + i].finishADG();
}
