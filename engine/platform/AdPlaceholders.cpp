#include "engine/platform/AdPlaceholders.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/platform/BannerAdPlugin.h"
#include "engine/platform/GameService.h"
#include "engine/platform/Platform.h"
#include "engine/platform/VideoAdPlugin.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

namespace {
constexpr int kSortingOrder = 32000;  // over every canvas of the game

/// A close button of a placeholder screen.
class PlaceholderCloseButton : public Component, public IPointerClickHandler {
public:
    std::function<void()> onClick;
    void OnPointerClick(PointerEventData&) override {
        // A button without a callback takes the click and does nothing.
        if (onClick) onClick();
    }
};

GameObject* box(const std::string& name, Transform* parent, Vec2 anchor, Vec2 size, Vec2 position,
                Color color, bool blocksTouches) {
    auto* go = GameObject::Create(name, parent, true);
    auto* rt = go->rectTransform();
    // One point serves as both anchors and the pivot, so position is the offset from that point of
    // the parent to the same point of the box: anchor (1, 1) with (-24, -24) sets the box 24 units
    // in from the top right corner.
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    auto* image = go->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = blocksTouches;
    return go;
}

// The stand-ins show what they are: a drawn ad frame (sliced; the plain colour stays when the
// picture is missing) and a label in the middle.
void frame(GameObject* go, const std::string& sprite) {
    // The object must already carry an Image, as those made by box do.
    auto* image = go->GetComponent<Image>();
    if (auto s = LoadSpriteOrWarn(sprite, go->GetPath() + " (Image)")) {
        image->SetSprite(std::move(s));
        image->type = Image::Type::Sliced;
        image->color = Color::white();
    }
}

void label(GameObject* parent, const std::string& text, int fontSize, Vec2 position, Color color) {
    auto* go = GameObject::Create("Label", &parent->transform(), true);
    auto* rt = go->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    // The height follows the font, 51.2 units for size 32; the width is only nominal, as longer
    // text overflows sideways instead of wrapping.
    rt->sizeDelta = {560, static_cast<float>(fontSize) * 1.6f};
    rt->anchoredPosition = position;
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->color = color;
    // The label must not catch touches meant for what lies beneath it.
    t->raycastTarget = false;
}

void stretch(GameObject* go) {
    auto* rt = go->rectTransform();
    // Anchors in opposite corners with no extra size make the rect as large as its parent,
    // replacing the zero size that full screens are created with.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
}

/// The anchor of the plugin's position names along one axis.
float anchorOf(const std::string& name) {
    if (name == "LEFT" || name == "BOTTOM") return 0;
    if (name == "RIGHT" || name == "TOP") return 1;
    // Any other name, an empty one included, means the middle.
    return 0.5f;
}

void addClose(GameObject* parent, Vec2 anchor, std::function<void()> onClick) {
    // The offset points inwards from the left or right side, but always downwards, so the anchor
    // should be at the top. Sync finds the video's button by the name "Close".
    auto* close = box("Close", &parent->transform(), anchor, {88, 88},
                      {anchor.x > 0.5f ? -24.0f : 24.0f, -24}, Color{0.85f, 0.2f, 0.2f, 1}, true);
    if (auto s = LoadSpriteOrWarn("Sprites/Platform/AdClose", "ad stand-in close button")) {
        auto* image = close->GetComponent<Image>();
        image->SetSprite(std::move(s));
        image->color = Color::white();
    }
    close->AddComponent<PlaceholderCloseButton>()->onClick = std::move(onClick);
}
}  // namespace

AdPlaceholders::AdPlaceholders(Platform& platform) : platform_(platform) {}

GameObject* AdPlaceholders::ensureRoot() {
    if (auto* r = root_.Get()) return r;
    auto* go = GameObject::Create("PlatformPlaceholders", nullptr, true);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;
    GameObject::DontDestroyOnLoad(go);
    root_.Reset(go);
    return go;
}

GameObject* AdPlaceholders::fullScreen(Handle<GameObject>& slot, const std::string& name, float r, float g,
                                       float b, float a) {
    // The colour and name count only on the first call. Callers that add content must look at the
    // slot before calling, since afterwards it is filled.
    if (auto* s = slot.Get()) return s;
    // Takes touches, so that the game behind the screen does not get them.
    auto* go = box(name, &ensureRoot()->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0}, Color{r, g, b, a}, true);
    stretch(go);
    slot.Reset(go);
    return go;
}

void AdPlaceholders::Sync() {
    // Banners and rectangles: where the plugin was asked to put them, while on screen.
    for (auto& plugin : platform_.banners()) {
        auto s = plugin->state();
        // Separate maps keep a banner and an interstitial with the same id apart.
        auto& slot = s.interstitial ? interstitials_[s.id] : banners_[s.id];
        if (!s.showing) {
            // Hidden, not destroyed, so the next showing reuses the object; a plugin that has
            // never shown gets none.
            if (auto* go = slot.Get()) go->SetActive(false);
            continue;
        }
        GameObject* go = slot.Get();
        // Position, size and margins are read only here, when the banner is built.
        if (!go && !s.interstitial) {
            const auto& p = s.banner;
            Vec2 anchor{anchorOf(p.horizontal), anchorOf(p.vertical)};
            Vec2 size{p.width * p.scale * kUnitsPerDp, p.height * p.scale * kUnitsPerDp};
            Vec2 offset{};
            // By their use the margins are left, top, right, bottom, and only those of the
            // anchored sides count. RIGHT and TOP with {0, 10, 20, 0} give (-20, -10) times
            // kUnitsPerDp; a centred axis ignores its margins, and a list of another length is
            // ignored whole.
            if (p.margin.size() == 4) {
                if (anchor.x == 0) offset.x += p.margin[0] * kUnitsPerDp;
                if (anchor.x == 1) offset.x -= p.margin[2] * kUnitsPerDp;
                if (anchor.y == 1) offset.y -= p.margin[1] * kUnitsPerDp;
                if (anchor.y == 0) offset.y += p.margin[3] * kUnitsPerDp;
            }
            // The banner lets touches through, unlike the full screens.
            go = box("Banner " + s.id, &ensureRoot()->transform(), anchor, size, offset,
                     Color{0.78f, 0.82f, 0.88f, 1}, false);
            frame(go, "Sprites/Platform/AdBanner");
            // The text scales with the banner: 110 units of height give font size 46.
            label(go, "広告", static_cast<int>(size.y * 0.42f), {0, 0}, Color{0.3f, 0.33f, 0.4f, 1});
            slot.Reset(go);
        } else if (!go) {
            // A dimming layer over the whole screen that takes touches, with the card as its
            // child, so one SetActive handles both.
            go = box("Interstitial " + s.id, &ensureRoot()->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0},
                     Color{0, 0, 0, 0.65f}, true);
            stretch(go);
            auto* card = box("Card", &go->transform(), {0.5f, 0.5f}, {600, 900}, {0, 0},
                             Color{0.95f, 0.95f, 0.9f, 1}, true);
            frame(card, "Sprites/Platform/AdFrame");
            label(card, "広告", 96, {0, 60}, Color{0.3f, 0.33f, 0.4f, 1});
            label(card, "ここに全画面の広告が入ります", 32, {0, -40}, Color{0.3f, 0.33f, 0.4f, 1});
            // The button outlives this call and may outlive the plugin; a weak pointer neither
            // keeps the plugin alive nor dangles, and a tap after its end does nothing.
            std::weak_ptr<BannerAdPlugin> weak = plugin;
            addClose(card, {1, 1}, [weak] {
                if (auto p = weak.lock()) p->CloseInterstitial();
            });
            slot.Reset(go);
        }
        go->SetActive(true);
    }

    // The video screen: a bar fills over the watch time; the close button once it is watched.
    auto video = platform_.video();
    auto vs = video ? video->state() : VideoAdPlugin::State{};
    if (vs.showing) {
        // Asked before fullScreen fills the slot; otherwise the content would never be added.
        bool fresh = !video_.Get();
        auto* screen = fullScreen(video_, "Video", 0.05f, 0.05f, 0.08f, 1);
        if (fresh) {
            label(screen, "動画広告", 72, {0, 120}, Color{0.85f, 0.88f, 0.95f, 1});
            label(screen, "見終わると閉じられます", 32, {0, 50}, Color{0.6f, 0.65f, 0.75f, 1});
            // Anchored and pivoted on its left edge with no width yet, so the width set below
            // grows to the right from 60. The name is what Find looks for.
            box("Bar", &screen->transform(), {0, 0.5f}, {0, 24}, {60, 0}, Color{0.3f, 0.8f, 0.4f, 1}, false);
            std::weak_ptr<VideoAdPlugin> weak = video;
            addClose(screen, {1, 1}, [weak] {
                if (auto p = weak.lock()) p->TapClose();
            });
        }
        // -1 means the clock has not started. This must come before SetActive(true), which would
        // hide that the screen was closed until now.
        if (!screen->activeSelf()) videoOpenedMs_ = -1;
        screen->SetActive(true);
        if (videoOpenedMs_ < 0) videoOpenedMs_ = platform_.NowMs();
        // At least 1, so a setting of 0 does not divide by zero.
        double watch = std::max(1, platform_.settings().Int("video", "watchMs", 15000));
        // After 6000 of 15000 ms the share is 0.4 and the bar 252 units wide. Time alone can fill
        // the bar, but only the plugin's completed flag brings up the close button.
        float share = vs.completed
                          ? 1.0f
                          : static_cast<float>(std::min(1.0, (platform_.NowMs() - videoOpenedMs_) / watch));
        if (auto* bar = screen->transform().Find("Bar"))
            bar->gameObject().rectTransform()->sizeDelta = {630 * share, 24};
        if (auto* close = screen->transform().Find("Close")) close->gameObject().SetActive(vs.completed);
    } else if (auto* screen = video_.Get()) {
        screen->SetActive(false);
        // The next video starts with an empty bar.
        videoOpenedMs_ = -1;
    }

    // The screen of leaderboards.
    auto& service = platform_.gameService();
    if (service.leaderboardScreenShown()) {
        bool fresh = !leaderboards_.Get();
        auto* screen = fullScreen(leaderboards_, "Leaderboards", 0.1f, 0.15f, 0.3f, 0.95f);
        // Holds a plain reference, so the service must live as long as this button.
        if (fresh) addClose(screen, {1, 1}, [&service] { service.CloseScreen(); });
        // The rows are built when the screen opens, not on every Sync; a score changed meanwhile
        // appears at the next opening. The test needs the active state from before the line below.
        if (!screen->activeSelf() || fresh) showRecords(screen);
        screen->SetActive(true);
    } else if (auto* screen = leaderboards_.Get()) {
        screen->SetActive(false);
    }
}

// Builds the whole list anew under one "Records" object, so that the next opening can find and
// remove it in one go.
void AdPlaceholders::showRecords(GameObject* screen) {
    // The player's own best scores, one line per leaderboard: those the settings name, in their order and
    // by their names ("gameService": {"leaderboards": [{"id", "name"}]}), then any other that has a score.
    if (auto* old = screen->transform().Find("Records")) GameObject::Destroy(&old->gameObject());
    auto* list = GameObject::Create("Records", &screen->transform(), true);
    stretch(list);
    const auto& scores = platform_.gameService().scores();
    std::vector<std::pair<std::string, std::string>> rows;  // name, score
    // Ids already given a row, so that the second loop adds only the rest.
    std::map<std::string, bool> listed;
    const auto& named = platform_.settings().Raw("gameService", "leaderboards");
    // A missing or malformed setting is no error: the list then comes from the scores alone.
    if (named.is_array())
        for (const auto& entry : named) {
            // Entries without a text id are skipped; one without a name shows its id.
            if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) continue;
            std::string id = entry["id"].get<std::string>();
            std::string name =
                entry.contains("name") && entry["name"].is_string() ? entry["name"].get<std::string>() : id;
            auto it = scores.find(id);
            // A named leaderboard without a score still gets a row, with a dash.
            rows.push_back({name, it == scores.end() ? "―" : std::to_string(it->second)});
            listed[id] = true;
        }
    for (const auto& [id, score] : scores)
        if (!listed.count(id)) rows.push_back({id, std::to_string(score)});
    const Color ink{0.9f, 0.92f, 0.97f, 1}, dim{0.65f, 0.7f, 0.82f, 1};
    label(list, platform_.settings().Text("gameService", "leaderboardTitle", "Leaderboards"), 56, {0, 520},
          ink);
    if (scores.empty())
        label(list, platform_.settings().Text("gameService", "noRecordsText", "No records yet"), 32, {0, 440},
              dim);
    // Without scores the message sits at 440, so the rows, all dashes then, begin lower at 360.
    // Otherwise they stand at 420, 356, 292 and so on.
    float y = scores.empty() ? 360.0f : 420.0f;
    for (const auto& [name, score] : rows) {
        auto* row = GameObject::Create("Row", &list->transform(), true);
        auto* rt = row->rectTransform();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = {620, 56};
        rt->anchoredPosition = {0, y};
        // Name and score both span the full row and differ only in alignment, so they share one
        // line from opposite ends.
        auto text = [&](const std::string& words, TextAnchor align, Color color) {
            auto* go = GameObject::Create("Text", &row->transform(), true);
            auto* trt = go->rectTransform();
            trt->anchorMin = {0, 0};
            trt->anchorMax = {1, 1};
            trt->sizeDelta = {0, 0};
            auto* t = go->AddComponent<Text>();
            t->text = words;
            t->fontSize = 32;
            t->alignment = align;
            t->color = color;
            t->raycastTarget = false;
        };
        text(name, TextAnchor::MiddleLeft, ink);
        text(score, TextAnchor::MiddleRight, ink);
        // The row's height of 56 plus a gap of 8.
        y -= 64;
    }
}

}  // namespace eng
