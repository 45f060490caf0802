#pragma once
// The experience bar of the result and of the stage selection: counts the gained experience up level by
// level, with the level-up animation and sound between levels.
#include <cstdint>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/render/Text.h"
#include "screens/Guage.h"

class ExpGuage : public Guage {
public:
    using GuageCallback = std::function<void(int, float)>;

    /// Fill itself from the saved experience when it starts.
    bool StartFlag = false;
    eng::Handle<eng::Text> InfoText;
    /// States "LvUp" and "Default".
    eng::Handle<eng::Animator> LvUpAnime;
    /// Run once when the count-up ends.
    GuageCallback AddExpComplete;

    /// Captures level and experience before the stage's experience is stored; shown without animation.
    void GetExpInit();
    /// Counts up to the stored experience (level by level).
    void AddExp();
    /// Shows the final state at once and runs addExpComplete (when given). Animation stays off.
    void SkipAddExp(GuageCallback addExpComplete = {});

    int UserLv() const { return userLv; }
    int64_t UserExp() const { return userExp; }

    static void Fields(eng::Schema<ExpGuage>& s) {
        AddFields(s);
        s("StartFlag", &ExpGuage::StartFlag);
        s("InfoText", &ExpGuage::InfoText);
        s("LvUpAnime", &ExpGuage::LvUpAnime);
    }

    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    void lvUpComplete(int serialId, float value);
    eng::Routine lvUpRoutine();
    /// userLv, userExp and the experience bounds of userLv from the saved state.
    void capture();
    void showMax();

    int userLv = 0;
    int64_t userExp = 0;
    int64_t requiredExpNowLv = 0;
    int64_t requiredExpNextLv = 0;
};
