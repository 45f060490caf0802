// The fire put out with an extinguisher on the mall's burning stage, the Tesla coil's flash, the locker's
// rattle and the key line's count.
#include <gtest/gtest.h>

#include "core/MyMath.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Tween.h"
#include "gimmicks/KeyLine.h"
#include "gimmicks/Locker.h"
#include "gimmicks/ObstacleFire.h"
#include "play/GetItemEffects.h"
#include "player/Player.h"
#include "tests/play/GameSceneHarness.h"
#include "tests/play/GimmickTestSupport.h"

namespace {
using play_test::gimmickRow;

std::string shownText(GameController& gc) {
    if (!gc.textController || !gc.textController->IsDisplay()) return "";
    return gc.textController->DisplayText().value_or("");
}

/// Taps the text window shut as a player does, once it has opened.
void closeTexts(eng::HeadlessHarness& h, GameController& gc) {
    for (int i = 0; i < 300 && gc.textController && gc.textController->IsDisplay(); ++i) {
        gc.OnClick_NextTextButton();
        h.Frames(1);
    }
}

template <class T>
T* componentOf(eng::Transform* t) {
    if (!t) return nullptr;
    if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return t->gameObject().GetComponentInChildren<T>(true);
}
}  // namespace

TEST(Fire, WithoutAnExtinguisherItBurnsOnWithOneItThePlayerTurnsToItAndSpraysItOut) {
    play_test::GameScene scene(3, 4);
    GameController& gc = scene.controller();
    auto fires = eng::GameObject::FindObjectsOfType<ObstacleFire>();
    ASSERT_EQ(fires.size(), 1u) << "the first section's fire";
    // A second fire in the same section, lower down, built as the stage builds its rows.
    GimmickEntity row = gimmickRow(18, {0.1f, 0.3f}, {0.3f, 0.38f});
    row.AreaId = 3;
    row.StageId = 4;
    gc.createGimmick(row);
    scene.harness.Frames(1);
    fires = eng::GameObject::FindObjectsOfType<ObstacleFire>();
    ASSERT_EQ(fires.size(), 2u);
    GetItemEffects* display = GetItemEffects::Of(gc);
    ASSERT_NE(display, nullptr);
    eng::Text* counter = display->extinguisherCount.Get();
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->gameObject().activeInHierarchy()) << "this stage counts its extinguishers";
    EXPECT_EQ(counter->text, "× 0");
    eng::ParticleSystem* spray = display->extinguisherParticleValue.Get();
    ASSERT_NE(spray, nullptr);
    EXPECT_FALSE(spray->isPlaying());

    // No extinguisher: told so, nothing spent, and the fire burns on; a second tap tells it again.
    eng::Handle<ObstacleFire> first(fires[0]);
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(first) << "still burning";
        first->SwitchValue();
        EXPECT_EQ(shownText(gc), ObstacleFire::STRONG_FIRE_TEXT) << attempt;
        EXPECT_FALSE(first->IsExtinguishing());
        closeTexts(scene.harness, gc);
        scene.harness.Seconds(2);
        ASSERT_EQ(eng::GameObject::FindObjectsOfType<ObstacleFire>().size(), 2u);
        EXPECT_FALSE(first->executeFlag);
    }
    EXPECT_EQ(gc.KeyCount, 0);

    // Two extinguishers; the fires to the player's left, then below: the player faces each, the spray is
    // turned to it and drawn over the player when it sprays downward.
    gc.KeyCount = 2;
    struct Case {
        const char* where;
        eng::Vec3 offset;  // the player from the fire
        int facing;
        int orderAbove;
    } cases[] = {{"to the left", {220, 0, 0}, 4, 0}, {"below", {0, 220, 0}, 2, 1}};
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.where);
        eng::Handle<ObstacleFire> fire(fires[static_cast<size_t>(i)]);
        const eng::Vec3 at = fire->transform().localPosition();
        gc.PlayerRect->SetLocalPosition(at + c.offset);
        fire->SwitchValue();
        ASSERT_TRUE(fire->IsExtinguishing());
        EXPECT_EQ(gc.KeyCount, 1 - i);
        EXPECT_EQ(counter->text, "× " + std::to_string(1 - i));
        EXPECT_TRUE(gc.StopFlag);
        EXPECT_EQ(gc.PlayerData->FacingTenKey(), c.facing);
        EXPECT_TRUE(spray->isPlaying());
        const float angle = MyMath::GetRotateZ(gc.PlayerRect->localPosition(), at);
        EXPECT_NEAR(spray->transform().localEulerAngles().z, angle + 82.5f, 0.01f);
        EXPECT_EQ(display->extinguisherParticleSort->sortingOrder,
                  gc.PlayerCanvas->sortingOrder + c.orderAbove);
        scene.harness.Seconds(0.5);
        EXPECT_GT(spray->particleCount(), 0) << "the spray shows";
        scene.harness.Seconds(1.3);
        EXPECT_FALSE(fire) << "the fire is out";
        EXPECT_FALSE(gc.StopFlag);
        scene.harness.Seconds(0.6);
        EXPECT_TRUE(spray->isStopped()) << "the spray stopped and ran out";
        EXPECT_EQ(gc.NowGameStatus(), ConstValue::GameStatus::Playing);
    }
    EXPECT_EQ(gc.KeyCount, 0);
}

TEST(TeslaFlash, AHitShakesTheFlashForASecondWithoutRestartingThenHidesIt) {
    play_test::GimmickStage s;
    auto* flash = play_test::makeRect("TeslaEffect", s.canvas, {750, 1334}, {0.5f, 0.5f});
    flash->SetLocalScale(eng::Vec3::zero());
    s.gc->teslaEffect = &flash->gameObject();

    s.gc->TeslaAnime();
    EXPECT_EQ(flash->localScale(), eng::Vec3::one());
    EXPECT_TRUE(eng::Tween::IsRunning(&flash->gameObject()));
    bool moved = false;
    for (int f = 0; f < 15; ++f) {
        s.harness.Frames(1);
        const eng::Vec2 p = flash->anchoredPosition;
        moved = moved || p.x != 0 || p.y != 0;
        EXPECT_LE(std::abs(p.x), 30.01f);
        EXPECT_LE(std::abs(p.y), 30.01f);
    }
    EXPECT_TRUE(moved) << "it shakes";
    s.gc->TeslaAnime();  // a hit while it shakes does not start it again
    EXPECT_EQ(eng::Tween::Count(&flash->gameObject()), 1);
    s.harness.Seconds(0.6);
    EXPECT_EQ(flash->localScale(), eng::Vec3::zero()) << "a second after the first hit";
    EXPECT_EQ(flash->anchoredPosition, (eng::Vec2{0, 0}));
    s.gc->TeslaAnime();  // the next hit flashes again
    EXPECT_EQ(flash->localScale(), eng::Vec3::one());
}

TEST(Lockers, ALockerHoldingSomeoneRattlesWithItsSoundUntilOpened) {
    play_test::GimmickStage s;
    s.gc->createGimmick(gimmickRow(12, {0.1f, 0.5f}, {0.1f, 0.5f}, "5/101,5/102,15/1,3/1"));
    auto* locker = componentOf<Locker>(s.created(0));
    ASSERT_NE(locker, nullptr);
    ASSERT_TRUE(locker->soundTimer) << "it rattles";
    eng::AudioSource* rattle = locker->sound.Get();
    ASSERT_NE(rattle, nullptr);
    ASSERT_TRUE(rattle->enabled());
    EXPECT_GT(rattle->maxDistance, 0);
    EXPECT_FALSE(rattle->isPlaying());
    // Its first rattle comes between 1.5 and 3.3 s, with the animation and the sound together.
    EXPECT_TRUE(s.harness.RunUntil([&] { return rattle->isPlaying(); }, 110));
    EXPECT_TRUE(locker->soundAnime->GetCurrentAnimatorStateInfo(0).IsName("Sound"));
}

TEST(KeyLine, OpensForGoodWithExactlyTheKeysItAsksForAndPushesBackWithOneLess) {
    struct Case {
        int keys;
        bool opens;
    } cases[] = {{2, false}, {3, true}, {4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        play_test::GimmickStage s;
        s.gc->createGimmick(gimmickRow(45, {0.0f, 0.5f}, {1.0f, 0.52f}, "20/3,4/1"));
        auto* line = componentOf<KeyLine>(s.created(0));
        ASSERT_NE(line, nullptr);
        ASSERT_TRUE(line->wallCollider);
        s.gc->KeyCount = c.keys;
        line->OnTriggerStay2D(*line->thisCollider.Get());
        EXPECT_EQ(!line->wallCollider->enabled(), c.opens);
        EXPECT_EQ(s.gc->KeyCount, c.keys) << "no key is spent";
    }
}
