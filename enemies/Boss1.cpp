/*
 * Adds to Boss a half-size start, a growth phase and a change of picture control at a quarter of
 * the hit points: from there up changeImage leaves the choice to the base class, and below it
 * shakeBody picks by the tilt.
 */
#include "enemies/Boss1.h"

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
    // With a maximum of 100, 25 hit points still use the base choice and 24 leave the picture to
    // shakeBody.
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
    startGrowthStand();
}

void Boss1::action_Priority_ChangeImageMotion() {
    const float full = fullScale();
    growthStandStep([full](float c) { return GrowthScale(full, c); });
}

void Boss1::shakeBody(float) {
    Boss::shakeBody(1);
    if (hp >= enemyData.Hp * 0.25f) return;
    if (leftRotationFlag < 0 && beforeDirection != 6)
        showImage(6);
    else if (leftRotationFlag > 0 && beforeDirection != 4)
        showImage(4);
}
