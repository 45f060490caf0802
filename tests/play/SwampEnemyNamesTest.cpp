// A swamp finds the enemy wading in it by its object's name, "section,sequence" as the enemy registry names
// them: on the barn stage a real enemy's water image follows the swamp, while an object on an enemy layer
// with any other name is skipped with a warning that names it, and a well-formed name the registry does not
// hold is skipped quietly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/AbstractEnemy.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Image.h"
#include "gimmicks/StandingArea.h"
#include "gimmicks/Swamp.h"
#include "tests/play/GameSceneHarness.h"
#include "tests/play/PlayTestSupport.h"

TEST(SwampOnAStage, AnEnemyIsFoundByItsNameAndBadNamesAreSkippedWithAWarning) {
    play_test::GameScene g(4, 3);
    GameController& gc = g.controller();
    auto* manager = dynamic_cast<EnemyManager*>(gc.Enemies());
    ASSERT_NE(manager, nullptr);
    AbstractEnemy* enemy = nullptr;
    ASSERT_TRUE(g.harness.RunUntil(
        [&] {
            for (auto& [scene, bySeq] : manager->EnemyList)
                for (auto& [seq, h] : bySeq)
                    if (h && h->WaterImage) enemy = h.Get();
            return enemy != nullptr;
        },
        600))
        << "no enemy came out on the barn stage";
    eng::GameObject* body = standing_area::ParentOf(enemy->gameObject());
    ASSERT_NE(body, nullptr);
    auto* collider = body->GetComponentInChildren<eng::BoxCollider2D>();
    ASSERT_NE(collider, nullptr);

    auto* swampObj = eng::GameObject::Create("TestSwamp", body->transform().parent(), true);
    auto* swamp = swampObj->AddComponent<Swamp>();
    swamp->Init(gc);
    // A zone far larger than anything wading in it, its bottom below the enemy.
    eng::RectTransform* zone = play_test::makeRect("Zone", &swampObj->transform(), {4000, 4000}, {0.5f, 0});
    zone->SetPosition(body->transform().position() - eng::Vec3{0, 500, 0});

    std::vector<std::string> warnings;
    const int listener = eng::Log::AddListener([&](eng::LogLevel level, const std::string& m) {
        if (level == eng::LogLevel::Warning) warnings.push_back(m);
    });
    swamp->TriggerAction(*collider, *zone, ConstValue::SwampPattern::Deep);
    ASSERT_TRUE(enemy->WaterImage->gameObject().activeSelf()) << "the enemy wades in deep water";
    EXPECT_FLOAT_EQ(enemy->WaterImage->transform().localScale().y, 1.1f);
    EXPECT_TRUE(warnings.empty());

    for (const std::string name : {"x,1", "12", "1,2z", ",", "", "99,99"}) {
        warnings.clear();
        auto* other = eng::GameObject::Create(name, body->transform().parent(), true);
        other->tag = "Parent";
        other->SetLayer(static_cast<int>(ConstValue::GameLayer::Enemy1F));
        other->transform().SetPosition(body->transform().position());
        auto* c = other->AddComponent<eng::BoxCollider2D>();
        c->SetIsTrigger(true);
        swamp->TriggerAction(*c, *zone, ConstValue::SwampPattern::Deep);
        if (name == "99,99") {
            EXPECT_TRUE(warnings.empty()) << "a well-formed name not in the registry is skipped quietly";
        } else {
            ASSERT_EQ(warnings.size(), 1u) << "'" << name << "'";
            EXPECT_NE(warnings[0].find("'" + name + "'"), std::string::npos) << warnings[0];
        }
        eng::GameObject::Destroy(other);
    }
    eng::Log::RemoveListener(listener);
    swamp->TriggerAction(*collider, *zone, ConstValue::SwampPattern::Deep);
    EXPECT_TRUE(enemy->WaterImage->gameObject().activeSelf()) << "the real enemy is still found";
}
