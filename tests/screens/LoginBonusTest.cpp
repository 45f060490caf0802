// The daily login bonus: nothing on the first day, one reward per Japanese calendar day, the stamps and
// the frame of the dialog, and the new table after the fourth day.
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "core/AppData.h"
#include "engine/device/Device.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "screens/LoginBonus.h"
#include "screens/LoginBonusController.h"

namespace {

constexpr int64_t kHour = 3600 * 1000;

struct LoginBonusDialog : ::testing::Test {
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};  // the clock starts at 2027-01-01 09:00 in Japan
    AppData* app = nullptr;
    LoginBonusController* dialog = nullptr;
    void SetUp() override {
        app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
        h.Frames(1);
        app->timeDifference = 0;  // the network time is known (and agrees with the device)
        auto t = eng::Resources::Load<eng::Template>("Templates/Menu/LoginBonus");
        ASSERT_TRUE(t);
        dialog = t->Instantiate()->GetComponent<LoginBonusController>();
        ASSERT_TRUE(dialog);
    }
    /// Moves the clock to that Japan time (hours from 2027-01-01 00:00 in Japan).
    void japanTime(int64_t hours, int minutes = 0) {
        const int64_t target = 1798761600000 - 9 * kHour + hours * kHour + minutes * 60000;
        h.clock().AdvanceMs(target - h.clock().NowMs());
    }
    bool stamped(int cell) {
        return dialog->loginBonusArray[static_cast<size_t>(cell)]->already->gameObject().activeSelf();
    }
    eng::Vec3 cellAt(int cell) {
        return dialog->loginBonusArray[static_cast<size_t>(cell)]->transform().position();
    }
    bool open() { return dialog->gameObject().activeSelf(); }
    /// Runs the sequence up to the announcement, closes it and waits for the frame to move on.
    void closeAnnouncement() {
        ASSERT_TRUE(h.RunUntil([&] { return dialog->getLoginBonusPanel->activeSelf(); }, 200));
        dialog->OnClick_CloseGetLoginBonusButton();
        h.Seconds(0.6);
        EXPECT_EQ(dialog->State(), 1);
        EXPECT_TRUE(dialog->closeButton->gameObject().activeSelf());
    }
};

TEST_F(LoginBonusDialog, OneRewardPerJapaneseDayAndANewTableAfterTheFourth) {
    dialog->CheckLoginBonus();  // the first day ever: nothing
    EXPECT_FALSE(open());
    japanTime(19);
    dialog->CheckLoginBonus();  // later the same day
    EXPECT_FALSE(open());

    // The next day at 23:59: row 0, nothing stamped yet, the frame on cell 0.
    const int before = app->SaveData().GetPossessionBullet(1);
    japanTime(24 + 23, 59);
    dialog->CheckLoginBonus();
    ASSERT_TRUE(open());
    EXPECT_TRUE(dialog->okParent->activeSelf());
    EXPECT_EQ(app->SaveData().CumulativeLogin(), 1);  // stored before anything is seen
    EXPECT_EQ(app->SaveData().GetPossessionBullet(1), before + 200);
    EXPECT_EQ(dialog->getLoginBonusText->text, "パチンコの石を200個もらいました！");
    for (int cell = 0; cell < 4; ++cell) EXPECT_FALSE(stamped(cell)) << cell;
    EXPECT_EQ(dialog->nextLoginBonusFrame->position(), cellAt(0));
    closeAnnouncement();
    EXPECT_TRUE(stamped(0));
    EXPECT_EQ(dialog->nextLoginBonusFrame->position(), cellAt(1));
    dialog->OnClick_CheckedLoginBonus();
    EXPECT_FALSE(open());
    EXPECT_FALSE(dialog->okParent->activeSelf());

    // Two minutes later it is a new day in Japan: row 1, day 1 stamped.
    japanTime(48, 1);
    dialog->CheckLoginBonus();
    ASSERT_TRUE(open());
    EXPECT_TRUE(stamped(0));
    EXPECT_FALSE(stamped(1));
    EXPECT_EQ(dialog->getLoginBonusText->text, "回復薬を20個もらいました！");
    closeAnnouncement();
    dialog->OnClick_CheckedLoginBonus();
    japanTime(60);
    dialog->CheckLoginBonus();  // the same day twice
    EXPECT_FALSE(open());

    japanTime(72 + 8);
    dialog->CheckLoginBonus();
    closeAnnouncement();
    dialog->OnClick_CheckedLoginBonus();

    // Day four: cells 0 to 2 stamped, row 3 given, a new table drawn and stored at once.
    const auto oldTable = app->SaveData().LoginBonusTable();
    japanTime(96 + 8);
    dialog->CheckLoginBonus();
    ASSERT_TRUE(open());
    EXPECT_TRUE(stamped(0) && stamped(1) && stamped(2));
    EXPECT_EQ(dialog->getLoginBonusText->text, "マシンガンの弾を100発もらいました！");
    EXPECT_EQ(app->SaveData().CumulativeLogin(), 4);
    EXPECT_NE(app->SaveData().LoginBonusTable(), oldTable);
    ASSERT_TRUE(h.RunUntil([&] { return dialog->getLoginBonusPanel->activeSelf(); }, 200));
    dialog->OnClick_CloseGetLoginBonusButton();
    h.Seconds(2);  // the frame back on cell 0, the new table shown without stamps
    EXPECT_EQ(dialog->nextLoginBonusFrame->position(), cellAt(0));
    for (int cell = 0; cell < 4; ++cell) EXPECT_FALSE(stamped(cell)) << cell;
    const auto table = app->SaveData().LoginBonusTable();
    EXPECT_EQ(dialog->loginBonusArray[0]->count->text, std::to_string(table[0][1]));
}

TEST_F(LoginBonusDialog, NothingWithoutTheNetworkTimeAndNothingAnnouncedForAnEmptyRow) {
    dialog->CheckLoginBonus();  // the first day
    japanTime(24 + 10);
    app->timeDifference.reset();
    dialog->CheckLoginBonus();
    EXPECT_FALSE(open());
    EXPECT_EQ(app->SaveData().CumulativeLogin(), 0);

    // A row without a candidate: the day counts, nothing is announced.
    app->timeDifference = 0;
    auto rows = app->SaveData().LoginBonusTable();
    rows[0] = {0, 0};
    app->SaveData().SetLoginBonusTable(rows);
    dialog->CheckLoginBonus();
    EXPECT_FALSE(open());
    EXPECT_EQ(app->SaveData().CumulativeLogin(), 1);
}

}  // namespace
