/*
 * Shows the player's experience as a bar running from the start of the present level to the next,
 * on top of the Guage base. capture takes a snapshot of level and experience, which AddExp later
 * compares with the save data, so the snapshot must be taken before new experience is stored.
 * Several level-ups play one after another: a filled bar calls lvUpComplete, whose routine
 * advances the snapshot and calls AddExp again. SkipAddExp drops that chain and goes to the final
 * state.
 */
#include "screens/ExpGuage.h"

#include "core/AnimatorUtil.h"
#include "core/AppData.h"
#include "engine/tween/Tween.h"

ENG_REGISTER_COMPONENT(ExpGuage);

namespace {
// A missing row gives 0, which the callers treat as the highest level.
int lvUpExpOf(AppData& app, int lv) {
    auto row = app.Db().GetLvDataByKey(lv);
    return row ? row->LvUpExp : 0;
}
}  // namespace

void ExpGuage::showMax() {
    if (auto* t = InfoText.Get()) t->text = "MAX";
}

void ExpGuage::capture() {
    AppData* app = AppData::Instance();
    if (!app) return;
    userLv = app->LvData().Lv;
    userExp = app->SaveData().UserExp();
    requiredExpNowLv = app->Db().GetNecessaryExp(userLv);
    requiredExpNextLv = requiredExpNowLv + lvUpExpOf(*app, userLv);
}

void ExpGuage::Start() {
    if (!StartFlag) {
        Guage::Start();
        return;
    }
    capture();
    GuageDefaultValue = 0;
    int lvUpExp = static_cast<int>(requiredExpNextLv - requiredExpNowLv);
    if (lvUpExp == 0) {
        GuageMaxValue = 1;
        showMax();
        GuageReset();
        AddValue(1);
    } else {
        GuageMaxValue = static_cast<float>(lvUpExp);
        GuageReset();
        AddValue(static_cast<float>(userExp - requiredExpNowLv));
    }
}

void ExpGuage::GetExpInit() {
    capture();
    int lvUpExp = static_cast<int>(requiredExpNextLv - requiredExpNowLv);
    if (lvUpExp == 0) {
        GuageDefaultValue = 1;
        GuageMaxValue = 1;
        showMax();
    } else {
        GuageDefaultValue = static_cast<float>(userExp - requiredExpNowLv);
        GuageMaxValue = static_cast<float>(lvUpExp);
    }
    ChangedAnimation = false;
    GuageReset();
    ChangedAnimation = true;
}

void ExpGuage::AddExp() {
    OnComplete.Clear();
    AppData* app = AppData::Instance();
    if (!app) return;
    // The snapshot is behind by at least one level, so the bar first fills to its end. With a
    // level spanning 100 to 250, a snapshot of 180 and a stored total of 300, this adds 70; the
    // routine then restarts at 250 and the next call adds the remaining 50.
    if (app->LvData().Lv > userLv) {
        OnComplete.Add([this](int id, float v) { lvUpComplete(id, v); });
        AddValue(static_cast<float>(requiredExpNextLv - userExp));
        return;
    }
    if (lvUpExpOf(*app, userLv) == 0) {
        showMax();
        return;
    }
    int64_t now = app->SaveData().UserExp();
    if (AddExpComplete) OnComplete.Add(AddExpComplete);
    AddValue(static_cast<float>(now - userExp));
    userExp = now;
}

void ExpGuage::lvUpComplete(int, float) { StartCoroutine(lvUpRoutine()); }

eng::Routine ExpGuage::lvUpRoutine() {
    eng::Animator* anime = LvUpAnime.Get();
    if (anime && !AnimatorUtil::IsPlay(*anime, "LvUp")) {
        anime->Play("LvUp");
        if (AppData* app = AppData::Instance()) app->PlaySe(ConstValue::SeIndex::LvUp);
    }
    if (ChangedAnimation && anime) {
        co_await eng::Wait::Until([this] {
            eng::Animator* a = LvUpAnime.Get();
            return !a || a->GetCurrentAnimatorStateInfo().normalizedTime > 1;
        });
        if (eng::Animator* a = LvUpAnime.Get()) a->Play("Default");
    }
    userLv += 1;
    int lvUpExp = 0;
    if (AppData* app = AppData::Instance()) lvUpExp = lvUpExpOf(*app, userLv);
    GuageDefaultValue = 0;
    userExp = requiredExpNowLv = requiredExpNextLv;
    requiredExpNextLv += lvUpExp;
    GuageMaxValue = static_cast<float>(lvUpExp);
    GuageReset();
    OnComplete.Clear();
    if (ChangedAnimation) co_await eng::Wait::NextFrame();
    AddExp();
}

void ExpGuage::SkipAddExp(GuageCallback addExpComplete) {
    ChangedAnimation = false;
    AddExpComplete = {};
    OnComplete.Clear();
    GuageStop();
    // Has to come before capture: a suspended lvUpRoutine that resumed later would raise userLv
    // beyond the level just read.
    StopAllCoroutines();
    capture();
    GuageDefaultValue = 0;
    int lvUpExp = static_cast<int>(requiredExpNextLv - requiredExpNowLv);
    if (lvUpExp == 0) {
        GuageMaxValue = 1;
        GuageReset();
        AddValue(1);
    } else {
        GuageMaxValue = static_cast<float>(lvUpExp);
        GuageReset();
        AddValue(static_cast<float>(userExp - requiredExpNowLv));
    }
    if (addExpComplete) addExpComplete(SerialId, value);
}

void ExpGuage::OnApplicationPause(bool paused) {
    if (paused)
        GuagePause();
    else
        GuageRestart();
}
