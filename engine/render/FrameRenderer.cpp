/*
 * Builds back-to-front lists of canvases and renderers and walks them to paint and number
 * graphics. Render sorts the items of each camera, then the overlay, and hands them to Walk, which
 * descends the hierarchy carrying a matrix and a clip. EnsureOrder gets the numbers without
 * drawing: canvasSequence rebuilds the list of canvases and Numbering visits it. Both a recording
 * Render and EnsureOrder leave their result in the globals here, and a graphic's number counts
 * only while its stamp equals the current one. The two walks must visit objects alike, or the
 * numbers would depend on which ran last.
 */
#include "engine/render/FrameRenderer.h"

#include <algorithm>
#include <optional>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/Mask.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng {
namespace {
// Raised before each numbering, so the first one carries 1 and 0 is free to mean a walk that does
// not number.
uint64_t g_stamp = 0;
// The numbering stands while the hierarchy and the canvases drawn as items of their own (in their
// order) are what they were when it was made; they are looked at again at most once a frame.
long long g_orderFrame = -1;
bool g_orderValid = false;
uint64_t g_orderVersion = 0;
// The canvas items of the last numbering; EnsureOrder compares a fresh sequence with them to see
// whether the numbers still hold.
std::vector<Canvas*> g_items;
// The canvases met during that numbering, nested ones included, in visiting order.
std::vector<Canvas*> g_canvases;

enum Kind : uint8_t { kOther, kCanvas, kMask, kGraphic };

// What a component is to the walk, decided once per type: a dynamic_cast on every visit (most of
// them failing) was most of the cost of numbering.
Kind kindOf(Component& c) {
    static std::unordered_map<const std::type_info*, Kind> kinds;
    static const std::type_info* lastType = nullptr;
    static Kind lastKind = kOther;
    const std::type_info* t = &typeid(c);
    // Neighbouring components often share a type, so the last answer is tried before the map is
    // searched.
    if (t == lastType) return lastKind;
    auto it = kinds.find(t);
    Kind k;
    if (it != kinds.end()) {
        k = it->second;
    } else {
        // The first matching base wins. The walks use static_cast on the strength of this answer,
        // so a kind must name a real base of the type.
        k = dynamic_cast<Canvas*>(&c)    ? kCanvas
            : dynamic_cast<Mask*>(&c)    ? kMask
            : dynamic_cast<Graphic*>(&c) ? kGraphic
                                         : kOther;
        kinds.emplace(t, k);
    }
    lastType = t;
    lastKind = k;
    return k;
}

struct Item {
    int64_t key;     // sorting layer and order
    float distance;  // farther first
    int64_t seq;     // creation order breaks ties
    Canvas* canvas;
    Renderer* renderer;
};

int64_t layerOrderKey(const std::string& layer, int order) {
    // The layer index fills the upper half and the order, shifted by 2^31 to be non-negative, the
    // lower half, so the layer decides first. Layer 1 with order -5 gives 2^32 + 2147483643, still
    // above layer 0 with the largest order, 2^32 - 1.
    return (static_cast<int64_t>(SortingLayers::IndexOf(layer)) << 32) +
           (static_cast<int64_t>(order) + 0x80000000LL);
}

bool onLayer(const Camera* cam, const GameObject& go) {
    // Without a camera every layer is accepted. Otherwise the layer number picks a bit: layer 3
    // tests 1 << 3 = 8 in the mask.
    return !cam || (cam->cullingMask & (1 << go.layer())) != 0;
}

class Walk {
public:
    // When there is no backend, or it draws no pixels, paint_ is false: the walk still visits,
    // counts and numbers, but calls no Paint.
    Walk(RenderBackend* backend, uint64_t stamp, std::vector<Canvas*>* visited)
        : backend_(backend), stamp_(stamp), visited_(visited), paint_(backend && backend->drawsPixels()) {
        if (backend_) {
            ctx_.backend = backend_;
            ctx_.viewWidth = backend_->width();
            ctx_.viewHeight = backend_->height();
            ctx_.outputScale = backend_->outputScale();
        }
        ctx_.time = Time::time();
    }

    // World (of a camera, or the screen) to pixels.
    void SetView(const Matrix2D& worldToScreen) {
        float sx = backend_ ? static_cast<float>(backend_->width()) / Screen::kWidth : 1;
        float sy = backend_ ? static_cast<float>(backend_->height()) / Screen::kHeight : 1;
        // Screen y runs up and pixel y runs down, so y is scaled by -sy and shifted by the full
        // pixel height: y 0 lands on the bottom edge and y Screen::kHeight on pixel 0.
        Matrix2D flip{sx, 0, 0, -sy, 0, static_cast<float>(Screen::kHeight) * sy};
        ctx_.toPixels = flip * worldToScreen;
    }

    void Clear(Color c) {
        if (paint_) backend_->Clear(c);
    }

    void DrawItem(const Item& it) {
        // The context is shared by all items, so a clip left by the previous canvas's masks must
        // not reach this one.
        ctx_.clip.reset();
        if (it.renderer) {
            ++stats.renderers;
            if (paint_) it.renderer->Paint(ctx_);
            return;
        }
        items.push_back(it.canvas);
        GameObject& go = it.canvas->gameObject();
        // The walk starts in the middle of the hierarchy, so it needs the full world matrix here;
        // children then multiply their local matrices onto it. It also starts without a clip, so
        // masks above a canvas that overrides sorting do not cut it.
        walk(go, go.transform().localToWorldMatrix(), std::nullopt, true);
    }

    FrameRenderer::Stats stats;
    /// The canvases drawn as items, in drawing order.
    std::vector<Canvas*> items;

    void Finish() {
        stats.drawCalls = ctx_.drawCalls;
        stats.culled = ctx_.culled;
        if (paint_) backend_->SetClip(nullptr);
    }

private:
    // The clip is the upright pixel box around the four transformed corners, so a rotated mask
    // clips to its bounding box. Nested masks intersect: x from 0 to 100 inside x from 80 to 200
    // leaves a width of 20, and boxes that do not meet give size 0, never a negative one. An
    // object without a RectTransform passes the outer clip on.
    std::optional<PixelRect> maskClip(GameObject& go, const Matrix2D& world,
                                      const std::optional<PixelRect>& clip) {
        RectTransform* rt = go.rectTransform();
        if (!rt) return clip;
        Rect r = rt->rect();
        Matrix2D m = ctx_.toPixels * world;
        Vec2 c[4] = {m.MultiplyPoint(r.min()), m.MultiplyPoint({r.xMax(), r.yMin()}),
                     m.MultiplyPoint(r.max()), m.MultiplyPoint({r.xMin(), r.yMax()})};
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (auto& p : c) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        PixelRect pr = PixelRect::Between(x0, y0, x1, y1);
        if (clip) {
            int nx0 = std::max(pr.x, clip->x), ny0 = std::max(pr.y, clip->y);
            int nx1 = std::min(pr.x + pr.w, clip->x + clip->w),
                ny1 = std::min(pr.y + pr.h, clip->y + clip->h);
            pr = {nx0, ny0, std::max(0, nx1 - nx0), std::max(0, ny1 - ny0)};
        }
        return pr;
    }

    void walk(GameObject& go, const Matrix2D& world, std::optional<PixelRect> clip, bool batchRoot) {
        if (!go.activeInHierarchy()) return;
        Mask* mask = nullptr;
        // One buffer serves the whole recursion, so it describes the current object only until the
        // first child is walked.
        graphics_.clear();
        for (auto& c : go.components()) {
            Component* comp = c.get();
            switch (kindOf(*comp)) {
                case kCanvas: {
                    auto* cv = static_cast<Canvas*>(comp);
                    if (!cv->isActiveAndEnabled()) continue;
                    // batchRoot is true only for the object an item starts from. Further down, an
                    // overriding canvas ends the branch before its graphics are numbered or
                    // painted, as otherwise they would be drawn twice.
                    if (!batchRoot && cv->overrideSorting) return;  // drawn as an item of its own
                    if (visited_) visited_->push_back(cv);
                    break;
                }
                case kMask:
                    if (comp->isActiveAndEnabled()) mask = static_cast<Mask*>(comp);
                    break;
                case kGraphic:
                    if (comp->isActiveAndEnabled()) graphics_.push_back(static_cast<Graphic*>(comp));
                    break;
                case kOther:
                    break;
            }
        }
        std::optional<PixelRect> inner = mask ? maskClip(go, world, clip) : clip;
        // Graphics of this object, in component order (copied: painting must not disturb the list).
        size_t n = graphics_.size();
        Graphic* local[8];
        std::vector<Graphic*> many;
        Graphic** gs = local;
        if (n > 8) {
            many = graphics_;
            gs = many.data();
        } else {
            std::copy(graphics_.begin(), graphics_.end(), local);
        }
        for (size_t i = 0; i < n; ++i) {
            Graphic* g = gs[i];
            ++stats.graphics;
            // Numbering comes before the skips below, so hidden and clipped graphics take numbers
            // too. Numbering knows no clips, and the two sequences match only because of this
            // order.
            if (stamp_) FrameRenderer::Number(*g, order_++, stamp_);
            // A mask with showMaskGraphic off hides the graphics on its own object only; the
            // children are still walked and painted.
            if (!paint_ || (mask && !mask->showMaskGraphic)) continue;
            if (inner && (inner->w <= 0 || inner->h <= 0)) continue;
            ctx_.clip = inner;
            g->Paint(ctx_, world);
        }
        // Nothing below an empty clip can show, so a walk that does not number stops here. A
        // numbering walk goes on, because the graphics below still need their numbers.
        if (inner && (inner->w <= 0 || inner->h <= 0) && !stamp_) return;
        for (auto& child : go.children())
            walk(*child, world * child->transform().localMatrix(), inner, false);
    }

    RenderBackend* backend_;
    uint64_t stamp_;
    std::vector<Canvas*>* visited_;
    bool paint_;
    PaintContext ctx_;
    std::vector<Graphic*> graphics_;
    int order_ = 0;
};

// The drawing walk without drawing: the same visits and numbers, no matrices, clips or painting.
class Numbering {
public:
    Numbering(uint64_t stamp, std::vector<Canvas*>& visited) : stamp_(stamp), visited_(visited) {}

    void Item(Canvas& c) { walk(c.gameObject(), true); }

private:
    void walk(GameObject& go, bool batchRoot) {
        if (!go.activeInHierarchy()) return;
        // found_ works as a stack: each call uses the entries from first on and removes them
        // before visiting children, so one allocation serves the whole walk.
        size_t first = found_.size();
        for (auto& c : go.components()) {
            Component* comp = c.get();
            Kind k = kindOf(*comp);
            if (k == kCanvas) {
                auto* cv = static_cast<Canvas*>(comp);
                if (!cv->isActiveAndEnabled()) continue;
                if (!batchRoot && cv->overrideSorting) {  // numbered as an item of its own
                    // Graphics listed before the canvas component are already collected; they
                    // belong to that canvas's own item, so they are dropped unnumbered.
                    found_.resize(first);
                    return;
                }
                visited_.push_back(cv);
            } else if (k == kGraphic && comp->isActiveAndEnabled()) {
                found_.push_back(static_cast<Graphic*>(comp));
            }
        }
        for (size_t i = first; i < found_.size(); ++i) FrameRenderer::Number(*found_[i], order_++, stamp_);
        found_.resize(first);
        for (auto& child : go.children()) walk(*child, false);
    }

    uint64_t stamp_;
    std::vector<Canvas*>& visited_;
    std::vector<Graphic*> found_;
    int order_ = 0;
};

// Gives back-to-front order: with equal keys, distance 12 is drawn before distance 5, and at equal
// distances the lower instance id goes first, so ties fall the same way every frame.
void sortItems(std::vector<Item>& items) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.key != b.key) return a.key < b.key;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.seq < b.seq;
    });
}

// Canvases drawn as items of their own: the active roots and those overriding the sorting.
std::vector<Canvas*> batchCanvases() {
    std::vector<Canvas*> batches;
    for (Canvas* c : Canvas::All())
        if (c->isActiveAndEnabled() && c->sortingCanvas() == c) batches.push_back(c);
    return batches;
}

// The canvas items a camera draws (nullptr: the default view when there is no camera).
void cameraCanvasItems(const Camera* cam, const std::vector<Canvas*>& batches, std::vector<Item>& items) {
    // Without a camera the viewer is taken to stand at z -10, so a canvas at z 0 has distance 10.
    float camZ = cam ? cam->transform().position().z : -10.0f;
    for (Canvas* c : batches) {
        Canvas* root = c->rootCanvas();
        if (root->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) continue;
        Camera* vc = c->viewCamera();
        // A world-space canvas is chosen by the layer of its own object, any other by the camera
        // it is tied to. The null test matters when cam is null as well: a canvas without a camera
        // must go to overlayItems, not here.
        bool mine = root->renderMode == Canvas::RenderMode::WorldSpace ? onLayer(cam, c->gameObject())
                                                                       : (vc != nullptr && vc == cam);
        if (!mine) continue;
        // Overriding canvases nested under a camera-space root share its planeDistance, so among
        // them the sorting key and then the id decide.
        float dist = root->renderMode == Canvas::RenderMode::ScreenSpaceCamera
                         ? root->planeDistance
                         : c->transform().position().z - camZ;
        items.push_back(
            {layerOrderKey(c->sortingLayerName, c->sortingOrder), dist, c->GetInstanceID(), c, nullptr});
    }
}

// The canvas items drawn over every camera's picture, in order.
std::vector<Item> overlayItems(const std::vector<Canvas*>& batches) {
    std::vector<Item> overlay;
    for (Canvas* c : batches) {
        Canvas* root = c->rootCanvas();
        if (root->renderMode == Canvas::RenderMode::WorldSpace || c->viewCamera()) continue;
        overlay.push_back(
            {layerOrderKey(c->sortingLayerName, c->sortingOrder), 0, c->GetInstanceID(), c, nullptr});
    }
    sortItems(overlay);
    return overlay;
}

// Every canvas item of a whole frame in drawing order, as Render draws them. Renderers are left
// out: they are sorted among the canvases but change neither their order nor the numbering.
std::vector<Canvas*> canvasSequence() {
    auto batches = batchCanvases();
    std::vector<Canvas*> seq;
    std::vector<Item> items;
    auto add = [&](const Camera* cam) {
        items.clear();
        cameraCanvasItems(cam, batches, items);
        sortItems(items);
        for (auto& it : items) seq.push_back(it.canvas);
    };
    auto cams = Camera::allCameras();
    if (cams.empty()) add(nullptr);
    // A world-space canvas seen by two cameras enters the sequence twice. Its graphics are then
    // numbered twice and keep the later number, that of the last time they are drawn.
    for (Camera* cam : cams) add(cam);
    for (auto& it : overlayItems(batches)) seq.push_back(it.canvas);
    return seq;
}
}  // namespace

void FrameRenderer::PlaceCanvases() {
    auto all = Canvas::All();
    for (Canvas* c : all)
        if (c->isActiveAndEnabled()) c->UpdatePlacement();
}

FrameRenderer::Stats FrameRenderer::Render(RenderBackend* backend, const Options& o) {
    // Placement comes first, since the distances and matrices used below are read from the
    // transforms.
    PlaceCanvases();
    // Read before the walk, so that if painting changes the hierarchy, the stored version is
    // already out of date and EnsureOrder looks again.
    uint64_t version = GameObject::HierarchyVersion();
    // Stamp 0 lets a capture walk the scene without touching the numbers of the frame.
    uint64_t stamp = o.recordOrder ? ++g_stamp : 0;
    std::vector<Canvas*> visited;
    Walk walk(backend, stamp, o.recordOrder ? &visited : nullptr);

    std::vector<Canvas*> batches = batchCanvases();

    std::vector<Camera*> cams;
    if (o.onlyCamera)
        cams.push_back(const_cast<Camera*>(o.onlyCamera));
    else
        cams = Camera::allCameras();

    auto cameraItems = [&](Camera* cam) {
        std::vector<Item> items;
        // Must be the same viewer position as in cameraCanvasItems, because renderers and canvases
        // are sorted together by distance.
        float camZ = cam ? cam->transform().position().z : -10.0f;
        cameraCanvasItems(cam, batches, items);
        for (Renderer* r : Renderer::All()) {
            if (!r->isActiveAndEnabled() || !onLayer(cam, r->gameObject())) continue;
            float dist = r->transform().position().z - camZ;
            items.push_back(
                {layerOrderKey(r->sortingLayerName, r->sortingOrder), dist, r->GetInstanceID(), nullptr, r});
        }
        sortItems(items);
        return items;
    };

    // The first camera's own clear is enough; without one the frame starts black.
    if (cams.empty() || cams.front()->clearFlags != CameraClearFlags::SolidColor) walk.Clear(Color::black());
    if (cams.empty()) {
        walk.SetView(Camera::DefaultWorldToScreen());
        for (auto& it : cameraItems(nullptr)) walk.DrawItem(it);
    }
    for (Camera* cam : cams) {
        if (cam->clearFlags == CameraClearFlags::SolidColor) walk.Clear(cam->backgroundColor);
        walk.SetView(cam->worldToScreenMatrix());
        for (auto& it : cameraItems(cam)) walk.DrawItem(it);
    }
    if (!o.onlyCamera) {
        std::vector<Item> overlay = overlayItems(batches);
        walk.SetView(Matrix2D{});
        for (auto& it : overlay) walk.DrawItem(it);
    }
    walk.Finish();
    // A recording render doubles as the frame's numbering: EnsureOrder returns at once for the
    // rest of the frame while the hierarchy version stands.
    if (o.recordOrder) {
        g_canvases = std::move(visited);
        g_items = std::move(walk.items);
        g_orderFrame = Time::frameCount();
        g_orderVersion = version;
        g_orderValid = true;
    }
    return walk.stats;
}

void FrameRenderer::EnsureOrder() {
    uint64_t version = GameObject::HierarchyVersion();
    long long frame = Time::frameCount();
    if (g_orderValid && g_orderFrame == frame && g_orderVersion == version) return;
    PlaceCanvases();
    std::vector<Canvas*> seq = canvasSequence();
    g_orderFrame = frame;
    // On a new frame the fresh sequence is compared with the stored one. If it and the version are
    // unchanged, the old stamp stays current and no graphic is touched.
    if (g_orderValid && g_orderVersion == version && seq == g_items) return;  // nothing moved
    uint64_t stamp = ++g_stamp;
    std::vector<Canvas*> visited;
    Numbering numbering(stamp, visited);
    for (Canvas* c : seq) numbering.Item(*c);
    g_canvases = std::move(visited);
    g_items = std::move(seq);
    g_orderVersion = version;
    g_orderValid = true;
}

// Closes both early returns of EnsureOrder, so the next call numbers afresh even within the same
// frame.
void FrameRenderer::InvalidateOrder() { g_orderValid = false; }

void FrameRenderer::Number(Graphic& g, int order, uint64_t stamp) {
    // Number and stamp are written together, because a reader takes the number only if the stamp
    // is the current one.
    g.drawOrder_ = order;
    g.orderStamp_ = stamp;
}

namespace {
long long g_renumberedFrame = -1;
}

void FrameRenderer::Renumber() {
    // A graphic that no numbering reaches would ask again at each drawOrder call; this limits it
    // to one extra look per frame.
    if (g_renumberedFrame == Time::frameCount()) return;
    g_renumberedFrame = Time::frameCount();
    // Whatever was made, shown or enabled moved the hierarchy's version; canvas settings changed
    // this frame show in the canvas items. Either numbers again.
    g_orderFrame = -1;
    // With the frame forgotten, the canvases are looked at again, but g_orderValid is left alone,
    // so an unchanged sequence and version still keep the numbers.
    EnsureOrder();
}

// g_stamp is deliberately not set back: if it restarted, a stamp left in an older graphic could
// equal that of a new numbering.
void FrameRenderer::Reset() {
    g_orderFrame = -1;
    g_orderValid = false;
    g_items.clear();
    g_renumberedFrame = -1;
    g_canvases.clear();
}
uint64_t FrameRenderer::OrderStamp() { return g_stamp; }
const std::vector<Canvas*>& FrameRenderer::OrderedCanvases() { return g_canvases; }

}  // namespace eng
