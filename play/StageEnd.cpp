/*
 * Settles the saved state at the end of a stage; the store is flushed only after the gains are
 * committed or dropped and regeneration has been brought up to date.
 */
#include "play/StageEnd.h"

#include <cmath>

#include "core/AppData.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"

namespace StageEnd {

void GameEnd(AppData& app, bool autoButtonFlag, bool gameOverFlag) {
    app.autoButtonFlag = autoButtonFlag;
    eng::Input::SetMultiTouchEnabled(false);
    auto& save = app.SaveData();
    // Only whole points are stored: 7.9 becomes 7.
    save.SetStaminaPoint(static_cast<int>(std::trunc(app.Stamina)));
    if (gameOverFlag)
        save.RollBack();
    else
        save.Commit();
    app.CheckHealNoPlayHp();
    app.CheckHealStamina();
    save.AutoSaveFlag = true;
    eng::Prefs::Instance().Save();
    app.SetNotification(ConstValue::NotificationId::AllMax);
}

}  // namespace StageEnd
