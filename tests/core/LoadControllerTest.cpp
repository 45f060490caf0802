// The object template cache: each index loaded once, ahead of play one at a time over frames, and an index
// without a path cached as "no template".
#include <gtest/gtest.h>

#include <map>

#include "GameTestSupport.h"
#include "core/GimmickEntity.h"
#include "core/LoadController.h"
#include "engine/resources/Resources.h"

namespace {

/// A manager whose indexes name templates every build has; it counts the path lookups.
class TestManager : public LoadController {
public:
    std::map<int, int> lookups;

protected:
    ConstValue::ResourcesPath typeKey() const override { return ConstValue::ResourcesPath::Enemy; }
    std::string resourcePath(int index) override {
        ++lookups[index];
        switch (index) {
            case 3:
                return "Templates/Common/CommonHeader";
            case 5:
                return "Templates/Services/ADGMovieManager";
            case 7:
                return "Templates/Services/ADGBannerManager";
            default:
                return LoadController::resourcePath(index);
        }
    }
};

class Runner : public eng::Component {};

struct Row {
    int TemplateIndex;
};

struct CacheFixture : ::testing::Test {
    GameHarness g;
    Runner* runner = eng::GameObject::Create("Runner")->AddComponent<Runner>();
    int gcRequests = 0;
    int listener = 0;
    void SetUp() override {
        listener = eng::Resources::Instance().gcRequested.Add([this] { ++gcRequests; });
    }
    void TearDown() override { eng::Resources::Instance().gcRequested.Remove(listener); }
    /// Frames until the routine has ended.
    int run(eng::Routine r) {
        auto handle = runner->StartCoroutine(std::move(r));
        int frames = 0;
        while (handle.running() && frames < 100) {
            g.h.Frames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(CacheFixture, AListLoadsEachIndexOnceOneAfterTheOther) {
    TestManager m;
    int frames = run(m.LoadUseTemplate(std::vector<int>{5, 5, 7}));
    EXPECT_EQ(m.lookups[5], 1);
    EXPECT_EQ(m.lookups[7], 1);
    EXPECT_EQ(gcRequests, 2);  // a clean-up before each load
    EXPECT_GE(frames, 2);      // polled once per frame, one template at a time
    ASSERT_EQ(m.TemplateDict().size(), 2u);
    EXPECT_TRUE(m.TemplateDict().at(5));
    EXPECT_EQ(m.GetTemplate(5), m.TemplateDict().at(5));
    EXPECT_EQ(m.lookups[5], 1);  // cached: no new lookup

    // Already cached indexes end at once, without a frame.
    EXPECT_EQ(run(m.LoadUseTemplate(std::vector<int>{5, 7})), 0);
}

TEST_F(CacheFixture, AMapOfRowsLoadsAnIndexNamedTwiceOnce) {
    TestManager m;
    std::map<int, std::vector<Row>> rows{{1, {{3}, {5}}}, {2, {{3}}}};
    run(m.LoadUseTemplate(rows));
    EXPECT_EQ(m.lookups[3], 1);
    EXPECT_EQ(m.lookups[5], 1);
    EXPECT_EQ(m.TemplateDict().size(), 2u);
}

TEST_F(CacheFixture, AnIndexWithoutAPathRowIsCachedEmptyAndNotAskedAgain) {
    TestManager m;
    EXPECT_EQ(m.GetTemplate(99999), nullptr);
    EXPECT_EQ(m.GetTemplate(99999), nullptr);
    EXPECT_EQ(m.lookups[99999], 1);
    ASSERT_TRUE(m.TemplateDict().count(99999));
    // The same through the routine.
    run(m.LoadUseTemplate(std::vector<int>{88888, 88888}));
    EXPECT_EQ(m.lookups[88888], 1);
    EXPECT_EQ(m.TemplateDict().at(88888), nullptr);
}

TEST_F(CacheFixture, RowsOfTheMasterDataWork) {
    // GimmickEntity is one of the rows that name a template.
    TestManager m;
    std::map<int, std::vector<GimmickEntity>> rows;
    GimmickEntity e;
    e.TemplateIndex = 7;
    rows[1].push_back(e);
    run(m.LoadUseTemplate(rows));
    EXPECT_TRUE(m.TemplateDict().at(7));
}

}  // namespace
