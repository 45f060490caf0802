/*
 * Adds taps and the per-frame state step to Character. During play OnFrame straightens the parent,
 * carries the bar along and runs the step of nowState followed by updateValue; otherwise it only
 * stops the body after the base has moved the shadow. changeImage turns velocity into a left-hand
 * key plus mirroring, the pair that FacingTenKey reads back.
 */
#include "player/GimmickCharacter.h"

#include <cmath>

#include "core/AppData.h"
#include "core/MyLibrary.h"
#include "core/MyMath.h"
#include "engine/ui/ToggleGroup.h"  // before the controller: Toggle.h needs the group complete
#include "screens/Guage.h"
#include "stage/IStage.h"

bool GimmickCharacter::SwitchCheck(eng::Vec2 touch, eng::Vec2 player, int playerFloor) {
    // The limit itself is accepted: with executeLength 300, a distance of 300 passes and 301 does
    // not.
    if (eng::Vec2::Distance(touch, player) > executeLength || NowFloor() != playerFloor) return false;
    SwitchValue();
    return true;
}

// Destroys the collider alone, not its object. The handle is emptied, so a second call does
// nothing.
void GimmickCharacter::destroyTouchArea() {
    if (eng::Collider2D* area = touchArea.Get()) eng::GameObject::Destroy(area);
    touchArea.Reset();
}

void GimmickCharacter::OnFrame() {
    Character::OnFrame();
    IStage* gc = gameController.Get();
    AppData* app = AppData::Instance();
    eng::Rigidbody2D* body = parentRigid.Get();
    const bool playing =
        gc && gc->NowGameStatus() == ConstValue::GameStatus::Playing && app && app->Stamina > 0;
    if (!playing) {
        // A rigid body keeps its last velocity, so without this the character would slide on while
        // play is halted.
        if (body) body->SetVelocity({0, 0});
        return;
    }
    if (eng::Transform* p = parent()) {
        p->SetLocalEulerAngles(eng::Vec3::zero());
        // initHpGuage may have moved the bar out from under the parent, so its position has to be
        // copied each frame.
        if (Guage* bar = hpGuage.Get()) {
            eng::Transform* barObj =
                bar->transform().parent() ? bar->transform().parent() : &bar->transform();
            barObj->SetPosition(p->position());
        }
    }
    switch (nowState) {
        case GimmickCharaState::BeforeSwitch:
            beforeSwitchValue();
            break;
        case GimmickCharaState::AfterSwitch:
            afterSwitchValue();
            break;
        case GimmickCharaState::Dissolution:
            dissolutionValue();
            break;
        case GimmickCharaState::Dead:
            break;
    }
    // Runs in every state, Dead included, as long as play goes on.
    updateValue();
}

void GimmickCharacter::changeImage() {
    eng::Rigidbody2D* body = parentRigid.Get();
    eng::Image* image = thisImage.Get();
    if (!body || !image) return;
    const eng::Vec2 v = body->velocity();
    if (v.x == 0 && v.y == 0) return;
    int key = MyMath::AngleToTenKey(v);
    const eng::Vec3 scale = image->transform().localScale();
    // The sign is dropped first so that repeated calls do not flip the image back and forth.
    // Moving right with x scale 1 gives key 4 and x -1; moving left gives key 4 and x 1.
    float x = std::fabs(scale.x);
    if (key == 3 || key == 6 || key == 9) {
        key = MyLibrary::FlipHorizontalTenKey(key);
        x = -x;
    }
    fripImage({x, scale.y, scale.z});
    directionTenKey = key;
    changeSpriteValue();
}

void GimmickCharacter::fripImage(eng::Vec3 scale) {
    eng::Image* image = thisImage.Get();
    if (image && image->transform().localScale() != scale) image->transform().SetLocalScale(scale);
}
