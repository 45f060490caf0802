#pragma once
// The settings and state of one ad slot of the banner manager: the top or bottom banner, a rectangle ad
// (ADGRectangleProperties) or an interstitial (ADGISProperties), with the slot's show rules (a least
// interval between shows and a random number of requests per show) and its reply callbacks.
// Settings are made on the scene object (template fields of the same names).
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/resources/FieldCodec.h"
#include "services/AdAction.h"

/// The plugin's replies, by kind.
enum class BannerCallBack : uint8_t {
    OnReceive = 0,
    OnFailedToReceive = 1,
    OnExceedErrorLimit = 2,
    OnNeedConnection = 3,
    OnInterstitialClose = 4
};

/// A 2D integer vector (x, y).
struct IntVector2 {
    int x = 0, y = 0;
    bool operator==(const IntVector2&) const = default;
};

class ADGBannerProperties {
public:
    virtual ~ADGBannerProperties() = default;

    std::string IosLocationID;
    /// The slot's ad id given to the plugin; replies find their slot by it.
    std::string AndroidLocationID;
    float Scale = 1;
    /// Width and height before density scaling.
    eng::Vec2 RealSize;
    /// Least seconds between two shows; 0 or less: no interval rule.
    int IntervalSeconds = 0;
    bool IsShow = false;
    /// Range [x, y) of the number of requests that lead to one show; x or y of 0 or less: no span rule.
    IntVector2 Span;

    /// The reply callbacks by kind; all five kinds are present.
    std::map<BannerCallBack, AdActionList<>> CallBack = makeCallBacks();

    /// One show request under the show rules: false while visible or within the interval; counts the request
    /// against the span and answers whether this request is the one that shows.
    virtual bool CheckShow();
    bool CheckInterval() const;
    /// The span rule alone, counting like the last step of CheckShow.
    bool CheckSpan();
    /// Draws the number of requests for the next show and restarts the count.
    void SetSpan();
    void UpdateLastShowTime();

    const std::string& LocationID() const { return AndroidLocationID; }
    bool IsVisible() const { return isVisible_; }
    void SetIsVisible(bool v) { isVisible_ = v; }
    int SpanCount() const { return spanCount_; }
    int NowSpan() const { return nowSpan_; }
    /// Device-clock ms of the last show; the minimum before the first.
    int64_t DisplayLastTime() const { return displayLastTime_; }

private:
    static std::map<BannerCallBack, AdActionList<>> makeCallBacks();
    bool isVisible_ = false;
    int spanCount_ = 0;
    int nowSpan_ = 0;
    int64_t displayLastTime_ = std::numeric_limits<int64_t>::min();
};

enum class BackgroundType : uint8_t { Normal = 0, White = 1, Black = 2, Blue = 3, Orange = 4 };
enum class CloseButtonType : uint8_t { Japanese = 0, English = 1 };

/// An interstitial slot.
class ADGISProperties : public ADGBannerProperties {
public:
    BackgroundType Background = BackgroundType::Normal;
    CloseButtonType CloseButton = CloseButtonType::Japanese;
    bool IsFullScreen = false;
    /// The base rule (the request is counted even without an ad), then an ad must have arrived.
    bool CheckShow() override;
    bool IsLoaded() const { return isLoaded_; }
    void SetIsLoaded(bool v) { isLoaded_ = v; }

private:
    bool isLoaded_ = false;
};

enum class AdHorizontal { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class AdVertical { TOP = 0, CENTER = 1, BOTTOM = 2 };

/// A rectangle slot.
class ADGRectangleProperties : public ADGBannerProperties {
public:
    AdHorizontal Horizontal = AdHorizontal::CENTER;
    AdVertical Vertical = AdVertical::CENTER;
    eng::Vec2 BaseSize;
    int MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;
    /// The four margins times canvasScale, truncated toward zero.
    std::array<int, 4> Margin(float canvasScale) const;
};

/// A reply waiting for the next frame: its kind and the location id read from its text (none when the text
/// did not end in a decimal integer).
struct CallBackAndId {
    BannerCallBack Type;
    std::optional<std::string> ID;
};

const char* HorizontalName(AdHorizontal h);
const char* VerticalName(AdVertical v);

// Template fields of the slot records: {"AndroidLocationID": "48547", "RealSize": [320, 50], "Span": [2, 5],
// ...}.
template <>
struct eng::FieldCodec<IntVector2> {
    static IntVector2 Parse(const nlohmann::json& j, const FieldContext& c);
};
template <>
struct eng::FieldCodec<ADGBannerProperties> {
    static ADGBannerProperties Parse(const nlohmann::json& j, const FieldContext& c);
};
template <>
struct eng::FieldCodec<ADGISProperties> {
    static ADGISProperties Parse(const nlohmann::json& j, const FieldContext& c);
};
template <>
struct eng::FieldCodec<ADGRectangleProperties> {
    static ADGRectangleProperties Parse(const nlohmann::json& j, const FieldContext& c);
};
