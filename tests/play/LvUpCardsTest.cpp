// The result's level-up window: one card per owned character, two to a row, each with its own profile
// picture and its maximum hit points before and after.
#include <gtest/gtest.h>

#include "core/AppData.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/render/Image.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "play/InfoPanel.h"
#include "screens/LvUpPlayerObj.h"

namespace {

// Each case gets its own headless engine, so no saved data or objects carry over. The owned ids go
// into the save, LvUpInit builds the cards, and the test then reads them back from the hierarchy.
TEST(LvUpCards, OneCardPerOwnedCharacterTwoToARow) {
    struct Case {
        std::vector<int> owned;
        int rows;
    };
    const Case cases[] = {{{1}, 1}, {{1, 3}, 1}, {{1, 2, 3}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned.size());
        eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
        AppData* app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
        app->SaveData().SetHavePlayerId(c.owned);
        app->SaveData().SetUserExp(100000);  // a few levels up
        const int nowLv = app->LvData().Lv;
        // The window is told below that the old level was 2, so the experience must give a higher
        // one, or the hit points before and after could not differ.
        ASSERT_GT(nowLv, 2);

        auto* panel = eng::GameObject::Create("Info", nullptr, true)->AddComponent<InfoPanel>();
        auto* cards = eng::GameObject::Create("Cards", &panel->transform(), true);
        cards->AddComponent<eng::VerticalLayoutGroup>();
        // The expected row count includes this row: one card must give one row, not this one left
        // empty beside a new one.
        auto* firstRow = eng::GameObject::Create("Row", &cards->transform(), true);
        firstRow->AddComponent<eng::HorizontalLayoutGroup>();
        firstRow->AddComponent<eng::LayoutElement>()->minHeightValue = 220;
        panel->PlayerParentParent = cards->rectTransform();
        panel->LvUpPlayerInfoTemplate = "Templates/Game/LvUpPlayerObj";
        panel->SetBeforeLv(2);
        panel->LvUpInit();
        EXPECT_TRUE(panel->LvUpFlag());

        std::vector<LvUpPlayerObj*> made;
        // Walking row by row keeps the cards in reading order, so made[i] belongs to owned[i].
        for (int r = 0; r < cards->transform().childCount(); ++r)
            for (int i = 0; i < cards->transform().GetChild(r)->childCount(); ++i)
                made.push_back(
                    cards->transform().GetChild(r)->GetChild(i)->gameObject().GetComponent<LvUpPlayerObj>());
        EXPECT_EQ(cards->transform().childCount(), c.rows);
        ASSERT_EQ(made.size(), c.owned.size());
        for (size_t i = 0; i < made.size(); ++i) {
            const int id = c.owned[i];
            ASSERT_TRUE(made[i]);
            EXPECT_EQ(made[i]->Hp[0]->text, std::to_string(app->GetMaxHp(id, 2)));
            EXPECT_EQ(made[i]->Hp[1]->text, std::to_string(app->GetMaxHp(id, nowLv)));
            EXPECT_NE(made[i]->Hp[0]->text, made[i]->Hp[1]->text);
            auto face = made[i]->PlayerImage->sprite;
            ASSERT_TRUE(face);
            // The id picks the picture, not the card's place: with {1, 3} the second card must
            // show profile_3.
            EXPECT_EQ(face, eng::Resources::Load<eng::Sprite>("Sprites/Common/Player_Profile/profile_" +
                                                              std::to_string(id)));
        }
    }
}

}  // namespace
