// The detour route question over small graphs (sight given by the fixture), and the waypoint manager over
// real colliders: walls block, other followers do not, the asker's floor only, marker names.
#include <gtest/gtest.h>

#include <set>

#include "ZadovaTestSupport.h"
#include "player/DetouringPosManager.h"
#include "player/DetouringRoute.h"

namespace {

/// Waypoints on a line at x = 100 x sequence number, y = 0; neighbours as given.
OrderedMap<int, DetouringNode> graph(const std::vector<std::pair<int, std::vector<int>>>& nodes) {
    OrderedMap<int, DetouringNode> out;
    for (const auto& [seq, adjoin] : nodes) {
        const eng::Vec2 p{100.0f * static_cast<float>(seq), 0};
        // Both positions of a node get the same point, so these cases cannot tell which of the two
        // the search reads.
        out.Add(seq, DetouringNode{p, p, adjoin});
    }
    return out;
}

/// The target sees the waypoints in `seenByTarget`; the asker is reached from those in `reachAsker`.
DetouringSight sight(std::set<int> seenByTarget, std::set<int> reachAsker, int* expanded = nullptr) {
    DetouringSight s;
    // The sequence number is recovered by truncating x / 100, so 200 gives 2 and 305 still gives
    // 3. The set is captured by copy and outlives the call.
    s.targetSees = [seenByTarget](eng::Vec2, eng::Vec2 to) {
        return seenByTarget.count(static_cast<int>(to.x / 100));
    };
    s.reachesAsker = [reachAsker, expanded](eng::Vec2 from) {
        // Expansions are counted as questions about reaching the asker. The pointer is stored in
        // the closure, so the counter must outlive the returned sight.
        if (expanded) ++*expanded;
        return reachAsker.count(static_cast<int>(from.x / 100)) != 0;
    };
    return s;
}

TEST(DetouringRoute, SearchOverSmallGraphs) {
    const auto chain = graph({{1, {2}}, {2, {1, 3}}, {3, {2}}});
    struct Case {
        const char* what;
        OrderedMap<int, DetouringNode> nodes;
        eng::Vec2 target, start;
        std::set<int> seen, reach;
        std::optional<int> answer;
    };
    // In the second case the start at 305 is 5 from waypoint 3, within the 20 passed below, so 3
    // is skipped although it reaches the asker, and 2 is the answer. A start at 390 is 90 away, so
    // there 3 stays a valid answer.
    const Case cases[] = {
        {"A (seen by the target) - B - C (sees the asker): C", chain, {90, 0}, {390, 0}, {1}, {3}, 3},
        {"standing at C, the next question gives B", chain, {90, 0}, {305, 0}, {1}, {2, 3}, 2},
        {"the asker already stands at the only reachable waypoint",
         chain,
         {90, 0},
         {305, 0},
         {1},
         {3},
         std::nullopt},
        {"no waypoint in the target's sight", chain, {90, 0}, {390, 0}, {}, {3}, std::nullopt},
        {"a cycle with no way to the asker ends",
         graph({{1, {2, 3}}, {2, {3, 1}}, {3, {1, 2}}}),
         {90, 0},
         {900, 0},
         {1, 2, 3},
         {},
         std::nullopt},
        {"a neighbour that is not in the section is passed over",
         graph({{1, {7, 2}}, {2, {1}}}),
         {90, 0},
         {500, 0},
         {1},
         {2},
         2},
        {"the target sees the nearest one only behind the first", chain, {250, 0}, {500, 0}, {1}, {3}, 3},
        {"a waypoint pointing at itself", graph({{1, {1}}}), {90, 0}, {500, 0}, {1}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        int expanded = 0;
        auto s = sight(c.seen, c.reach, &expanded);
        EXPECT_EQ(SearchDetouringRoute(c.nodes, c.target, c.start, 20, s), c.answer) << c.what;
        // The bound is the square of the waypoint count: 9 for the chain, but 1 for the waypoint
        // pointing at itself, where a second expansion would already fail.
        EXPECT_LE(expanded, static_cast<int>(c.nodes.size()) * static_cast<int>(c.nodes.size())) << c.what;
    }
    // Every waypoint is expanded at most once per question, however densely linked.
    OrderedMap<int, DetouringNode> dense;
    for (int i = 1; i <= 12; ++i) {
        std::vector<int> all;
        // The list includes i itself, so the twelve waypoints carry 144 links, self-links among
        // them.
        for (int j = 1; j <= 12; ++j) all.push_back(j);
        dense.Add(i, DetouringNode{{100.0f * i, 0}, {100.0f * i, 0}, all});
    }
    int expanded = 0;
    std::set<int> everything;
    for (int i = 1; i <= 12; ++i) everything.insert(i);
    // Nothing reaches the asker, so no early answer can end the search and keep the count low. The
    // start at 5000 is far from the last waypoint at 1200, so none is skipped for being stood at.
    EXPECT_EQ(SearchDetouringRoute(dense, {90, 0}, {5000, 0}, 20, sight(everything, {}, &expanded)),
              std::nullopt);
    EXPECT_LE(expanded, 12);
}

TEST(DetouringPosManager, WallsBlockFollowersDoNotAndOnlyTheAskersFloorCounts) {
    zadova_test::FollowerFixture f;
    // Section 1 waypoints: 1 at (150, 460) on floor 1, 2 at (600, 460) on floor 2.
    DetouringPosManager mgr(
        [](float x, float y, int) {
            // Positions pass through unchanged, so the expected x values below are the rows' own.
            return eng::Vec3{x, y, 0};
        },
        [](int section, int) {
            std::vector<DetouringPosEntity> rows(2);
            rows[0].SceneId = rows[1].SceneId = section;
            rows[0].SequenceNo = 1;
            rows[0].FloorId = 1;
            rows[0].PosX = 150;
            rows[0].PosY = 460;
            // A two-digit number, so the marker lookup below also checks how such a number is
            // written in the name.
            rows[1].SequenceNo = 12;
            rows[1].FloorId = 2;
            rows[1].PosX = 600;
            rows[1].PosY = 460;
            return rows;
        });
    eng::GameObject* markers = eng::GameObject::Create("Markers");
    EXPECT_FALSE(mgr.IsDetouringPos(3, 1));
    mgr.SetDetouringPos(markers->transform(), 3, 1);
    EXPECT_TRUE(markers->transform().Find("DetouringPos3-12")) << "markers are named by section and number";
    EXPECT_TRUE(mgr.IsDetouringPos(3, 1));
    EXPECT_TRUE(mgr.IsDetouringPos(3, 2));
    EXPECT_FALSE(mgr.IsDetouringPos(4, 1));

    Zadova* asker = f.Add({150, 700});
    // At y 580 this follower stands midway on the straight line from the waypoint at 460 to the
    // asker at 700.
    Zadova* other = f.Add({150, 580}, 2, 102);
    f.h.Frames(2);
    // Start and size are read once, so every question below uses the same values even if a later
    // frame moves the asker.
    const eng::Vec3 start = asker->bodyAreaRect()->position();
    const eng::Vec2 size = asker->bodyCollider->bounds().size;
    using L = ConstValue::GameLayer;
    const int walls = 1 << static_cast<int>(L::Wall1F);
    // A mask has one bit per layer index; the two masks differ only in the followers' bit.
    const int wallsAndFollowers = walls | (1 << static_cast<int>(L::Zadova1F));
    auto ask = [&](int floor) {
        return mgr.GetDetouringPos(3, floor, {150, 300, 0}, start, asker->parent(), walls, wallsAndFollowers,
                                   static_cast<int>(L::Zadova1F), asker->errorTolerance(), size);
    };
    auto answer = ask(1);
    ASSERT_TRUE(answer.has_value()) << "another follower between the waypoint and the asker does not block";
    EXPECT_NEAR(answer->x, 150, 0.5f);
    const auto upstairs = ask(2);
    // No answer is accepted too, since the case only rules out floor 1's waypoint at x 150.
    EXPECT_TRUE(!upstairs || std::fabs(upstairs->x - 600) < 1)
        << "floor 1's waypoint is not offered on floor 2";
    // The wall's y of 640 lies between the waypoint at 460 and the asker at 700, not between the
    // target at 300 and the waypoint, so only the asker's side of the route is cut.
    f.Wall({150, 640}, {300, 20});
    f.h.Frames(1);
    EXPECT_FALSE(ask(1).has_value()) << "a wall between the waypoint and the asker blocks";
    (void)other;
}

}  // namespace
