#include "enemies/Boss1.h"

#include "play/GameController.h"

ENG_REGISTER_COMPONENT(Boss1);

void Boss1::beforeAwakeInit() {
    if (eng::Transform* root = parent()) {
        eng::Vec3 s = root->localScale();
        changeParentScale({s.x * 0.5f, s.y * 0.5f, 1});
    }
    Boss::beforeAwakeInit();
    loadImages({6});
}

void Boss1::changeImage() {
    if (hp >= enemyData.Hp * 0.25f) Boss::changeImage();
}

int Boss1::changeImageRight() {
    if (ThisImage) ThisImage->transform().SetLocalScale({1, 1, 1});
    return 6;
}

void Boss1::changeHerfImage() {
    Boss::changeHerfImage();
    imageList[6] = IMAGE_PATH + imagePath + "/Few/6";
    showImage(beforeDirection);
}

void Boss1::action_995_StartHpHerf() {
    Boss::action_995_StartHpHerf();
    // The stand counts milliseconds: the growth follows the time gone.
    changeImageMotionTimer.emplace(1.0f);
    sePlay(SeIndex::Awake);
}

void Boss1::action_Priority_ChangeImageMotion() {
    enemyStop();
    if (!changeImageMotionTimer || changeImageMotionTimer->ResetCount() <= 0) return;
    float c = static_cast<float>(changeImageMotionTimer->Count());
    if (c >= CHANGE_IMAGE_MOTION_TIME) {
        changeImageMotionTimer.reset();
        removePriorityAction();
        c = CHANGE_IMAGE_MOTION_TIME;
    }
    GameController* gc = gameController.Get();
    const float full = popData.Scale * (gc ? gc->StageScale.x : 1.0f);
    const float v = GrowthScale(full, c);
    changeParentScale({v, v, 1});
}

void Boss1::shakeBody(float) {
    Boss::shakeBody(1);
    if (hp >= enemyData.Hp * 0.25f) return;
    if (leftRotationFlag < 0 && beforeDirection != 6) showImage(6);
    else if (leftRotationFlag > 0 && beforeDirection != 4) showImage(4);
}
