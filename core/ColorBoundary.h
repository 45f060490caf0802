#pragma once
// A threshold and a colour. An ordered array colours a value by the first entry whose Boundary is not
// below it (gauges compare percent values).
#include "engine/core/Math.h"

struct ColorBoundary {
    float Boundary = 0;
    eng::Color Color;

    ColorBoundary() = default;
    ColorBoundary(float boundary, eng::Color color) : Boundary(boundary), Color(color) {}
};
