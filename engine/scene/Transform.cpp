/*
 * Derives world placement from local values by walking up the parents on each call; nothing is
 * cached here, so a change to a parent shows in its children at the next read. The plane is
 * handled by 2D matrices, while depth and Euler angles are simply summed along the chain. Setters
 * do the reverse, taking the parent's world values out before storing local ones. The tree itself
 * lives in GameObject and Scene, and SetParent and SetSiblingIndex move the owning pointers there.
 * RectTransform works out its local position from anchors and the parent's rectangle, and the same
 * matrices then apply.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace eng {

// Turns about x and y cannot be held in a 2D matrix, so they appear as narrowing: a scale.x of 2
// with euler.y at 60 gives a width factor of 1, and angles past 90 mirror the axis.
Matrix2D Transform::LocalMatrixOf(Vec3 lp, Vec3 euler, Vec3 scale) {
    // An angle of 0 needs no cosine or sine: cos 0 is exactly 1 and sin 0 is the angle itself, so the matrix
    // is the same to the bit.
    Vec2 s{scale.x * (euler.y == 0 ? 1.0f : std::cos(euler.y * kDeg2Rad)),
           scale.y * (euler.x == 0 ? 1.0f : std::cos(euler.x * kDeg2Rad))};
    if (euler.z != 0) return Matrix2D::TRS({lp.x, lp.y}, euler.z, s);
    // The angle may be negative zero here, and its sign carries into the products below.
    float sn = euler.z * kDeg2Rad;
    return {s.x, sn * s.x, -sn * s.y, s.y, lp.x, lp.y};
}

Matrix2D Transform::localMatrix() const { return LocalMatrixOf(localPosition(), localEuler_, localScale_); }

// The depth is the plain sum of the local z values, untouched by scale or rotation: z 1 under a
// parent at z 5 gives 6.
Matrix2D Transform::worldMatrix(float* depth) const {
    // One walk up: each local position is read once, for the matrix and for the depth.
    Vec3 lp = localPosition();
    Matrix2D m = LocalMatrixOf(lp, localEuler_, localScale_);
    float z = lp.z;
    for (const Transform* p = parent(); p; p = p->parent()) {
        Vec3 plp = p->localPosition();
        // The parent goes on the left so that the child's own transform is applied to a point
        // first; the other order would rotate and scale about the wrong origin.
        m = LocalMatrixOf(plp, p->localEuler_, p->localScale_) * m;
        z += plp.z;
    }
    if (depth) *depth = z;
    return m;
}

Matrix2D Transform::localToWorldMatrix() const { return worldMatrix(nullptr); }

Vec3 Transform::position() const {
    float z = 0;
    Matrix2D m = worldMatrix(&z);
    return {m.tx, m.ty, z};
}

void Transform::SetPosition(Vec3 w) {
    Transform* p = parent();
    if (!p) {
        SetLocalPosition(w);
        return;
    }
    float z = 0;
    Vec2 local = p->worldMatrix(&z).Inverse().MultiplyPoint({w.x, w.y});
    SetLocalPosition({local.x, local.y, w.z - z});
}

// The sum is not wrapped: 200 under a parent at 200 reads as 400.
Vec3 Transform::eulerAngles() const {
    Vec3 e{};
    for (const Transform* t = this; t; t = t->parent()) e += t->localEuler_;
    return e;
}

void Transform::SetEulerAngles(Vec3 w) {
    Transform* p = parent();
    localEuler_ = p ? w - p->eulerAngles() : w;
}

// Factors are multiplied axis by axis, without regard to rotations between the levels.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s = Vec3::Scale(s, p->localScale_);
    return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    float z = 0;
    Vec2 w = worldMatrix(&z).MultiplyPoint({local.x, local.y});
    return {w.x, w.y, z + local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    float z = 0;
    Vec2 l = worldMatrix(&z).Inverse().MultiplyPoint({world.x, world.y});
    return {l.x, l.y, world.z - z};
}

// Only the summed z angle is used, so scale does not change the length: (1, 0) at 90 degrees
// becomes (0, 1).
Vec2 Transform::TransformDirection(Vec2 local) const {
    float r = eulerAngles().z * kDeg2Rad;
    return {local.x * std::cos(r) - local.y * std::sin(r), local.x * std::sin(r) + local.y * std::cos(r)};
}

void Transform::Translate(Vec3 d, Space space) {
    if (space == Space::World) {
        SetPosition(position() + d);
    } else {
        // The step is turned into the object's own direction but not scaled, so d stays a distance
        // in world units.
        Vec2 dir = TransformDirection({d.x, d.y});
        SetPosition(position() + Vec3(dir.x, dir.y, d.z));
    }
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

// An object counts as a child of itself, which is how SetParent also refuses to put an object
// under itself. A null argument gives false.
bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == p) return true;
    return false;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    GameObject& me = gameObject();
    if (p && p->IsChildOf(this)) {
        LogWarning("cannot move ", me.GetPath(), " under its own child");
        return;
    }
    if (p == parent()) return;
    // World values must be read before the move, while the old parent chain is still in place.
    Vec3 wp = position(), we = eulerAngles(), ws = lossyScale();
    Scene* oldScene = me.scene();

    // Between leaving the old owner and joining the new one, this local alone owns the object. If
    // no owner is found, nothing has been changed yet.
    std::unique_ptr<GameObject> owned;
    if (GameObject* op = me.parent_) {
        auto& ch = op->children_;
        auto it = std::find_if(ch.begin(), ch.end(), [&](auto& x) { return x.get() == &me; });
        if (it != ch.end()) {
            owned = std::move(*it);
            ch.erase(it);
        }
    } else if (oldScene) {
        owned = oldScene->TakeRoot(&me);
    }
    if (!owned) {
        LogWarning("cannot re-parent ", me.GetPath(), ": it is not owned by a scene or parent");
        return;
    }
    bool liveTarget;
    if (p) {
        GameObject& np = p->gameObject();
        me.parent_ = &np;
        // Only roots store a scene; scene() on a child goes through its root.
        me.scene_ = nullptr;
        np.children_.push_back(std::move(owned));
        liveTarget = np.live_;
    } else {
        // With no new parent, the object becomes the last root of the scene it was in, or of the
        // active scene if it had none.
        Scene* s = oldScene ? oldScene : SceneManager::GetActiveScene();
        s->AddRoot(std::move(owned));
        liveTarget = true;
    }
    if (worldPositionStays) {
        // The setters work against the new parent, so they can run only once the links are in
        // place.
        SetPosition(wp);
        SetEulerAngles(we);
        Vec3 ps = p ? p->lossyScale() : Vec3::one();
        // A world scale of 6 under a parent scale of 2 gives a local 3. For a parent scale near
        // zero the world value is kept, which avoids dividing by zero.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    me.updateActiveInHierarchy();
    // An object that is already live is refreshed even under a parent that is not; one that is not
    // yet live becomes so only when its new place is live.
    if (me.live_)
        World::Instance().RefreshLive(me);
    else if (liveTarget)
        World::Instance().MakeLive(me);
}

int Transform::childCount() const { return static_cast<int>(gameObject().children().size()); }

Transform* Transform::GetChild(int index) const {
    auto& ch = gameObject().children();
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return &ch[index]->transform();
}

int Transform::GetSiblingIndex() const {
    const GameObject& me = gameObject();
    if (GameObject* p = me.parent()) {
        auto& ch = p->children();
        for (size_t i = 0; i < ch.size(); ++i)
            if (ch[i].get() == &me) return static_cast<int>(i);
        return 0;
    }
    Scene* s = me.scene();
    // A missing index of -1 is raised to 0, so the result is never negative.
    return s ? std::max(0, s->RootIndex(&me)) : 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& me = gameObject();
    if (GameObject* p = me.parent_) {
        auto& ch = p->children_;
        int from = GetSiblingIndex();
        auto owned = std::move(ch[from]);
        ch.erase(ch.begin() + from);
        // The object is already out of the list, so with three children the largest index here is
        // 2, which puts it last.
        index = std::clamp(index, 0, static_cast<int>(ch.size()));
        ch.insert(ch.begin() + index, std::move(owned));
        GameObject::NoteHierarchyChange();
    } else if (Scene* s = me.scene()) {
        s->MoveRoot(&me, index);
        GameObject::NoteHierarchyChange();
    }
}

void Transform::SetAsLastSibling() {
    GameObject& me = gameObject();
    if (GameObject* p = me.parent())
        SetSiblingIndex(static_cast<int>(p->children().size()) - 1);
    else if (Scene* s = me.scene())
        SetSiblingIndex(s->rootCount() - 1);
}

// Each part is matched against direct children only, and the first child of that name wins with no
// step back to a later namesake. Inactive children count. An empty path or a trailing slash looks
// for a child with an empty name, so it normally gives nullptr.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (auto& ch : cur->gameObject().children())
            if (ch->name == part) {
                next = &ch->transform();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

// RectTransform

Rect RectTransform::parentRect() const {
    // Without a RectTransform parent the rectangle is empty, so anchors have no effect and
    // positions count from the parent's origin.
    if (const RectTransform* p = AsRect(parent())) return p->rect();
    return {};
}

Rect RectTransform::rect() const {
    // Anchors that meet at a point take nothing of the parent's size (0 times its finite width): the parent's
    // rectangle, and so the walk up the hierarchy, is needed only for stretched anchors.
    bool pointAnchors = anchorMin == anchorMax;
    Rect pr = pointAnchors ? Rect{} : parentRect();
    // A parent width of 800 with anchors 0.25 to 0.75 and a sizeDelta of -20 gives 400 - 20 = 380.
    Vec2 size{pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
              pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    // The origin is the pivot: at pivot 0.5, a width of 380 starts at x = -190.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::anchorReference() const {
    Rect pr = parentRect();
    Vec2 amin{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
    Vec2 amax{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
    return {amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
}

Vec3 RectTransform::localPosition() const {
    Vec2 r = anchorReference();
    return {r.x + anchoredPosition.x, r.y + anchoredPosition.y, posZ};
}

// Anchors stay as they are and the offset absorbs the move, so the same position read back later
// depends on the parent's size.
void RectTransform::SetLocalPosition(Vec3 p) {
    Vec2 r = anchorReference();
    anchoredPosition = {p.x - r.x, p.y - r.y};
    posZ = p.z;
}

// Solves the size formula of rect() for sizeDelta: to get 380 over an anchor span of 400, it
// stores -20. Axis 0 is the width, any other value the height.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect pr = parentRect();
    if (axis == 0)
        sizeDelta.x = size - pr.width * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - pr.height * (anchorMax.y - anchorMin.y);
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = rect();
    float z = 0;
    Matrix2D m = worldMatrix(&z);
    // The corners run around the edge from (xMin, yMin) by way of (xMin, yMax). They are relative
    // to the pivot, which is the transform's origin, so the world matrix applies directly.
    Vec2 c[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) {
        Vec2 w = m.MultiplyPoint(c[i]);
        out[i] = {w.x, w.y, z};
    }
}

}  // namespace eng
