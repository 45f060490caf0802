// The login-bonus dialog and its cells.
#include <string>

#include "core/AnimatorUtil.h"
#include "core/AppData.h"
#include "core/GameFormat.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "screens/LoginBonus.h"
#include "screens/LoginBonusController.h"

ENG_REGISTER_COMPONENT(LoginBonus);
ENG_REGISTER_COMPONENT(LoginBonusController);

// ---- a cell ----

void LoginBonus::Show(const std::array<int, 2>& loginBonus, bool isAlready) {
    if (eng::Image* i = image.Get()) {
        // The id is tried as a bullet first and as a weapon only when no such sprite loads. With
        // neither, the image is disabled so that it doesn't keep showing an earlier reward.
        auto sprite = eng::Resources::Load<eng::Sprite>("Sprites/Common/Bullets/bullet_" +
                                                        std::to_string(loginBonus[0]));
        if (!sprite)
            sprite = eng::Resources::Load<eng::Sprite>("Sprites/Common/Weapons/weapon_" +
                                                       std::to_string(loginBonus[0]));
        i->SetEnabled(sprite != nullptr);
        i->sprite = sprite;
    }
    if (eng::Text* t = count.Get()) t->text = std::to_string(loginBonus[1]);
    if (eng::Image* stamp = already.Get()) stamp->gameObject().SetActive(isAlready);
}

void LoginBonus::AlreadyAnimation(LoginBonusController* controller) {
    eng::Image* stamp = already.Get();
    // Without a stamp there is no tween to report its end, so the controller is told at once;
    // otherwise the sequence would stop here.
    if (!stamp) {
        if (controller) controller->DisplayGetLoginBonus();
        return;
    }
    stamp->gameObject().SetActive(true);
    eng::TweenArgs args;
    args.amount = eng::Vec3{1.2f, 1.2f, 0};
    args.time = 2;
    // The tween runs for two seconds, in which the controller may be destroyed; the handle lets
    // the callback notice that.
    eng::Handle<LoginBonusController> target(controller);
    args.onCompleteAction = [target] {
        if (LoginBonusController* c = target.Get()) c->DisplayGetLoginBonus();
    };
    eng::Tween::PunchScale(&stamp->gameObject(), args);
}

// ---- the dialog ----

void LoginBonusController::Fields(eng::Schema<LoginBonusController>& s) {
    s("okParent", &LoginBonusController::okParent);
    s("loginBonusArray", &LoginBonusController::loginBonusArray);
    s("loginBonusAnime", &LoginBonusController::loginBonusAnime);
    s("nextLoginBonusFrame", &LoginBonusController::nextLoginBonusFrame);
    s("getLoginBonusPanel", &LoginBonusController::getLoginBonusPanel);
    s("getLoginBonus", &LoginBonusController::getLoginBonus);
    s("getLoginBonusText", &LoginBonusController::getLoginBonusText);
    s("closeButton", &LoginBonusController::closeButton);
    s.Method("AlreadyAnimation", &LoginBonusController::AlreadyAnimation);
    s.Method("NewLoginBonusTable", &LoginBonusController::NewLoginBonusTable);
    s.Method("DisplayGetLoginBonus", &LoginBonusController::DisplayGetLoginBonus);
    s.Method("OnClick_CheckedLoginBonus", &LoginBonusController::OnClick_CheckedLoginBonus);
    s.Method("OnClick_CloseGetLoginBonusButton", &LoginBonusController::OnClick_CloseGetLoginBonusButton);
    s.Method("OnClick_CloseButton", &LoginBonusController::OnClick_CloseButton);
}

void LoginBonusController::OnDestroy() {
    // Drops a listener still waiting for the network time; it was added with this object as its
    // owner.
    if (AppData* app = AppData::Instance()) app->NetworkTimeAction.RemoveOwner(this);
}

void LoginBonusController::checkWhenTheTimeIsIn(AppData& app) {
    // Keeps at most one listener waiting, however often the check is called before the time
    // arrives.
    if (timeListener && app.NetworkTimeAction.Contains(*timeListener)) return;
    eng::Handle<LoginBonusController> self(this);
    timeListener = app.NetworkTimeAction.Add(
        [self] {
            LoginBonusController* dialog = self.Get();
            AppData* a = AppData::Instance();
            if (!dialog || !a) return;
            // The listener removes itself and clears its id before checking again, so it fires
            // once and the new check is free to register another if the time is still missing.
            if (dialog->timeListener) a->NetworkTimeAction.Remove(*dialog->timeListener);
            dialog->timeListener.reset();
            dialog->CheckLoginBonus();
        },
        this);
}

// The save decides whether a reward is due; without one the dialog stays as it is. With one, the
// dialog is filled from the present table, then the day is counted and stored, and only then does
// the animation start, so leaving the app midway doesn't lose the day.
void LoginBonusController::CheckLoginBonus() {
    AppData* app = AppData::Instance();
    if (!app || !app->IsNetwork()) return;
    if (!app->IsNetworkTime()) {
        if (app->IsWaitingForNetworkTime()) checkWhenTheTimeIsIn(*app);
        return;
    }
    ::SaveData& save = app->SaveData();
    const auto reward = save.CheckLoginBonus(SaveDateTime::JapanCivil(app->NetworkTime()));
    if (!reward) return;
    auto& bullets = app->Db().BulletList();
    if (!bullets.Contains((*reward)[0])) {
        // A day whose table row had no candidate: nothing was given and nothing is announced, but the day
        // counts, so the turn moves on to the next row.
        save.SetCumulativeLogin(save.CumulativeLogin() + 1);
        if (save.CumulativeLogin() % SaveData::LOGIN_BONUS_TABLE_COUNT == 0) save.SetLoginBonusTable();
        eng::Prefs::Instance().Save();
        return;
    }
    state = 0;
    gameObject().SetActive(true);
    if (eng::GameObject* layer = okParent.Get()) layer->SetActive(true);
    if (eng::Text* t = getLoginBonusText.Get()) {
        // The text component holds the format and later the result, so the format is kept before
        // the first overwrite; later openings format from the kept copy.
        if (textFormat.empty()) textFormat = t->text;
        const BulletEntity& bullet = bullets.At((*reward)[0]);
        t->text = Format(textFormat, bullet.Name.value_or(""), (*reward)[1], bullet.Unit.value_or(""));
    }
    if (LoginBonus* cell = getLoginBonus.Get()) cell->Show(*reward, false);
    // This is today's cell, taken before the day is counted. With four cells and 6 days counted, 6
    // % 4 = 2: cells 0 and 1 are stamped, the frame stands on cell 2 and the stored count becomes
    // 7.
    cumulativeLogin = save.CumulativeLogin() % SaveData::LOGIN_BONUS_TABLE_COUNT;
    const auto& table = save.LoginBonusTable();
    for (size_t i = 0; i < table.size() && i < loginBonusArray.size(); ++i)
        if (LoginBonus* cell = loginBonusArray[i].Get())
            cell->Show(table[i], static_cast<int>(i) < cumulativeLogin);
    moveFrameTo(cumulativeLogin);
    save.SetCumulativeLogin(save.CumulativeLogin() + 1);
    // The replacement must come after the cells are filled, since they show the table today's
    // reward came from. With four cells it happens when today's cell is 3.
    if ((cumulativeLogin + 1) % SaveData::LOGIN_BONUS_TABLE_COUNT == 0) save.SetLoginBonusTable();
    eng::Prefs::Instance().Save();
    StartCoroutine(playAfter(1));
}

eng::Routine LoginBonusController::playAfter(float seconds) {
    co_await eng::Wait::Seconds(seconds);
    if (eng::Animator* a = loginBonusAnime.Get()) AnimatorUtil::Play(*a, "NextLoginBonus");
}

// The frame stays where it is when the cell is missing or out of range; a negative cell turns into
// a huge index and fails the same check.
void LoginBonusController::moveFrameTo(int cell) {
    eng::Transform* frame = nextLoginBonusFrame.Get();
    const size_t i = static_cast<size_t>(cell);
    if (!frame || i >= loginBonusArray.size() || !loginBonusArray[i].Get()) return;
    frame->SetPosition(loginBonusArray[i]->transform().position());
}

void LoginBonusController::AlreadyAnimation() {
    // "NextLoginBonus" is played a second time after the announcement, when state is already 1;
    // this check keeps that replay's key frame from stamping the next day's cell.
    if (state != 0) return;
    const size_t i = static_cast<size_t>(cumulativeLogin);
    if (i < loginBonusArray.size())
        if (LoginBonus* cell = loginBonusArray[i].Get()) {
            cell->AlreadyAnimation(this);
            return;
        }
    // With no cell to stamp, the sequence goes straight on to the announcement.
    DisplayGetLoginBonus();
}

void LoginBonusController::DisplayGetLoginBonus() {
    if (state != 0) return;
    if (eng::GameObject* panel = getLoginBonusPanel.Get()) panel->SetActive(true);
}

void LoginBonusController::OnClick_CloseGetLoginBonusButton() {
    if (eng::Animator* a = loginBonusAnime.Get()) AnimatorUtil::Play(*a, "Default");
    if (eng::GameObject* panel = getLoginBonusPanel.Get()) panel->SetActive(false);
    StartCoroutine(afterAnnouncement());
}

eng::Routine LoginBonusController::afterAnnouncement() {
    co_await eng::Wait::Seconds(0.5f);
    // From here the member means the next day's cell and may equal the table size: after cell 3 of
    // four it is 4, which the modulo below turns into cell 0.
    cumulativeLogin += 1;
    moveFrameTo(cumulativeLogin % SaveData::LOGIN_BONUS_TABLE_COUNT);
    if (eng::Button* b = closeButton.Get()) b->gameObject().SetActive(true);
    // This call must come before state becomes 1: with 0 it plays the closing animation, with 1
    // the same method would close the dialog at once.
    OnClick_CheckedLoginBonus();
    state = 1;
}

// Serves both the sequence and the button: state 1 closes the dialog, while state 0 picks the
// animation by whether the advanced cell has wrapped round to the start of a table.
void LoginBonusController::OnClick_CheckedLoginBonus() {
    if (state == 1) {
        OnClick_CloseButton();
        return;
    }
    if (state != 0) return;
    eng::Animator* a = loginBonusAnime.Get();
    if (cumulativeLogin % SaveData::LOGIN_BONUS_TABLE_COUNT != 0) {
        if (a) AnimatorUtil::Play(*a, "NextLoginBonus");
        return;
    }
    if (a) AnimatorUtil::Play(*a, "SetNewLoginBonus");
    if (AppData* app = AppData::Instance()) {
        app->SaveData().SetLoginBonusTable();
        eng::Prefs::Instance().Save();
    }
}

// Reads the table from the save when the key frame fires, so SetLoginBonusTable must have run by
// then.
void LoginBonusController::NewLoginBonusTable() {
    AppData* app = AppData::Instance();
    if (!app) return;
    const auto& table = app->SaveData().LoginBonusTable();
    for (size_t i = 0; i < table.size() && i < loginBonusArray.size(); ++i)
        if (LoginBonus* cell = loginBonusArray[i].Get()) cell->Show(table[i], false);
}

// Undoes both activations made in CheckLoginBonus: the dialog itself and the layer okParent.
void LoginBonusController::OnClick_CloseButton() {
    gameObject().SetActive(false);
    if (eng::GameObject* layer = okParent.Get()) layer->SetActive(false);
}
