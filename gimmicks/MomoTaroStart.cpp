/*
 * Moves a peach along a list of points and gives it out as an item once. The peach handle is the
 * shared state: Init clears it when the conditions fail, TriggerAction clears it on pick-up, and
 * both Update and TriggerAction do nothing without it. MomoTaroPeach forwards taps and touches to
 * TriggerAction.
 */
#include "gimmicks/MomoTaroStart.h"

#include "core/AppData.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(MomoTaroStart);
ENG_REGISTER_COMPONENT(MomoTaroPeach);

void MomoTaroStart::Init(IStage& controller) {
    gameController.Reset(&controller);
    AppData* app = AppData::Instance();
    const float fill = app ? app->SaveData().MomotaroMagnification() : 0;
    if (fill >= MIN_MAGNIFICATION && controller.KeyCount != 0) return;
    if (eng::RectTransform* p = peach.Get()) eng::GameObject::Destroy(&p->gameObject());
    peach.Reset();
}

void MomoTaroStart::TriggerAction() {
    IStage* gc = gameController.Get();
    eng::RectTransform* p = peach.Get();
    if (isPause || !p || !gc) return;
    eng::GameObject::Destroy(&p->gameObject());
    // Cleared before the item is handed out, so a tap and a touch in the same frame give one item.
    peach.Reset();
    gc->PopItemTriggerAction(true, ConstValue::PopItem::MomotaroPeach, nullptr);
}

void MomoTaroStart::Update() {
    IStage* gc = gameController.Get();
    eng::RectTransform* p = peach.Get();
    if (!gc || !p || isPause || index >= static_cast<int>(pointArray.size())) return;
    using S = ConstValue::GameStatus;
    const S status = gc->NowGameStatus();
    if (status != S::GameClear && status != S::Hp0 && status != S::TimeOver && status != S::Playing) return;
    const eng::Vec2 to = pointArray[static_cast<size_t>(index)] - p->anchoredPosition;
    // The step is per frame: force 4 at scale 0.5 moves 2. A remainder no longer than that snaps
    // to the point, so the peach doesn't swing past it.
    const float step = force * transform().lossyScale().x;
    p->anchoredPosition = to.magnitude() <= step ? pointArray[static_cast<size_t>(index)]
                                                 : p->anchoredPosition + to.normalized() * step;
    // Within 20 of a point the next one is aimed at; after the last, index equals the size and the
    // peach rests.
    if (eng::Vec2::Distance(p->anchoredPosition, pointArray[static_cast<size_t>(index)]) <= 20) ++index;
}

void MomoTaroStart::OnGamePause(bool pause) {
    GamePause::OnGamePause(pause);
    if (!pause) return;
    isPause = true;
    if (IStage* gc = gameController.Get()) {
        // The resume callback may outlive this component, hence a handle instead of this.
        eng::Handle<MomoTaroStart> self(this);
        gc->PauseRestartAction.Add([self] {
            if (MomoTaroStart* m = self.Get()) m->isPause = false;
        });
    }
}

void MomoTaroPeach::SwitchValue() {
    if (MomoTaroStart* start = parentScript.Get()) start->TriggerAction();
}

void MomoTaroPeach::OnTriggerStay2D(eng::Collider2D& other) {
    if (other.gameObject().layer() != static_cast<int>(ConstValue::GameLayer::Player1F)) return;
    if (MomoTaroStart* start = parentScript.Get()) start->TriggerAction();
}
