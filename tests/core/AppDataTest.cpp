// The game-wide state: the start-up's frame order with late sound and ad managers, the sound switches,
// the memory clean-up frames, the stick-mode question asked once, and the two texts that describe a weapon.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceScreen.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "services/ADGBannerManager.h"
#include "services/ADGMovieManager.h"

namespace {

// Puts both ad managers into the scene from their templates. The ASSERT leaves only this helper
// when a template fails to load; the calling test runs on without the managers.
void addAdManagers() {
    for (const char* path : {"Templates/Services/ADGBannerManager", "Templates/Services/ADGMovieManager"}) {
        auto t = eng::Resources::Load<eng::Template>(path);
        ASSERT_TRUE(t) << path;
        t->Instantiate();
    }
}

// Number of handlers on the video close event, or 0 while no video manager exists. The tests
// compare two readings instead of expecting a fixed number, because the manager may bring handlers
// of its own.
size_t closeHandlers() {
    ADGMovieManager* movie = ADGMovieManager::Instance();
    return movie ? movie->CallBack[MovieCallBack::onClose].size() : 0;
}

// Walks the start-up frame by frame: two frames without a sound manager, the volumes on frame 3,
// nothing new on frame 4 and the close handler on frame 5. Running the frames in other portions
// would move the checks to the wrong step.
TEST(AppDataStartUp, VolumesWhenTheSoundManagerAppearsBannersAndVideoHandlerTwoFramesLater) {
    GameHarness g;
    g.app->SaveData().SetBgmVolume(0.5f);
    g.app->SaveData().SetSeVolume(1.0f);
    addAdManagers();
    // Read before the first frame runs, so a later count of builtIn + 1 can only mean that one
    // handler was added during the frames.
    size_t builtIn = closeHandlers();
    g.h.Frames(2);
    EXPECT_TRUE(g.app->healStaminaTimer.has_value());  // first frame: timers, characters, stamina
    EXPECT_FALSE(eng::Input::multiTouchEnabled());
    EXPECT_EQ(g.app->Stamina, static_cast<float>(g.app->SaveData().StaminaPoint()));
    EXPECT_EQ(g.app->havePlayerDict.size(), g.app->SaveData().HavePlayerId().size());

    // Added after two frames have passed, which shows that the start-up waits for a late sound
    // manager instead of skipping the volumes.
    SoundManager* sound = g.AddSoundManager();  // exists from the third frame on
    g.h.Frames(1);
    EXPECT_EQ(eng::Time::frameCount(), 3);
    EXPECT_FLOAT_EQ(sound->BgmVolume, 0.4f);  // 0.5 x 0.8
    EXPECT_FLOAT_EQ(sound->SeVolume, 0.8f);   // 1 x 0.8
    g.h.Frames(1);
    EXPECT_EQ(closeHandlers(), builtIn);
    g.h.Frames(1);
    EXPECT_EQ(closeHandlers(), builtIn + 1);  // frame 5

    // The close handler of every video: portrait again, music resumed.
    eng::DeviceScreen::SetOrientation(eng::DeviceScreen::Orientation::LandscapeLeft);
    sound->PlayBGM("Common");
    sound->PauseBGM(false);
    // Invoke runs the handlers the manager brought as well as the added one. The screen was turned
    // to landscape beforehand, so portrait afterwards is a real change and not the starting state.
    ADGMovieManager::Instance()->CallBack[MovieCallBack::onClose].Invoke();
    EXPECT_EQ(eng::DeviceScreen::orientation(), eng::DeviceScreen::Orientation::Portrait);
    EXPECT_TRUE(sound->IsPlayBgm("Common"));
}

// The opposite order to the test before: the sound manager is there from the start and the ad
// managers come ten frames late. The handler is still missing one frame after they appear and is
// there after three.
TEST(AppDataStartUp, WaitsForBothAdManagers) {
    GameHarness g;
    g.AddSoundManager();
    g.h.Frames(10);
    addAdManagers();
    size_t builtIn = closeHandlers();
    g.h.Frames(1);
    EXPECT_EQ(closeHandlers(), builtIn);
    g.h.Frames(2);
    EXPECT_EQ(closeHandlers(), builtIn + 1);
    g.h.Frames(5);
    EXPECT_EQ(closeHandlers(), builtIn + 1);  // registered once
}

// One harness carries its state through all the steps, so their order matters: each block starts
// from the switches, volumes and playing sounds that the block before left behind.
TEST(AppDataSound, SwitchesGateMusicAndEffects) {
    GameHarness g;
    SoundManager* sound = g.AddSoundManager();
    auto& save = g.app->SaveData();

    save.SetPlayBgmFlag(false);
    g.app->BgmPlay(ConstValue::BgmIndex::Common);
    EXPECT_FALSE(sound->IsPlayBGM());
    save.SetPlaySeFlag(false);
    g.app->PlaySe(ConstValue::SeIndex::ButtonPress);
    EXPECT_FALSE(sound->IsPlaySE());
    // With the effects switched off the volume reads as 0, whatever volume is stored.
    EXPECT_EQ(g.app->GetSeVolume(), 0.0f);

    g.app->BgmOption(true);  // on: plays "Common"
    EXPECT_TRUE(sound->IsPlayBgm("Common"));
    g.app->BgmPause(ConstValue::BgmIndex::Common);
    EXPECT_TRUE(sound->IsPause());
    g.app->BgmOption(false);  // off: a paused track is stopped too
    EXPECT_FALSE(sound->BgmSource()->isPaused());
    // The option call also writes the switch to the save data, so the choice is kept as well as
    // the music stopped.
    EXPECT_FALSE(save.PlayBgmFlag());

    g.app->SeOption(true);
    EXPECT_TRUE(sound->IsPlaySe("ButtonPress"));  // the sample
    // Silences the sample started by SeOption; otherwise the check two steps below could not tell
    // it from a sample started by ChangeSeVolume.
    sound->StopSe();
    // Written straight to the save data, so that the next call asks for the volume already stored.
    save.SetSeVolume(1.0f);
    g.app->ChangeSeVolume(1.0f);  // the same volume: nothing, no sample
    EXPECT_FALSE(sound->IsPlaySE());
    g.app->ChangeSeVolume(0.5f);
    // The sound manager gets the scaled volume, 0.5 x 0.8 = 0.4, while GetSeVolume below gives
    // back the unscaled 0.5.
    EXPECT_FLOAT_EQ(sound->SeVolume, 0.4f);
    EXPECT_TRUE(sound->IsPlaySe("ButtonPress"));
    EXPECT_FLOAT_EQ(g.app->GetSeVolume(), 0.5f);
    g.app->ChangeBgmVolume(0.25f);
    // 0.25 x 0.8.
    EXPECT_FLOAT_EQ(sound->BgmVolume, 0.2f);
}

TEST(AppDataMemory, CleanUpOnFramesThirtyAndFifteen) {
    GameHarness g;
    std::vector<long long> gcFrames;
    // The listener writes into a local vector by reference, so it has to be removed before the
    // test returns; a later request would otherwise write into a dead vector.
    int id = eng::Resources::Instance().gcRequested.Add([&] { gcFrames.push_back(eng::Time::frameCount()); });
    g.h.Frames(61);
    eng::Resources::Instance().gcRequested.Remove(id);
    // Comparing the whole list also rules out a request on any other of the 61 frames.
    EXPECT_EQ(gcFrames, (std::vector<long long>{30, 60}));
}

TEST(AppDataQueries, StickQuestionOnceAndSwampSpeeds) {
    GameHarness g;
    // The first call asks the question, locks the input through IsPress and records in the save
    // data that it was asked; that record makes the second call return false.
    EXPECT_TRUE(g.app->StartPuniConCheck(nullptr));
    EXPECT_TRUE(SelectableController::IsPress);
    EXPECT_TRUE(g.app->SaveData().ConfirmPuniCon());
    EXPECT_FALSE(g.app->StartPuniConCheck(nullptr));
    EXPECT_FLOAT_EQ(g.app->SpeedInSwamp(ConstValue::SwampPattern::Shallow), 0.8f);
    EXPECT_FLOAT_EQ(g.app->SpeedInSwamp(ConstValue::SwampPattern::Deep), 0.5f);
    EXPECT_FLOAT_EQ(g.app->SpeedInSwamp(ConstValue::SwampPattern::None), 1.0f);
    // Every change of the active scene releases the input lock.
    SelectableController::IsPress = true;
    // The lock is set by hand just before the load, and one frame is run before it is read again.
    eng::SceneManager::LoadScene(static_cast<int>(ConstValue::SceneId::Stage));
    g.h.Frames(1);
    EXPECT_FALSE(SelectableController::IsPress);
}

}  // namespace

namespace {

TEST(AppDataWeaponSpec, TextsByRowType) {
    GameHarness g;
    using Type = WeaponEntity::TypePattern;
    struct Case {
        const char* what;
        int id;
        Type type;
        int effect, interval, scriptType;
        const char* description;
        const char* attack;  // nullptr: both texts' parents hidden
        const char* intervalText;
        // For a row the debug line gives the weapon's name and its type number, so weapon 14 with
        // type 9 reads "Pistol:9"; without a row it gives the bare id and a question mark.
        const char* error;  // the debug line, or nullptr
    };
    // At level 3 an effect of 100 shows as 130, 30 as 39 and a duration of 10000 as 13000. A
    // description takes the place of the interval text for the gun, but of the attack text for the
    // timed effect. An interval of 0 reads as usable without a pause.
    const Case cases[] = {
        {"melee, level 3", 6, Type::ProximityWeapon, 100, 1000, 0, "", "攻撃力：130", "攻撃間隔：1000ms",
         nullptr},
        {"gun with a description", 14, Type::ShootingWeapon, 40, 500, 0, "連射できる", "攻撃力：52",
         "連射できる", nullptr},
        {"no interval", 27, Type::ExpendablesWeapon, 200, 0, 0, "", "攻撃力：260", "連続使用可", nullptr},
        {"script 3 ignores its interval", 16, Type::ShootingWeapon, 10, 100, 3, "", "攻撃力：13",
         "連続使用可", nullptr},
        {"script 16 ignores its interval", 29, Type::ShootingWeapon, 10, 100, 16, "", "攻撃力：13",
         "連続使用可", nullptr},
        {"potion used at will", 32, Type::HealPortion, 30, 0, 0, "", "HP回復量：39", "連続使用可", nullptr},
        {"potion with a pause", 33, Type::HealPortion, 30, 2000, 0, "", "HP回復量：39", "使用間隔：2000ms",
         nullptr},
        {"the full heal", 36, Type::AtherPortion, 1, 0, 0, "", "HP全回復", "連続使用可", nullptr},
        {"a timed effect", 31, Type::AtherExpendables, 10000, 0, 0, "しばらく無敵", "しばらく無敵",
         "効果時間：13000ms", nullptr},
        {"broken", 3, Type::Broken, 1, 0, 8, "", nullptr, nullptr, nullptr},
        {"an unknown row type", 14, static_cast<Type>(9), 1, 0, 0, "", nullptr, nullptr,
         "Pistol:9の武器のデータ未設定"},
        {"no row", 99, Type::ProximityWeapon, 0, 0, 0, "", nullptr, nullptr, "99:?の武器のデータ未設定"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& weapons = g.app->Db().WeaponList();
        // The harness is shared by the cases, so each one writes its own row over whatever the id
        // held; id 14 is used twice. Id 99 gets no row and stands for a missing one.
        if (c.id != 99) {
            WeaponEntity row;
            row.WeaponId = c.id;
            row.Type = c.type;
            row.BaseEffectValue = c.effect;
            row.LvUpEffectCoefficient = 0.15f;  // level 3: x 1.3
            row.BaseInterval = c.interval;
            row.ScriptType = c.scriptType;
            if (*c.description) row.Description = c.description;
            weapons.Set(c.id, row);
        } else {
            ASSERT_FALSE(weapons.Contains(99));
        }
        // A new parent for each case, so that one hidden by an earlier case cannot affect the
        // next.
        eng::GameObject* box = eng::GameObject::Create("WeaponTexts");
        auto* attack = eng::GameObject::Create("Attack", &box->transform())->AddComponent<eng::Text>();
        auto* interval = eng::GameObject::Create("Interval", &box->transform())->AddComponent<eng::Text>();
        testing::internal::CaptureStderr();
        g.app->SetWeaponSpec(c.id, 3, attack, interval);
        // The capture ends right after the call, before the checks, so that it holds only what
        // SetWeaponSpec wrote.
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(box->activeSelf(), c.attack != nullptr);  // both texts share the parent here
        if (c.attack) {
            EXPECT_EQ(attack->text, c.attack);
            EXPECT_EQ(interval->text, c.intervalText);
        }
        if (c.error) {
            EXPECT_NE(log.find(c.error), std::string::npos) << log;
        } else {
            // Searches for the ending shared by both debug lines, so a complaint about any weapon
            // fails the case.
            EXPECT_EQ(log.find("の武器のデータ未設定"), std::string::npos) << log;
        }
    }
}

}  // namespace
