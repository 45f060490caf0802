/*
 * Colours four arrow images to match a steering direction and scales the parent they share. Each
 * input starts from a full reset, so arrows from the previous direction go dark without being
 * tracked.
 */
#include "play/CrossCursolManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {
// The values are positions in the image list, so their order must match it.
enum Arrow { Up = 0, Left = 1, Right = 2, Down = 3 };

bool sameColor(eng::Color a, eng::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

CrossCursolManager::CrossCursolManager(std::vector<eng::Handle<eng::Image>> images, bool floating)
    : crossCursolImageList(std::move(images)), floatingStick(floating) {}

eng::Color CrossCursolManager::changeControllerColor(float m) {
    return (m >= THRESHOLD || m <= -THRESHOLD) ? MAX_INPUT_COLOR : DEFAULT_COLOR;
}

void CrossCursolManager::setColor(int index, eng::Color color) {
    // A list with fewer than four images is accepted; the missing arrows are skipped.
    if (index >= static_cast<int>(crossCursolImageList.size())) return;
    if (auto* image = crossCursolImageList[index].Get())
        if (!sameColor(image->color, color)) image->color = color;
}

// Scales the parent of the first image that still exists and stops there, so the arrows are
// expected to sit under one parent.
void CrossCursolManager::setParentScale(eng::Vec3 scale) {
    for (auto& h : crossCursolImageList)
        if (auto* image = h.Get()) {
            if (auto* parent = image->gameObject().transform().parent()) parent->SetLocalScale(scale);
            return;
        }
}

void CrossCursolManager::ControllerImageInitColor() {
    for (int i = 0; i < static_cast<int>(crossCursolImageList.size()); ++i) setColor(i, DEFAULT_COLOR);
    const float s = floatingStick ? 0.0f : 1.0f;
    setParentScale({s, s, s});
}

// The axes are handled separately: (0.7, 0.7) lights right and up, (0.7, 0.3) only right. The
// scale comes last because the reset sets its own.
void CrossCursolManager::InputChangeColor(eng::Vec3 direction) {
    ControllerImageInitColor();
    if (direction.x < 0)
        setColor(Left, changeControllerColor(direction.x));
    else if (direction.x > 0)
        setColor(Right, changeControllerColor(direction.x));
    if (direction.y < 0)
        setColor(Down, changeControllerColor(direction.y));
    else if (direction.y > 0)
        setColor(Up, changeControllerColor(direction.y));
    setParentScale({0.5f, 0.5f, 1});
}
