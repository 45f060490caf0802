// The small pieces every screen shares: the start check and delayed switching-on.
#include "core/AppData.h"
#include "core/MySceneController.h"
#include "screens/CommonController.h"
#include "screens/DelayStartController.h"

ENG_REGISTER_COMPONENT(DelayStartController);
ENG_REGISTER_COMPONENT(CommonController);

// Returns true even without an AppData instance; the two heal checks are then skipped.
bool CommonController::StartCheck() {
    if (AppData* app = AppData::Instance()) {
        app->CheckHealStamina();
        app->CheckHealNoPlayHp();
    }
    return true;
}

void CommonController::Start() {
    if (!StartCheck()) return;
    MySceneController::CloseScene(ConstValue::SceneId::NowLoading);
}

void DelayStartController::Start() { StartCoroutine(delayStart()); }

eng::Routine DelayStartController::delayStart() {
    co_await eng::Wait::NextFrame();
    // Works on a copy, because the coroutine may be suspended between two objects and the member
    // array could change meanwhile.
    auto targets = targetArray;
    for (auto& t : targets) {
        if (eng::GameObject* g = t.Get()) g->SetActive(true);
        // With the flag set the objects come on one per frame, otherwise together.
        if (spaceWaitFlag) co_await eng::Wait::NextFrame();
    }
}
