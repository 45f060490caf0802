#pragma once
// Children in a grid of equal cells, filled from a start corner along a start axis; the count of
// columns or rows may be fixed, else it follows the group's size.
#include "engine/ui/LayoutGroup.h"

namespace eng {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    /// Columns (FixedColumnCount) or rows (FixedRowCount); at least 1.
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    static void Fields(Schema<GridLayoutGroup>& s) {
        AddFields(s);
        s("startCorner", &GridLayoutGroup::startCorner);
        s("startAxis", &GridLayoutGroup::startAxis);
        s("cellSize", &GridLayoutGroup::cellSize);
        s("spacing", &GridLayoutGroup::spacing);
        s("constraint", &GridLayoutGroup::constraint);
        s("constraintCount", &GridLayoutGroup::constraintCount);
    }

private:
    void setCellsAlongAxis(int axis);
};

}  // namespace eng
