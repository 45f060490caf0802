/*
 * Runs a ranged attack as a chain of two timers polled by the action list. A touch or a dash wake
 * leads to startAttack, which stops the enemy, turns it red and starts beforeThrowTimer. When that
 * elapses, action 5 calls throwing, which has attackValue build and launch the item. attackValue
 * also starts endAttackTimer, and action 7 keeps the enemy standing until it runs out and then
 * restores the colour. hitTarget carries the aim from the touch to the launch.
 */
#include "enemies/ThrowEnemy.h"

#include "core/AppData.h"
#include "core/MyLibrary.h"
#include "core/MyMath.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(ThrowEnemy);

void ThrowEnemy::setUpdateFlagAndActionList() {
    AbstractEnemy::setUpdateFlagAndActionList();
    // 5 wind-up
    updateFlagAndActionList.emplace_back([this] { return beforeThrowTimer.has_value(); },
                                         [this] {
                                             enemyStop();
                                             if (beforeThrowTimer->CheckElapd()) throwing();
                                         });
    // 7 stand after the throw
    updateFlagAndActionList.emplace_back([this] { return endAttackTimer.has_value(); },
                                         [this] { action_7_WaitEndAttack(); });
}

void ThrowEnemy::AttackTriggerAction(eng::Transform* target) {
    // If the areas refuse the change of state, the touch is ignored: the earlier target and a
    // wind-up already running stay as they are.
    if (!ChangeAttackCollider(AttackColliderState::Preparation, AttackColliderState::Interval)) return;
    hitTarget = eng::Handle<eng::Transform>(target);
    startAttack(BEFORE_THROW_TIME);
}

void ThrowEnemy::startAttack(float wait) {
    beginAttack();
    // A dash wake throws before any human touched the attack area: it aims at the human it chases, and its
    // areas count as attacking so that the cool-down arms them again.
    if (!hitTarget) hitTarget = eng::Handle<eng::Transform>(targetHuman());
    if (nowAttackColloderScale() == AttackColliderState::Wait)
        ChangeAttackCollider(AttackColliderState::Interval);
    enemyStop();
    if (auto* i = ThisImage.Get()) i->color = eng::Color::red();
    beforeThrowTimer.emplace(wait);
}

void ThrowEnemy::throwing() {
    // Returns with the wind-up timer still set, so action 5 remains due and the throw is put off
    // rather than lost.
    if (beforeDance) return;
    // Cleared before the launch, otherwise action 5 would stay due and the same wind-up could
    // throw again.
    beforeThrowTimer.reset();
    endWindUp();
    attackValue();
    sePlay(SeIndex::Attack);
}

// Loads the template, instantiates it and takes the EnemyThrowItem from the child tagged Script. A
// failure at any of these steps leaves item null, so callers must check the result.
EnemyThrowItem* ThrowEnemy::newItem() {
    auto templ = throwItem.empty() ? nullptr : eng::Resources::Load<eng::Template>(throwItem);
    eng::GameObject* obj = templ ? templ->Instantiate(nullptr) : nullptr;
    eng::GameObject* script = obj ? MyLibrary::SelectChildByTag(*obj, "Script") : nullptr;
    EnemyThrowItem* item = script ? script->GetComponent<EnemyThrowItem>() : nullptr;
    if (!item) {
        // An object that was instantiated but lacks the component would otherwise stay in the
        // scene with nobody controlling it.
        if (obj) eng::GameObject::Destroy(obj);
        if (!reportedItem)
            eng::LogError("ThrowEnemy: enemy ", enemyData.EnemyId, " has no usable thrown item '", throwItem,
                          "' (a template with an EnemyThrowItem on its Script object); it throws nothing");
        reportedItem = true;
    }
    return item;
}

eng::Vec3 ThrowEnemy::throwStart() const {
    if (auto* at = throwPos.Get()) return at->position();
    return BodyAreaPos();
}

void ThrowEnemy::attackValue() {
    // Started before the early return below, so the enemy stands and gets its colour back even
    // when no item could be made.
    endAttackTimer.emplace(END_ATTACK_TIME);
    IStage* gc = gameController.Get();
    eng::Transform* target = hitTarget.Get();
    // The human who was touched may be gone by the end of the wind-up; the aim then falls to the
    // human being chased.
    if (!target) target = targetHuman();
    EnemyThrowItem* item = gc && target ? newItem() : nullptr;
    if (!item) return;
    eng::Vec3 start = throwStart();
    eng::Vec2 d = (eng::Vec2(target->position()) - eng::Vec2(start)).normalized();
    AppData* app = AppData::Instance();
    std::optional<std::string> sprite;
    eng::Vec3 rotation{};
    // In this one stage the item gets another picture, is turned to face its flight and starts
    // from the enemy's root. The direction d was already taken from the usual start and is not
    // computed again.
    if (app && app->AreaId == 7 && app->StageId == 2) {
        sprite = poisonSprite;
        rotation = {0, 0, MyMath::GetRotateZ({}, {d.x, d.y, 0})};
        if (eng::Transform* root = parent()) start = root->position();
    }
    // Keeps the floor number within the list: with two floors, 0 becomes 1 and 3 becomes 2. The
    // inner max keeps the upper bound at 1 for an empty list, since clamp needs ordered bounds.
    int floor = std::clamp(nowFloor, 1, std::max(1, static_cast<int>(gc->StageRectWorldList.size())));
    eng::Transform* floorRect = gc->StageRectWorldList.empty()
                                    ? nullptr
                                    : gc->StageRectWorldList[static_cast<size_t>(floor - 1)].Get();
    // Turns the speed from canvas into world units: at a canvas scale of 0.5 the item flies at 400
    // * 0.5 = 200.
    float canvasScale = gc->CanvasRect ? gc->CanvasRect->localScale().x : 1;
    // The item flies on its own, so its callback holds a handle instead of this: a hit after the
    // thrower is gone does no damage. The impact is copied at launch.
    eng::Handle<ThrowEnemy> self(this);
    const float impact = static_cast<float>(enemyData.ImpactDamage);
    item->Init(
        *gc,
        [self, impact](eng::Collider2D&, EnemyThrowItem& hit) {
            // Whatever the stone touched, the player takes the blow.
            if (ThrowEnemy* e = self.Get())
                e->damageToHuman(impact, 0, 0, 0, nullptr, hit.transform().position());
        },
        THROW_LIFETIME, floorRect, d * THROW_SPEED * canvasScale, rotation, {1, 1, 1}, start, false,
        EnemyThrowItem::TriggerActionStatus::Destroy, sprite);
}

void ThrowEnemy::action_7_WaitEndAttack() {
    enemyStop();
    if (!endAttackTimer->CheckElapd()) return;
    endAttackTimer.reset();
    if (auto* i = ThisImage.Get()) i->color = eng::Color::white();
}

void ThrowEnemy::action_2_UseRadio() {
    AbstractEnemy::action_2_UseRadio();
    // Cancels a throw still being wound up. endAttackTimer is left alone, so a stand after a
    // finished throw still runs to its end.
    beforeThrowTimer.reset();
}
