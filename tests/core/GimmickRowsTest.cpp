// Gimmick rows as the stage reads them: a parameter list that cannot be read leaves out that gimmick only,
// and every kind's required keys are known to the data check.
#include <gtest/gtest.h>

#include <sstream>

#include "FixtureDb.h"
#include "core/DataCheck.h"
#include "core/DbData.h"
#include "gimmicks/GimmickFactory.h"

using test_fixture::FixtureDb;
using test_fixture::Schema;

// Four rows of one scene differ in their parameter lists. Rows 2 and 3 carry x and y where a
// number belongs, so each is dropped alone. Row 4 has NULL, which counts as having no list rather
// than a malformed one, so it is read like row 1 and the result is 1, 4.
TEST(GimmickRows, AMalformedParameterListSkipsThatGimmickOnly) {
    FixtureDb db(
        Schema() +
        "INSERT INTO m_gimmick (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, gimmick_id, "
        "prefub_index, scene_anchor_min_y, target_pattern_and_id_list, canvas_pattern) VALUES "
        "(2, 2, 1, 1, 1, 1, 38, 38, 0.1, '4/201', 1), (2, 2, 1, 1, 1, 2, 38, 38, 0.2, '4/x', 1), "
        "(2, 2, 1, 1, 1, 3, 26, 26, 0.3, '5/y', 1), (2, 2, 1, 1, 1, 4, 43, 43, 0.4, NULL, 1);");
    DbData data(db.File());
    std::vector<int> read;
    for (const auto& g : data.GetGimmickListByAreaIdAndStageIdAndSceneIdAndPatternId(2, 2, 1, 1))
        read.push_back(g.SequenceNo);
    EXPECT_EQ(read, (std::vector<int>{1, 4}));
}

// MissingTarget looks at the kind and at the keys present in the list, and returns a key the kind
// needs but the list lacks, or nullopt when nothing is lacking.
TEST(GimmickRows, RequiredKeysByKind) {
    using T = ConstValue::GimmickTarget;
    struct Case {
        int kind;
        GimmickEntity::TargetList list;
        std::optional<T> missing;
    };
    // none is a list that is present but has no keys, which is different from a row whose list was
    // never set.
    GimmickEntity::TargetList sign, switchWithoutImage, mask, none;
    sign.Add(4, {201});
    switchWithoutImage.Add(1, {1});
    switchWithoutImage.Add(15, {0});
    mask.Add(1, {3});
    mask.Add(15, {1});
    // Kind 41 has keys 1 and 15 here and still lacks ImageId, while kind 14 is content with the
    // same two keys. Kinds 1 and 22 accept even the empty list.
    const Case cases[] = {
        {38, sign, std::nullopt}, {38, none, T::Serif},     {41, switchWithoutImage, T::ImageId},
        {14, mask, std::nullopt}, {32, none, T::Direction}, {1, none, std::nullopt},
        {45, sign, T::Count},     {22, none, std::nullopt},
    };
    for (const Case& c : cases) {
        GimmickEntity g;
        g.GimmickId = c.kind;
        g.TargetPatternAndIdList = c.list;
        EXPECT_EQ(gimmick_factory::MissingTarget(g), c.missing) << "kind " << c.kind;
    }
}

TEST(GimmickRows, TheDataCheckReadsTheKindsNeedsFromTheGimmickTable) {
    FixtureDb db(Schema() +
                 "INSERT INTO m_gimmick (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, "
                 "gimmick_id, prefub_index, scene_anchor_min_y, target_pattern_and_id_list, canvas_pattern) "
                 "VALUES (2, 2, 1, 1, 1, 1, 38, 38, 0.1, '5/3', 1), (2, 2, 1, 1, 1, 2, 41, 41, 0.2, "
                 "'1/1,15/0,5/111', 1), (2, 2, 1, 1, 1, 3, 41, 41, 0.3, '1/1,15/0', 1);");
    std::ostringstream out;
    // The rule about needed keys is handed in as a function, so the check reports what
    // MissingTarget answers for each row. Row 1 has key 5 where kind 38 needs 4, and row 3 is row
    // 2 without its key 5.
    CheckMasterData(db.File(), db.Dir(), out, /*checkResources=*/false, gimmick_factory::MissingTarget);
    const std::string text = out.str();
    const std::string row = "m_gimmick [area_id=2, stage_id=2, scene_id=1, pattern_id=1, sequence_no=";
    const std::string needs = "] target_pattern_and_id_list: the kind needs the key ";
    EXPECT_NE(text.find(row + "1" + needs + "4 (Serif)"), std::string::npos) << text;
    // The searched text stops before the key number, so a complaint about any needed key of row 2
    // fails the test.
    EXPECT_EQ(text.find(row + "2" + needs), std::string::npos) << text;
    EXPECT_NE(text.find(row + "3" + needs + "5 (ImageId)"), std::string::npos) << text;
}
