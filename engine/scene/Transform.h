#pragma once
// Placement of an object relative to its parent, and the hierarchy operations.
// Rotation is kept as Euler angles in degrees; drawing projects an x or y rotation as a scale by
// its cosine (a card turning over), z is the rotation in the plane.
#include <typeinfo>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

enum class Space { World, Self };

class Transform : public Component {
public:
    virtual Vec3 localPosition() const { return localPosition_; }
    virtual void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e) { localEuler_ = e; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    /// World Euler angles (parents' angles added).
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 world);
    /// World scale, ignoring skew from rotated parents.
    Vec3 lossyScale() const;

    Matrix2D localMatrix() const;
    /// The local matrix of a local position, Euler angles and scale, as localMatrix makes its own.
    static Matrix2D LocalMatrixOf(Vec3 localPosition, Vec3 euler, Vec3 scale);
    Matrix2D localToWorldMatrix() const;
    Matrix2D worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec2 TransformDirection(Vec2 local) const;
    void Translate(Vec3 delta, Space space = Space::Self);
    void Rotate(Vec3 eulerDelta) { localEuler_ += eulerDelta; }

    // Hierarchy.
    Transform* parent() const;
    /// Moves this object under p (nullptr: a root of its scene). worldPositionStays keeps its world
    /// placement, otherwise its local values are kept.
    void SetParent(Transform* p, bool worldPositionStays = true);
    int childCount() const;
    /// nullptr when the index is out of range.
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Child by name or by path "A/B" below this transform.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* p) const;
    Transform* root() const;

    template <class S>
    static void Fields(S& s) {
        s("localPosition", &Transform::localPosition_);
        s("localEulerAngles", &Transform::localEuler_);
        s("localScale", &Transform::localScale_);
    }

protected:
    /// The local-to-world matrix, and the depths summed up the hierarchy into *depth when it is given.
    Matrix2D worldMatrix(float* depth) const;

    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
};

/// A transform laid out in its parent's rectangle by anchors, pivot and size.
class RectTransform : public Transform {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{};
    float posZ = 0;

    Vec3 localPosition() const override;
    void SetLocalPosition(Vec3 p) override;
    /// Rectangle in local space: (-pivot * size, size).
    Rect rect() const;
    /// The parent's rectangle in the parent's local space; empty when the parent is no RectTransform.
    Rect parentRect() const;
    /// Sets size along an axis (0 = x, 1 = y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;

    template <class S>
    static void Fields(S& s) {
        s("anchorMin", &RectTransform::anchorMin);
        s("anchorMax", &RectTransform::anchorMax);
        s("pivot", &RectTransform::pivot);
        s("sizeDelta", &RectTransform::sizeDelta);
        s("anchoredPosition", &RectTransform::anchoredPosition);
        s("posZ", &RectTransform::posZ);
        s("localEulerAngles", &RectTransform::localEuler_);
        s("localScale", &RectTransform::localScale_);
    }

private:
    Vec2 anchorReference() const;
};

/// The transform as a RectTransform, or nullptr. Exact types first: the layout and the physics' poses ask
/// this of every transform they read, and a dynamic cast costs more than the rest of such a read.
inline const RectTransform* AsRect(const Transform* t) {
    if (!t) return nullptr;
    if (typeid(*t) == typeid(RectTransform)) return static_cast<const RectTransform*>(t);
    if (typeid(*t) == typeid(Transform)) return nullptr;
    return dynamic_cast<const RectTransform*>(t);
}

}  // namespace eng
