/*
 * Decides when an ad slot may show and turns JSON slot records into settings objects. A show
 * request passes through CheckShow, which consults the interval rule and then the span rule; the
 * owner reports a real show back through SetIsVisible and UpdateLastShowTime, and the later checks
 * depend on that state. The three record parsers share parseBase for the common keys and then read
 * the keys of their own type, so a misspelled key is reported instead of being ignored.
 */
#include "services/ADGBannerProperties.h"

#include <cmath>
#include <set>

#include "engine/core/Clock.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Random.h"

namespace {
// Initialised before use at program start; the && chain registers the four name tables in order
// and stops at the first Set that returns false.
const bool g_enumNames =
    eng::EnumNames<BackgroundType>::Set({{"Normal", BackgroundType::Normal},
                                         {"White", BackgroundType::White},
                                         {"Black", BackgroundType::Black},
                                         {"Blue", BackgroundType::Blue},
                                         {"Orange", BackgroundType::Orange}}) &&
    eng::EnumNames<CloseButtonType>::Set(
        {{"Japanese", CloseButtonType::Japanese}, {"English", CloseButtonType::English}}) &&
    eng::EnumNames<AdHorizontal>::Set(
        {{"LEFT", AdHorizontal::LEFT}, {"CENTER", AdHorizontal::CENTER}, {"RIGHT", AdHorizontal::RIGHT}}) &&
    eng::EnumNames<AdVertical>::Set(
        {{"TOP", AdVertical::TOP}, {"CENTER", AdVertical::CENTER}, {"BOTTOM", AdVertical::BOTTOM}});
}  // namespace

std::map<BannerCallBack, AdActionList<>> ADGBannerProperties::makeCallBacks() {
    (void)g_enumNames;
    std::map<BannerCallBack, AdActionList<>> m;
    // Indexing creates an empty action list for the kind. The kinds are listed by hand, so a new
    // BannerCallBack value has to be added here to be present in the map.
    for (auto k :
         {BannerCallBack::OnReceive, BannerCallBack::OnFailedToReceive, BannerCallBack::OnExceedErrorLimit,
          BannerCallBack::OnNeedConnection, BannerCallBack::OnInterstitialClose})
        m[k];
    return m;
}

// CheckSpan comes last because it changes the count: a request refused for visibility or interval
// must not use up one of the span's requests.
bool ADGBannerProperties::CheckShow() {
    if (isVisible_) return false;
    if (!CheckInterval()) return false;
    return CheckSpan();
}

bool ADGBannerProperties::CheckInterval() const {
    if (IntervalSeconds <= 0) return true;
    // This test has to precede the subtraction, since taking the minimum int64 value from the
    // current time would overflow.
    if (displayLastTime_ == std::numeric_limits<int64_t>::min()) return true;
    double seconds = static_cast<double>(eng::Clock::Device().NowMs() - displayLastTime_) / 1000.0;
    // The comparison is strict: with IntervalSeconds 30, a request exactly 30.000 s after the last
    // show is refused and one at 30.001 s passes.
    return seconds > IntervalSeconds;
}

// spanCount_ stays 0 until SetSpan has run, so until then each request passes. With spanCount_ 3,
// the first two requests return false; the third draws a new span, resets the count and returns
// true.
bool ADGBannerProperties::CheckSpan() {
    if (spanCount_ <= 0) return true;
    ++nowSpan_;
    if (nowSpan_ >= spanCount_) {
        SetSpan();
        return true;
    }
    return false;
}

void ADGBannerProperties::SetSpan() {
    // The upper bound is excluded, so Span (2, 5) draws 2, 3 or 4. Equal bounds would be an empty
    // range and are used directly: (3, 3) gives 3. Without two positive bounds the old spanCount_
    // stays.
    if (Span.x > 0 && Span.y > 0) spanCount_ = Span.x == Span.y ? Span.x : eng::Random::Range(Span.x, Span.y);
    nowSpan_ = 0;
}

// CheckShow does not stamp the time itself; without this call after a show, the interval rule
// keeps measuring from the previous one.
void ADGBannerProperties::UpdateLastShowTime() { displayLastTime_ = eng::Clock::Device().NowMs(); }

bool ADGISProperties::CheckShow() {
    // The base rule runs before isLoaded_ is looked at. If the request that completes a span finds
    // no ad, it returns false, yet the count has restarted and a whole new span must pass.
    bool base = ADGBannerProperties::CheckShow();
    return base && isLoaded_;
}

// The order is left, top, right, bottom. At canvasScale 1.5 a margin of 15 becomes 22 and one of
// -15 becomes -22.
std::array<int, 4> ADGRectangleProperties::Margin(float canvasScale) const {
    auto scaled = [canvasScale](int m) { return static_cast<int>(std::trunc(m * canvasScale)); };
    return {scaled(MarginLeft), scaled(MarginTop), scaled(MarginRight), scaled(MarginBottom)};
}

const char* HorizontalName(AdHorizontal h) { return eng::EnumNames<AdHorizontal>::NameOf(h); }
const char* VerticalName(AdVertical v) { return eng::EnumNames<AdVertical>::NameOf(v); }

// ---- template fields ----

namespace {
using eng::FieldCodec;
using eng::FieldContext;

// Works on a copy so the caller's context keeps its own path; field "TopBanner" with key "Scale"
// gives "TopBanner.Scale" in error messages.
FieldContext sub(const FieldContext& c, const std::string& key) {
    FieldContext s = c;
    s.field = c.field + "." + key;
    return s;
}

/// Reads the keys of a slot record into out; keys in extra are left to the caller; any other key fails.
void parseBase(const nlohmann::json& j, const FieldContext& c, ADGBannerProperties& out,
               const std::set<std::string>& extra) {
    if (!j.is_object()) c.Fail("expected an object of slot settings, got " + eng::JsonExcerpt(j));
    // Walks the keys present, so a setting missing from the record keeps the default already in
    // out.
    for (auto& [key, v] : j.items()) {
        auto k = sub(c, key);
        if (key == "IosLocationID")
            out.IosLocationID = FieldCodec<std::string>::Parse(v, k);
        else if (key == "AndroidLocationID")
            out.AndroidLocationID = FieldCodec<std::string>::Parse(v, k);
        else if (key == "Scale")
            out.Scale = FieldCodec<float>::Parse(v, k);
        else if (key == "RealSize")
            out.RealSize = FieldCodec<eng::Vec2>::Parse(v, k);
        else if (key == "IntervalSeconds")
            out.IntervalSeconds = FieldCodec<int>::Parse(v, k);
        else if (key == "IsShow")
            out.IsShow = FieldCodec<bool>::Parse(v, k);
        else if (key == "Span")
            out.Span = FieldCodec<IntVector2>::Parse(v, k);
        else if (!extra.count(key))
            c.Fail("unknown slot setting '" + key + "'");
    }
}
}  // namespace

IntVector2 eng::FieldCodec<IntVector2>::Parse(const nlohmann::json& j, const FieldContext& c) {
    // The size is checked before indexing because reading past the end of a const JSON array is
    // undefined. [2, 5] is accepted; [2.0, 5] is refused as not integral.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
        c.Fail("expected [x, y] of two integers, got " + eng::JsonExcerpt(j));
    return {j[0].get<int>(), j[1].get<int>()};
}

ADGBannerProperties eng::FieldCodec<ADGBannerProperties>::Parse(const nlohmann::json& j,
                                                                const FieldContext& c) {
    ADGBannerProperties p;
    // With no extra keys allowed, a plain banner record containing, say, "Background" fails.
    parseBase(j, c, p, {});
    return p;
}

ADGISProperties eng::FieldCodec<ADGISProperties>::Parse(const nlohmann::json& j, const FieldContext& c) {
    ADGISProperties p;
    // Keys read below must also be listed here, or parseBase rejects them as unknown.
    parseBase(j, c, p, {"Background", "CloseButton", "IsFullScreen"});
    // The contains test is required: operator[] on a const JSON object must not be given a missing
    // key.
    if (j.contains("Background"))
        p.Background = FieldCodec<BackgroundType>::Parse(j["Background"], sub(c, "Background"));
    if (j.contains("CloseButton"))
        p.CloseButton = FieldCodec<CloseButtonType>::Parse(j["CloseButton"], sub(c, "CloseButton"));
    if (j.contains("IsFullScreen"))
        p.IsFullScreen = FieldCodec<bool>::Parse(j["IsFullScreen"], sub(c, "IsFullScreen"));
    return p;
}

ADGRectangleProperties eng::FieldCodec<ADGRectangleProperties>::Parse(const nlohmann::json& j,
                                                                      const FieldContext& c) {
    ADGRectangleProperties p;
    // A new rectangle setting needs both its key in this set and a read below; listed but not
    // read, it would be accepted and silently dropped.
    parseBase(
        j, c, p,
        {"Horizontal", "Vertical", "BaseSize", "MarginLeft", "MarginTop", "MarginRight", "MarginBottom"});
    if (j.contains("Horizontal"))
        p.Horizontal = FieldCodec<AdHorizontal>::Parse(j["Horizontal"], sub(c, "Horizontal"));
    if (j.contains("Vertical")) p.Vertical = FieldCodec<AdVertical>::Parse(j["Vertical"], sub(c, "Vertical"));
    if (j.contains("BaseSize")) p.BaseSize = FieldCodec<eng::Vec2>::Parse(j["BaseSize"], sub(c, "BaseSize"));
    if (j.contains("MarginLeft"))
        p.MarginLeft = FieldCodec<int>::Parse(j["MarginLeft"], sub(c, "MarginLeft"));
    if (j.contains("MarginTop")) p.MarginTop = FieldCodec<int>::Parse(j["MarginTop"], sub(c, "MarginTop"));
    if (j.contains("MarginRight"))
        p.MarginRight = FieldCodec<int>::Parse(j["MarginRight"], sub(c, "MarginRight"));
    if (j.contains("MarginBottom"))
        p.MarginBottom = FieldCodec<int>::Parse(j["MarginBottom"], sub(c, "MarginBottom"));
    return p;
}
