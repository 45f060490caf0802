/*
 * Polls once per frame until the logo animation is over and the menu music is held, then changes
 * to the title.
 */
#include "screens/LogoController.h"

#include "core/AnimatorUtil.h"
#include "core/MySceneController.h"
#include "core/SoundManager.h"

ENG_REGISTER_COMPONENT(LogoController);

void LogoController::Start() {
    if (eng::Animator* a = logo.Get()) a->gameObject().SetActive(true);
    StartCoroutine(waitLogo());
}

eng::Routine LogoController::waitLogo() {
    co_await eng::Wait::Frames(2);
    for (;;) {
        // Both pointers are fetched again each frame. A missing animator counts as ended, but
        // without a sound manager the scene doesn't change.
        eng::Animator* a = logo.Get();
        SoundManager* sound = SoundManager::Instance();
        bool ended = !a || AnimatorUtil::IsEnd(*a);
        if (ended && sound &&
            sound->IsContainsBgm(std::string(ConstValue::Name(ConstValue::BgmIndex::Common)))) {
            MySceneController::ChangeScene(ConstValue::SceneId::Title);
            co_return;
        }
        co_await eng::Wait::NextFrame();
    }
}
