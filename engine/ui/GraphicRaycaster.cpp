/*
 * Finds the graphics under a point by walking every active root canvas from its top object down,
 * carrying matrices and rectangles along and collecting graphics whose rectangle roughly contains
 * the point. The candidates are then put front to back, by walk index when they share one sorting
 * canvas and by draw order otherwise. The exact shape test and the filters come last, in that
 * order, so a first-only query can stop at the first candidate that passes.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <unordered_map>

#include "engine/render/Canvas.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Graphic.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventHandlers.h"

namespace eng {
namespace {
enum Kind : uint8_t { kOther = 0, kGraphic = 1, kCanvas = 2 };

// What a component is, decided once per type (a failed dynamic_cast is costly).
uint8_t kindOf(Component& c) {
    static std::unordered_map<const std::type_info*, uint8_t> kinds;
    const std::type_info* t = &typeid(c);
    auto it = kinds.find(t);
    if (it != kinds.end()) return it->second;
    // The kinds are bits: a type that is both would get 1 | 2 = 3, so callers test with a mask
    // instead of comparing.
    uint8_t k = (dynamic_cast<Graphic*>(&c) ? kGraphic : 0) | (dynamic_cast<Canvas*>(&c) ? kCanvas : 0);
    kinds.emplace(t, k);
    return k;
}

struct Candidate {
    Graphic* graphic;
    const Canvas* sorting;  // the canvas whose order it is drawn in
    int index;              // hierarchy order in the walk
};

struct Walk {
    Vec2 world;  // the point in world space
    const Canvas* sorting = nullptr;
    int index = 0;
    std::vector<Candidate>* out;

    void node(GameObject& g, const Matrix2D& m, const Rect& r) {
        ++index;
        bool hasGraphic = false;
        for (auto& c : g.components()) {
            uint8_t k = kindOf(*c);
            if ((k & kCanvas) && c->enabled()) {
                auto* cv = static_cast<Canvas*>(c.get());
                // The outermost canvas is taken because sorting is still null; a nested one takes
                // over only if it overrides sorting.
                if (cv->overrideSorting || !sorting) sorting = cv;
            }
            hasGraphic |= (k & kGraphic) != 0;
        }
        if (hasGraphic) {
            // In the object's own space its rectangle is upright however it is turned or scaled,
            // so four comparisons are enough.
            Vec2 local = m.Inverse().MultiplyPoint(world);
            // A little slack: the graphic's own test decides at the edges.
            constexpr float e = 0.5f;
            if (local.x >= r.xMin() - e && local.x <= r.xMax() + e && local.y >= r.yMin() - e &&
                local.y <= r.yMax() + e)
                for (auto& c : g.components())
                    if ((kindOf(*c) & kGraphic) && c->enabled()) {
                        auto* gr = static_cast<Graphic*>(c.get());
                        if (gr->raycastTarget) out->push_back({gr, sorting, index});
                    }
        }
        // Put back after each child, so a sorting canvas in one branch does not affect its
        // siblings.
        const Canvas* keep = sorting;
        for (auto& child : g.children()) {
            // Drops the whole branch. The walk starts at an active object, so checking each
            // level's own flag is enough.
            if (!child->activeSelf()) continue;
            Transform& t = child->transform();
            Rect cr;
            Vec3 lp;
            if (auto* rt = child->rectTransform()) {
                // As RectTransform places itself, from the parent's rectangle carried down.
                Vec2 size{r.width * (rt->anchorMax.x - rt->anchorMin.x) + rt->sizeDelta.x,
                          r.height * (rt->anchorMax.y - rt->anchorMin.y) + rt->sizeDelta.y};
                // The pivot is the local origin: a 100 by 40 rectangle with pivot (0.5, 0.5)
                // starts at (-50, -20).
                cr = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
                Vec2 amin{r.x + r.width * rt->anchorMin.x, r.y + r.height * rt->anchorMin.y};
                Vec2 amax{r.x + r.width * rt->anchorMax.x, r.y + r.height * rt->anchorMax.y};
                // With a parent from x = -100 and 200 wide, anchors 0.25 and 0.75 lie at -50 and
                // 50; a pivot of 0.5 gives 0, and anchoredPosition is added to that.
                lp = {amin.x + (amax.x - amin.x) * rt->pivot.x + rt->anchoredPosition.x,
                      amin.y + (amax.y - amin.y) * rt->pivot.y + rt->anchoredPosition.y, 0};
            } else {
                lp = t.localPosition();
            }
            // Only the z angle turns within the plane. Tilting about y narrows x and about x
            // narrows y, so a y angle of 60 degrees halves the width.
            Vec3 e = t.localEulerAngles(), s = t.localScale();
            Matrix2D local = Matrix2D::TRS({lp.x, lp.y}, e.z,
                                           {s.x * std::cos(e.y * kDeg2Rad), s.y * std::cos(e.x * kDeg2Rad)});
            node(*child, m * local, cr);
            sorting = keep;
        }
    }
};

bool filtersAccept(GameObject& hit, Vec2 p) {
    for (GameObject* g = &hit; g; g = g->parent()) {
        bool stop = false;
        for (auto& c : g->components()) {
            if ((kindOf(*c) & kCanvas) && static_cast<Canvas*>(c.get())->overrideSorting && c->enabled())
                stop = true;
            auto* f = dynamic_cast<ICanvasRaycastFilter*>(c.get());
            if (f && c->isActiveAndEnabled() && !f->IsRaycastLocationValid(p)) return false;
        }
        // Tested after the component loop, so filters on the sorting canvas's own object still
        // count while those above it do not.
        if (stop) break;
    }
    return true;
}
}  // namespace

void GraphicRaycaster::Raycast(Vec2 p, std::vector<RaycastResult>& out, bool firstOnly) {
    std::vector<Candidate> candidates;
    for (Canvas* c : Canvas::All()) {
        // Nested canvases are reached from their root, so starting at them too would list their
        // graphics twice.
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        Walk w;
        Vec3 world = c->ScreenToWorld(p);
        w.world = {world.x, world.y};
        w.out = &candidates;
        RectTransform* rt = c->gameObject().rectTransform();
        w.node(c->gameObject(), c->transform().localToWorldMatrix(), rt ? rt->rect() : Rect{});
    }
    if (candidates.empty()) return;

    // One sorting canvas: hierarchy order is drawing order. Several: ask the drawing module.
    bool oneCanvas = std::all_of(candidates.begin(), candidates.end(),
                                 [&](const Candidate& c) { return c.sorting == candidates[0].sorting; });
    std::vector<std::pair<int, Candidate>> ordered;
    if (oneCanvas) {
        for (auto& c : candidates) ordered.push_back({c.index, c});
    } else {
        for (int pass = 0; pass < 2; ++pass) {
            ordered.clear();
            bool unnumbered = false;
            for (auto& c : candidates) {
                int o = c.graphic->drawOrder();
                unnumbered |= o < 0;
                // A negative order means not numbered yet. One renumbering and a second pass
                // follow, and a graphic still negative then is left out.
                if (o >= 0) ordered.push_back({o, c});
            }
            if (!unnumbered) break;
            FrameRenderer::Renumber();  // graphics made since this frame's numbering
        }
    }
    // Higher orders are drawn later and so lie in front. Graphics on one object share a walk
    // index, and the stable sort keeps them in component order.
    std::stable_sort(ordered.begin(), ordered.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [order, c] : ordered) {
        Graphic* g = c.graphic;
        if (!g->IsPointInside(p) || !filtersAccept(g->gameObject(), p)) continue;
        RaycastResult r;
        r.gameObject = &g->gameObject();
        r.graphic = g;
        r.screenPosition = p;
        r.order = order;
        out.push_back(r);
        if (firstOnly) return;
    }
}

}  // namespace eng
