/*
 * Measures and places a grid in two passes. The input methods turn the child count and the
 * constraint into columns and rows and report the resulting width and height; the layout methods
 * then size the children and put them in their cells. The horizontal steps come before the
 * vertical ones, because a flexible grid derives its rows from the width it has been given. All
 * the steps work on the same rectChildren_ list.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/ui/RectUtil.h"

namespace eng {

ENG_REGISTER_COMPONENT(GridLayoutGroup);

// The bool exists so that the Set calls run during static initialization; each Set after the first
// runs only if the one before returned true.
static const bool kGridNames =
    EnumNames<GridLayoutGroup::Corner>::Set({{"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
                                             {"UpperRight", GridLayoutGroup::Corner::UpperRight},
                                             {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
                                             {"LowerRight", GridLayoutGroup::Corner::LowerRight}}) &&
    EnumNames<GridLayoutGroup::Axis>::Set(
        {{"Horizontal", GridLayoutGroup::Axis::Horizontal}, {"Vertical", GridLayoutGroup::Axis::Vertical}}) &&
    EnumNames<GridLayoutGroup::Constraint>::Set(
        {{"Flexible", GridLayoutGroup::Constraint::Flexible},
         {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
         {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}});

namespace {
// Rounds up for n of 0 or more: 7 children in 3 columns give (7 + 2) / 3 = 3 rows, and 0 children
// give 0.
int ceilDiv(int n, int d) { return d <= 0 ? n : (n + d - 1) / d; }

// Cells that fit along an axis of that size.
int fitting(float size, float padding, float cell, float space) {
    // A step of zero or less can't fill any length, so the count is unlimited and the division
    // below is avoided.
    if (cell + space <= 0) return INT_MAX;
    // A row of k cells has k - 1 gaps, so one extra gap is added to the room before dividing by
    // the step: size 320, no padding, cell 100 and space 10 give 330 / 110 = 3. The 0.001 keeps an
    // exact fit from being floored to one less by rounding error.
    return std::max(1, static_cast<int>(std::floor((size - padding + space + 0.001f) / (cell + space))));
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(rectChildren_.size());
    int count = std::max(1, constraintCount);
    int minColumns, preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = count;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = ceilDiv(n, count);
    } else {
        minColumns = 1;
        // The preferred shape is close to a square: 10 children give ceil(3.16) = 4 columns, while
        // the minimum stays at one.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    }
    // The last column has no gap after it, so one spacing is taken off: 3 columns of 100 with
    // spacing 10 and no padding are 330 - 10 = 320 wide.
    auto width = [&](int cols) { return padding.horizontal() + (cellSize.x + spacing.x) * cols - spacing.x; };
    SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(rectChildren_.size());
    int count = std::max(1, constraintCount);
    int rows;
    if (constraint == Constraint::FixedColumnCount) {
        rows = ceilDiv(n, count);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
    } else {
        // This reads the actual width, so the parent must have set it before the vertical input is
        // calculated.
        float width = rectTransform().rect().width;
        int columns = fitting(width, padding.horizontal(), cellSize.x, spacing.x);
        rows = columns == INT_MAX ? 1 : ceilDiv(n, columns);
    }
    float h = padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
    SetLayoutInputForAxis(h, h, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { setCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { setCellsAlongAxis(1); }

void GridLayoutGroup::setCellsAlongAxis(int axis) {
    int n = static_cast<int>(rectChildren_.size());
    if (axis == 0) {
        // Widths first; positions are set in the vertical pass, when both sizes are known.
        for (RectTransform* child : rectChildren_) {
            // With both anchors on the parent's upper left corner the anchors add no stretch, so
            // sizeDelta is the child's whole size.
            child->anchorMin = {0, 1};
            child->anchorMax = {0, 1};
            child->sizeDelta = cellSize;
        }
        return;
    }
    // Beyond this point n is the upper bound of std::clamp, which must not be below the lower
    // bound of 1.
    if (n == 0) return;
    Rect r = rectTransform().rect();
    int count = std::max(1, constraintCount);
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = count;
        if (n > cellsX) cellsY = ceilDiv(n, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = count;
        if (n > cellsY) cellsX = ceilDiv(n, cellsY);
    } else {
        cellsX = fitting(r.width, padding.horizontal(), cellSize.x, spacing.x);
        cellsY = fitting(r.height, padding.vertical(), cellSize.y, spacing.y);
    }
    // This relies on the order of the Corner values: odd ones are on the right, and those from 2
    // up are at the bottom, so LowerRight (3) gives 1 and 1.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMainAxis = cellsX;
        // The block is cut to the cells in use, so that alignment ignores empty columns: 2
        // children with 5 fixed columns give actualX 2 and actualY 1.
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, ceilDiv(n, perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, ceilDiv(n, perMainAxis));
    }
    Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                  actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % perMainAxis;
            py = i / perMainAxis;
        } else {
            px = i / perMainAxis;
            py = i % perMainAxis;
        }
        // A right or lower start corner mirrors the index within the block: with 3 columns, child
        // 0 moves from column 0 to column 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(*rectChildren_[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(*rectChildren_[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

}  // namespace eng
