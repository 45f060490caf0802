// Darkness: the section masks and the keyed rooms, the passage area that toggles them, the light switch
// that flickers them lit.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "gimmicks/ChangeMask.h"
#include "gimmicks/SwitchDarkMask.h"
#include "tests/play/GimmickTestSupport.h"

namespace {
using play_test::gimmickRow;

eng::Image* maskImage(const std::string& name) {
    auto* g = eng::GameObject::Create(name, nullptr, true);
    return g->AddComponent<eng::Image>();
}
}  // namespace

TEST(Darkness, ChangeSetsOrTogglesByKey) {
    play_test::BareStage stage;
    std::vector<eng::Image*> sections{maskImage("Mask1"), maskImage("Mask2")};
    DarkMaskManager dark(sections, 1);
    EXPECT_TRUE(dark.IsInDark());
    dark.Change(0);  // every section lit
    EXPECT_EQ(sections[0]->transform().localScale(), eng::Vec3(0, 0, 0));
    EXPECT_EQ(sections[1]->transform().localScale(), eng::Vec3(0, 0, 0));
    EXPECT_FALSE(dark.IsInDark());
    dark.Change(0);  // and dark again
    EXPECT_EQ(sections[1]->transform().localScale(), eng::Vec3(1, 1, 1));

    // A change before the room's mask is built survives its creation.
    dark.Change(5, true);
    eng::Image* room = maskImage("Room");
    dark.Create(5, false, room);
    EXPECT_TRUE(dark.Find(5)->ActiveFlag());
    EXPECT_EQ(room->transform().localScale(), eng::Vec3(1, 1, 1));
    dark.Change(7);  // an unknown key without a value is recorded hidden
    EXPECT_FALSE(dark.Find(7)->ActiveFlag());
}

TEST(Darkness, IsInDarkWithoutSectionMasks) {
    play_test::BareStage stage;
    DarkMaskManager none({}, 0);
    EXPECT_FALSE(none.IsInDark());  // no section masks, no rooms: not dark (and no fault)
    none.Change(0);
    none.Change(3, false);
    EXPECT_TRUE(none.IsInDark());  // a keyed room, even a lit one
}

TEST(Darkness, PassageAreaTogglesOnEnterAndExitUntilTheGameOverStarts) {
    play_test::GimmickStage s;
    s.gc->createGimmick(gimmickRow(4, {0, 0.4f}, {1, 0.45f}, "1/2"));
    auto* area = s.created(0)->gameObject().GetComponentInChildren<ChangeMask>(true);
    ASSERT_NE(area, nullptr);
    auto* other = eng::GameObject::Create("Player")->AddComponent<eng::BoxCollider2D>();
    s.gc->DarkMaskMgr->Change(2, true);  // the room beyond is dark
    area->OnTriggerEnter2D(*other);
    EXPECT_FALSE(s.gc->DarkMaskMgr->Find(2)->ActiveFlag());
    area->OnTriggerEnter2D(*other);  // already inside: nothing
    EXPECT_FALSE(s.gc->DarkMaskMgr->Find(2)->ActiveFlag());
    area->OnTriggerExit2D(*other);
    EXPECT_TRUE(s.gc->DarkMaskMgr->Find(2)->ActiveFlag());
    s.gc->DarkMaskMgr->ProcessingFlag = false;
    area->OnTriggerEnter2D(*other);
    EXPECT_TRUE(s.gc->DarkMaskMgr->Find(2)->ActiveFlag());
}

TEST(Darkness, LightSwitchFlickersThenLightsForGood) {
    struct Case {
        int keys;
        const char* flag;
        bool works;
        int keysAfter;
    } cases[] = {{0, "15/1", false, 0}, {1, "15/1", true, 0}, {0, "15/0", true, 0}};
    for (const Case& c : cases) {
        play_test::GimmickStage s;
        s.gc->KeyCount = c.keys;
        s.gc->DarkMaskMgr->Change(1, true);
        s.gc->createGimmick(gimmickRow(41, {0.6f, 0.85f}, {0.6f, 0.85f}, std::string("1/1,5/111,") + c.flag));
        auto* light = s.created(0)->gameObject().GetComponentInChildren<SwitchDarkMask>(true);
        ASSERT_NE(light, nullptr);
        EXPECT_TRUE(light->SwitchCheck({0, 0}, {0, 0}, 1));
        EXPECT_EQ(light->executeFlag, c.works) << c.flag << " with " << c.keys;
        EXPECT_EQ(s.gc->KeyCount, c.keysAfter) << c.flag << " with " << c.keys;
        if (!c.works) {
            s.harness.Seconds(2);
            EXPECT_TRUE(s.gc->DarkMaskMgr->Find(1)->ActiveFlag());
            continue;
        }
        s.harness.Seconds(0.25);  // the first step: dark until its middle, lit after it
        EXPECT_TRUE(light->IsFlickering());
        s.harness.Seconds(0.35);
        EXPECT_FALSE(s.gc->DarkMaskMgr->Find(1)->ActiveFlag());
        s.harness.Seconds(1.0);  // eight steps, about 1.44 s in all
        EXPECT_FALSE(light->IsFlickering());
        EXPECT_FALSE(s.gc->DarkMaskMgr->Find(1)->ActiveFlag());
        EXPECT_EQ(s.shownText(), SwitchDarkMask::LIGHT_TEXT);
        EXPECT_TRUE(light->SwitchCheck({0, 0}, {0, 0}, 1));  // used: nothing more
        EXPECT_FALSE(light->IsFlickering());
    }
}
