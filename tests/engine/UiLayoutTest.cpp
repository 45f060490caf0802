// Layout math: rows, columns and grids with padding, spacing, alignment, child size control and
// expansion; size fitters; nested groups laid out children first.
#include <gtest/gtest.h>

#include "engine/app/HeadlessHarness.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

using namespace eng;

namespace {
/// A child's place inside its parent: offsets from the parent's left and top edges, and size.
struct Place {
    // Top grows downwards from the parent's upper edge, while rect and localPosition have y
    // growing upwards, so placeOf has to flip it.
    float left, top, width, height;
};

// Lets expectPlaces print both the measured and the expected place when a child is off.
std::ostream& operator<<(std::ostream& o, const Place& p) {
    return o << "{" << p.left << ", " << p.top << ", " << p.width << " x " << p.height << "}";
}

// Turns the child's pivot-based position into edge offsets. With centred pivots, a 50 x 30 child
// at local (-165, 30) in a 400 x 100 parent gives left -165 - 25 + 200 = 10 and top 50 - (30 + 15)
// = 5. The child's scale and rotation are not taken into account.
Place placeOf(RectTransform& child) {
    // The parent must have a RectTransform: the cast result is used without a check.
    auto* parent = dynamic_cast<RectTransform*>(child.parent());
    Rect pr = parent->rect();
    Rect r = child.rect();
    Vec3 lp = child.localPosition();
    return {lp.x + r.x - pr.x, pr.yMax() - (lp.y + r.yMax()), r.width, r.height};
}

// Compares the children in sibling order, so expected must list them by index and not by where
// they appear on screen.
void expectPlaces(GameObject* group, const std::vector<Place>& expected, const std::string& what) {
    // A wrong count ends only this helper, before the loop can index past the children; the
    // calling test goes on.
    ASSERT_EQ(group->transform().childCount(), static_cast<int>(expected.size())) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        Place got = placeOf(*dynamic_cast<RectTransform*>(group->transform().GetChild(static_cast<int>(i))));
        const Place& e = expected[i];
        // The tolerance is needed for shares that do not divide evenly, such as a third of 100
        // written as 33.333.
        bool near = std::fabs(got.left - e.left) < 0.01f && std::fabs(got.top - e.top) < 0.01f &&
                    std::fabs(got.width - e.width) < 0.01f && std::fabs(got.height - e.height) < 0.01f;
        EXPECT_TRUE(near) << what << ": child " << i << " is " << got << ", expected " << e;
    }
}

GameObject* makeRect(const std::string& name, Transform* parent, Vec2 size) {
    auto* go = GameObject::Create(name, parent, true);
    go->rectTransform()->sizeDelta = size;
    return go;
}

/// A child with a size of its own (sizeDelta) and layout sizes (min, preferred; flexible unset).
GameObject* makeChild(GameObject* parent, Vec2 size, Vec2 min, Vec2 preferred) {
    // The count is read before the new child is attached, so the names run c0, c1, c2 under each
    // parent.
    auto* go = makeRect(std::string("c").append(std::to_string(parent->transform().childCount())),
                        &parent->transform(), size);
    auto* le = go->AddComponent<LayoutElement>();
    // These sizes count on an axis the group controls; on an axis it does not control, the child
    // keeps the size passed as its own.
    le->minWidthValue = min.x;
    le->minHeightValue = min.y;
    le->preferredWidthValue = preferred.x;
    le->preferredHeightValue = preferred.y;
    return go;
}
}  // namespace

TEST(UiLayout, RowsAndColumns) {
    struct Case {
        std::string name;
        bool vertical;
        Vec2 groupSize;
        // The horizontal pair comes first: {0, 10, 0, 0} keeps the right edge free, so a 30 wide
        // child aligned right in a width of 100 starts at 100 - 10 - 30 = 60.
        RectOffset padding;
        // Added between neighbours only, not at the ends: with padding 10 and widths 50, 60 and
        // 70, the lefts are 10, 10 + 50 + 10 = 70 and 70 + 60 + 10 = 140.
        float spacing;
        // Places the children as one block in the padded area. For middle center the row takes 50
        // + 60 + 70 + 20 = 200 of 380, so it starts at 10 + 180 / 2 = 100; vertically 5 + (90 -
        // 30) / 2 = 35.
        TextAnchor alignment;
        // Expansion shares the spare space equally: 180 over three children adds 60 to each,
        // giving 110, 120 and 130. With control the child fills that cell; without it the child
        // keeps its size and is aligned inside, so a 50 wide child centred in the first cell
        // starts at 10 + 60 / 2 = 40.
        bool controlW, controlH, expandW, expandH, reverse;
        // Both lists need the same length, since one index walks them together.
        std::vector<Vec2> childSizes, childPreferred;
        // Used for width and height alike. When the preferred sizes do not fit, all children move
        // the same fraction from min to preferred: 100 lies (100 - 60) / (150 - 60) = 0.444 of the
        // way, so each gets 20 + 0.444 * 30 = 33.333.
        float childMin;
        std::vector<Place> expected;
    };
    using A = TextAnchor;
    // Columns follow the same sums downwards. Lower left puts a block of 40 + 5 + 50 = 95 at 400 -
    // 95 = 305. Reversed, the last child comes first at 0 and the first one follows at 50 + 5 =
    // 55, while the expected list stays in child order.
    std::vector<Case> cases = {
        {"row, controlled, upper left",
         false,
         {400, 100},
         {10, 10, 5, 5},
         10,
         A::UpperLeft,
         true,
         true,
         false,
         false,
         false,
         {{1, 1}, {1, 1}, {1, 1}},
         {{50, 30}, {60, 30}, {70, 30}},
         0,
         {{10, 5, 50, 30}, {70, 5, 60, 30}, {140, 5, 70, 30}}},
        {"row, controlled, middle center",
         false,
         {400, 100},
         {10, 10, 5, 5},
         10,
         A::MiddleCenter,
         true,
         true,
         false,
         false,
         false,
         {{1, 1}, {1, 1}, {1, 1}},
         {{50, 30}, {60, 30}, {70, 30}},
         0,
         {{100, 35, 50, 30}, {160, 35, 60, 30}, {230, 35, 70, 30}}},
        {"row, controlled, expanded",
         false,
         {400, 100},
         {10, 10, 5, 5},
         10,
         A::UpperLeft,
         true,
         true,
         true,
         false,
         false,
         {{1, 1}, {1, 1}, {1, 1}},
         {{50, 30}, {60, 30}, {70, 30}},
         0,
         {{10, 5, 110, 30}, {130, 5, 120, 30}, {260, 5, 130, 30}}},
        {"row, own sizes in expanded cells, upper center",
         false,
         {400, 100},
         {10, 10, 5, 5},
         10,
         A::UpperCenter,
         false,
         false,
         true,
         false,
         false,
         {{50, 30}, {60, 20}, {70, 30}},
         {{0, 0}, {0, 0}, {0, 0}},
         0,
         {{40, 5, 50, 30}, {160, 5, 60, 20}, {290, 5, 70, 30}}},
        {"row, squeezed between min and preferred",
         false,
         {100, 50},
         {},
         0,
         A::UpperLeft,
         true,
         true,
         false,
         false,
         false,
         {{1, 1}, {1, 1}, {1, 1}},
         {{50, 50}, {50, 50}, {50, 50}},
         20,
         {{0, 0, 33.333f, 50}, {33.333f, 0, 33.333f, 50}, {66.667f, 0, 33.333f, 50}}},
        {"column, width expanded",
         true,
         {100, 400},
         {},
         5,
         A::UpperLeft,
         true,
         true,
         true,
         false,
         false,
         {{1, 1}, {1, 1}},
         {{30, 40}, {30, 50}},
         0,
         {{0, 0, 100, 40}, {0, 45, 100, 50}}},
        {"column, lower left",
         true,
         {100, 400},
         {},
         5,
         A::LowerLeft,
         true,
         true,
         false,
         false,
         false,
         {{1, 1}, {1, 1}},
         {{30, 40}, {30, 50}},
         0,
         {{0, 305, 30, 40}, {0, 350, 30, 50}}},
        {"column, reversed",
         true,
         {100, 400},
         {},
         5,
         A::UpperLeft,
         true,
         true,
         false,
         false,
         true,
         {{1, 1}, {1, 1}},
         {{30, 40}, {30, 50}},
         0,
         {{0, 55, 30, 40}, {0, 0, 30, 50}}},
        {"column, own sizes, right aligned",
         true,
         {100, 400},
         {0, 10, 0, 0},
         0,
         A::UpperRight,
         false,
         false,
         false,
         false,
         false,
         {{30, 40}, {60, 50}},
         {{0, 0}, {0, 0}},
         0,
         {{60, 0, 30, 40}, {30, 40, 60, 50}}},
    };
    for (auto& c : cases) {
        // Built anew for each case, so that no group from an earlier case is carried over.
        HeadlessHarness h;
        auto* g = makeRect("group", nullptr, c.groupSize);
        // The cast gives both branches a common pointer type, as neither group class converts to
        // the other.
        HorizontalOrVerticalLayoutGroup* lg =
            c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(g->AddComponent<VerticalLayoutGroup>())
                       : g->AddComponent<HorizontalLayoutGroup>();
        lg->padding = c.padding;
        lg->spacing = c.spacing;
        lg->childAlignment = c.alignment;
        lg->childControlWidth = c.controlW;
        lg->childControlHeight = c.controlH;
        lg->childForceExpandWidth = c.expandW;
        lg->childForceExpandHeight = c.expandH;
        lg->reverseArrangement = c.reverse;
        for (size_t i = 0; i < c.childSizes.size(); ++i)
            makeChild(g, c.childSizes[i], {c.childMin, c.childMin}, c.childPreferred[i]);
        // Lays out at once without running a frame, so it has to come after the settings and the
        // children.
        LayoutRebuilder::ForceRebuildLayoutImmediate(*g->rectTransform());
        expectPlaces(g, c.expected, c.name);
    }
}

TEST(UiLayout, InactiveAndIgnoringChildrenAreLeftOut) {
    HeadlessHarness h;
    auto* g = makeRect("group", nullptr, {300, 100});
    auto* lg = g->AddComponent<HorizontalLayoutGroup>();
    // With expansion on, the spare 300 - 110 = 190 would be shared out and the second counted
    // child would no longer start at 50.
    lg->childForceExpandWidth = lg->childForceExpandHeight = false;
    // The own size of 1 x 1 differs from the preferred one, so a left of 50 for the next counted
    // child shows that the preferred width was used.
    makeChild(g, {1, 1}, {}, {50, 50});
    auto* hidden = makeChild(g, {1, 1}, {}, {50, 50});
    auto* free = makeChild(g, {10, 10}, {}, {50, 50});
    makeChild(g, {1, 1}, {}, {60, 50});
    hidden->SetActive(false);
    free->GetComponent<LayoutElement>()->ignoreLayoutFlag = true;
    // Set before the layout pass, so that finding it unchanged afterwards shows the group did not
    // place this child.
    free->rectTransform()->anchoredPosition = {7, 7};
    h.Frames(1);  // the per-frame pass
    EXPECT_EQ(lg->rectChildren().size(), 2u);
    // Index 3 still counts the two children left out. The last child starts right after the first
    // one's 50, and the preferred width is 50 + 60 = 110.
    EXPECT_FLOAT_EQ(placeOf(*g->transform().GetChild(3)->gameObject().rectTransform()).left, 50);
    EXPECT_EQ(free->rectTransform()->anchoredPosition, Vec2(7, 7));
    EXPECT_FLOAT_EQ(lg->preferredWidth(), 110);
}

TEST(UiLayout, Grids) {
    using G = GridLayoutGroup;
    struct Case {
        std::string name;
        G::Constraint constraint;
        // Columns or rows, depending on the constraint; the flexible case passes 0 and takes its
        // column count from the width.
        int count;
        // The corner where the first cell goes. From the lower right, with two columns and three
        // rows, the centred block of 210 x 170 starts at (55, 65), so the first cell is at 55 +
        // 110 = 165 and 65 + 2 * 60 = 185.
        G::Corner corner;
        // The direction filled first: vertical with two rows goes down to (0, 60) before moving on
        // to (110, 0).
        G::Axis axis;
        TextAnchor alignment;
        std::vector<Vec2> expected;  // left, top of each cell (100 x 50)
    } cases[] = {
        {"flexible, rows from the upper left",
         G::Constraint::Flexible,
         0,
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         TextAnchor::UpperLeft,
         {{0, 0}, {110, 0}, {220, 0}, {0, 60}, {110, 60}}},
        {"two columns from the lower right, centred",
         G::Constraint::FixedColumnCount,
         2,
         G::Corner::LowerRight,
         G::Axis::Horizontal,
         TextAnchor::MiddleCenter,
         {{165, 185}, {55, 185}, {165, 125}, {55, 125}, {165, 65}}},
        {"two rows, filled down first",
         G::Constraint::FixedRowCount,
         2,
         G::Corner::UpperLeft,
         G::Axis::Vertical,
         TextAnchor::UpperLeft,
         {{0, 0}, {0, 60}, {110, 0}, {110, 60}, {220, 0}}},
    };
    for (auto& c : cases) {
        HeadlessHarness h;
        // The width fits exactly three columns, 3 * 100 + 2 * 10 = 320, so the flexible case wraps
        // its fourth cell.
        auto* g = makeRect("grid", nullptr, {320, 300});
        auto* grid = g->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 10};
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->childAlignment = c.alignment;
        // Made 1 x 1, so the expected 100 x 50 can only come from cellSize.
        for (int i = 0; i < 5; ++i) makeRect("cell", &g->transform(), {1, 1});
        LayoutRebuilder::ForceRebuildLayoutImmediate(*g->rectTransform());
        std::vector<Place> places;
        for (auto p : c.expected) places.push_back({p.x, p.y, 100, 50});
        expectPlaces(g, places, c.name);
    }
}

TEST(UiLayout, SizeFittersAndNestedGroups) {
    HeadlessHarness h;
    // A grid that sizes itself: 2 columns x 3 rows of 100 x 50 with spacing 10 and padding 5.
    auto* g = makeRect("grid", nullptr, {1, 1});
    auto* grid = g->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    grid->padding = {5, 5, 5, 5};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    auto* gf = g->AddComponent<ContentSizeFitter>();
    gf->horizontalFit = gf->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 5; ++i) makeRect("cell", &g->transform(), {1, 1});

    // A list whose height follows its rows; its width is its own.
    auto* list = makeRect("list", nullptr, {200, 10});
    auto* vl = list->AddComponent<VerticalLayoutGroup>();
    vl->padding = {0, 0, 10, 10};
    vl->spacing = 5;
    vl->childForceExpandHeight = false;
    auto* lf = list->AddComponent<ContentSizeFitter>();
    // Only the height is fitted: 40 + 50 for the rows, 5 of spacing and 20 of padding make 115,
    // while the width stays 200.
    lf->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    makeChild(list, {1, 1}, {}, {10, 40});
    makeChild(list, {1, 1}, {}, {10, 50});

    // A row holding a column: the column offers its widest child's width and, as it expands its
    // children, a flexible width of 1; the row gives it the spare space, and the column's
    // children then fill the width the row gave it.
    auto* row = makeRect("row", nullptr, {500, 100});
    auto* hl = row->AddComponent<HorizontalLayoutGroup>();
    // With width expansion on, the plain child beside the column would take part of the spare
    // width too.
    hl->childForceExpandWidth = hl->childForceExpandHeight = false;
    auto* col = makeRect("col", &row->transform(), {1, 1});
    auto* cl = col->AddComponent<VerticalLayoutGroup>();
    cl->childForceExpandHeight = false;
    makeChild(col, {1, 1}, {}, {80, 20});
    makeChild(col, {1, 1}, {}, {120, 20});
    makeChild(row, {1, 1}, {}, {50, 20});

    // All three trees must settle within this one frame, although the inner column's sizes feed
    // the row and the row's width feeds back into the column.
    h.Frames(1);
    // Width 2 * 100 + 10 + 2 * 5 = 220, height 3 * 50 + 2 * 10 + 2 * 5 = 180; five cells in two
    // columns still need the third row.
    EXPECT_EQ(g->rectTransform()->rect().size(), Vec2(220, 180));
    EXPECT_EQ(list->rectTransform()->rect().size(), Vec2(200, 115));
    expectPlaces(list, {{0, 10, 200, 40}, {0, 55, 200, 50}}, "fitted list");
    EXPECT_FLOAT_EQ(cl->preferredWidth(), 120);
    EXPECT_FLOAT_EQ(cl->flexibleWidth(), 1);
    // The spare 500 - 120 - 50 = 330 all goes to the column, the only one with a flexible width:
    // 120 + 330 = 450. Its height is that of its two children, 20 + 20.
    expectPlaces(row, {{0, 0, 450, 40}, {450, 0, 50, 20}}, "row");
    expectPlaces(col, {{0, 0, 450, 20}, {0, 20, 450, 20}}, "column in the row");

    // A disabled group leaves its children where they are.
    hl->SetEnabled(false);
    // The changed child sits inside the column, whose own group stays enabled; only the row's
    // group is off.
    col->transform().GetChild(0)->gameObject().GetComponent<LayoutElement>()->preferredWidthValue = 300;
    h.Frames(1);
    expectPlaces(row, {{0, 0, 450, 40}, {450, 0, 50, 20}}, "row with its group disabled");
}
