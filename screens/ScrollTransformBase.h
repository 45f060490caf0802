#pragma once
// A scroll view whose target is a rectangle sliding horizontally by its own width: stop 0 and stop 2 lie
// one width (times the target's world scale on x) beside this component's own position, stop 1 (the rest
// position) is set by the user (SetTargetPos(1) without coordinates: this component's own position).
#include "screens/ScrollBase.h"

template <class T>
class ScrollTransformBase : public ScrollBase<T> {
public:
    /// Entry on the right, exit on the left.
    void NextInitialize();
    /// Exit on the right.
    void BackHideInitialize();
    /// Entry and exit on the left.
    void BackShowInitialize();
    /// No delay, exit on the left, at once.
    void Skip();
    /// No delay, exit on the right, at once.
    void Back();

private:
    /// Width of the target times its world scale on x; throws when the target is not a rectangle.
    float width() const;
};

extern template class ScrollTransformBase<eng::Transform>;
extern template class ScrollTransformBase<eng::Text>;
