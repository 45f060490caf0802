/*
 * Works out world poses from the root down and remembers them in an open-addressed hash table
 * keyed by transform address, so siblings share their parent's result. Get stores what it
 * computes; Peek computes the given transform afresh but still reads and fills the entries of its
 * ancestors. Nothing here notices a transform that moves, so Clear has to come before poses are
 * read anew.
 */
#include "engine/physics/PoseCache.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng {

namespace {
size_t hashPtr(const void* p) {
    auto v = reinterpret_cast<uintptr_t>(p);
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdULL;
    v ^= v >> 33;
    return static_cast<size_t>(v);
}
}  // namespace

PoseCache::PoseCache() : slots_(1024) {}

void PoseCache::Clear() {
    // Empties the table without touching the slots: a slot counts as filled only while its stamp
    // equals stamp_.
    ++stamp_;
    used_ = 0;
    if (stamp_ == 0) {  // wrapped: old stamps could read as current
        for (auto& s : slots_) s.stamp = 0;
        stamp_ = 1;
    }
}

PoseCache::Slot* PoseCache::find(const Transform* t) {
    // The mask works because the size is a power of two, 1024 doubled by grow(); with 1024 slots,
    // a probe past slot 1023 wraps to 0.
    size_t mask = slots_.size() - 1;
    for (size_t i = hashPtr(t) & mask;; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.stamp != stamp_) return nullptr;
        if (s.key == t) return &s;
    }
}

PoseCache::Slot& PoseCache::insert(const Transform* t, const WorldPose& p) {
    // Keeps the table at most half full, so a probe always meets a free slot and ends. With 1024
    // slots the 513th entry doubles it first. Duplicates are not checked: Get calls this only
    // after find has missed.
    if ((used_ + 1) * 2 > slots_.size()) grow();
    size_t mask = slots_.size() - 1;
    size_t i = hashPtr(t) & mask;
    while (slots_[i].stamp == stamp_) i = (i + 1) & mask;
    slots_[i] = {t, stamp_, p};
    ++used_;
    return slots_[i];
}

void PoseCache::grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.size() * 2, Slot{});
    uint32_t stamp = stamp_;
    used_ = 0;
    size_t mask = slots_.size() - 1;
    for (auto& s : old) {
        if (s.stamp != stamp) continue;
        size_t i = hashPtr(s.key) & mask;
        while (slots_[i].stamp == stamp) i = (i + 1) & mask;
        slots_[i] = s;
        ++used_;
    }
}

// The reference holds only until a later insertion grows the table, so copy the pose before asking
// for another.
const WorldPose& PoseCache::Get(const Transform& t) {
    if (Slot* s = find(&t)) return s->pose;
    WorldPose p = compute(t);
    return insert(&t, p).pose;
}

WorldPose PoseCache::Peek(const Transform& t) { return compute(t); }

WorldPose PoseCache::compute(const Transform& t) {
    WorldPose p;
    const GameObject* up = t.gameObject().parent();
    const Transform* parent = up ? &up->transform() : nullptr;
    WorldPose pp;
    if (parent) pp = Get(*parent);  // a copy: inserting below may move the table

    // Local placement, as Transform::localMatrix and RectTransform's anchors make it, with the
    // parent's rectangle taken from its entry instead of being recomputed up the hierarchy.
    Vec3 lp;
    if (const RectTransform* rt = AsRect(&t)) {
        Rect pr = pp.isRect ? pp.rect : Rect{};
        // A parent 200 wide with anchors at 0.25 and 0.75 and a sizeDelta of 20 gives 200 * 0.5 +
        // 20 = 120; a pivot of 0.5 then puts the left edge at -60.
        Vec2 size{pr.width * (rt->anchorMax.x - rt->anchorMin.x) + rt->sizeDelta.x,
                  pr.height * (rt->anchorMax.y - rt->anchorMin.y) + rt->sizeDelta.y};
        p.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
        p.isRect = true;
        Vec2 amin{pr.x + pr.width * rt->anchorMin.x, pr.y + pr.height * rt->anchorMin.y};
        Vec2 amax{pr.x + pr.width * rt->anchorMax.x, pr.y + pr.height * rt->anchorMax.y};
        lp = {amin.x + (amax.x - amin.x) * rt->pivot.x + rt->anchoredPosition.x,
              amin.y + (amax.y - amin.y) * rt->pivot.y + rt->anchoredPosition.y, rt->posZ};
    } else {
        lp = t.localPosition();
    }
    Vec3 le = t.localEulerAngles(), ls = t.localScale();
    Matrix2D local = Transform::LocalMatrixOf(lp, le, ls);

    auto self = reinterpret_cast<uint64_t>(&t.gameObject());
    if (parent) {
        p.world = pp.world * local;
        // Angles add up without wrapping: 350 under a parent at 20 gives 370.
        p.angle = pp.angle + le.z;
        p.scale = {pp.scale.x * ls.x, pp.scale.y * ls.y};
        // Mixes this object's address into the parent's value, so chain depends on the ancestors
        // and their order, not on where they stand.
        p.chain = (pp.chain ^ self) * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL;
        p.depth = pp.depth + 1;
    } else {
        p.world = local;
        p.angle = le.z;
        p.scale = {ls.x, ls.y};
        p.chain = self * 0x9E3779B97F4A7C15ULL;
        p.depth = 0;
    }
    p.position = {p.world.tx, p.world.ty};
    return p;
}

}  // namespace eng
