/*
 * Connects stage events to texts and stage flags. The Init methods only store data or prepare
 * pictures and text; the effects come later, from trigger callbacks or the stage's StartAction.
 * Trigger callbacks can repeat while the player stays inside, so each object that acts on them has
 * its own way to act once: a flag, a disabled collider or its own destruction.
 */
#include "gimmicks/StageTexts.h"

#include "engine/physics/Collider2D.h"
#include "gimmicks/GimmickParams.h"
#include "gimmicks/SerifLines.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Signboard);
ENG_REGISTER_COMPONENT(SerifArea);
ENG_REGISTER_COMPONENT(StartSerif);
ENG_REGISTER_COMPONENT(Goal);
ENG_REGISTER_COMPONENT(StopTimeLine);

void Signboard::Init(int serifId) {
    eng::Text* t = text.Get();
    if (!t) return;
    t->text = serif_lines::PadSignText(serif_lines::FirstLine(serifId).value_or(""));
    t->SetEnabled(true);
}

void SerifArea::OnTriggerEnter2D(eng::Collider2D&) {
    using T = ConstValue::GimmickTarget;
    // An area without a Serif entry in its list stays inert.
    if (executeFlag || !TargetPatternAndIdList.Find(static_cast<int>(T::Serif))) return;
    const std::vector<float>* dismiss = TargetPatternAndIdList.Find(static_cast<int>(T::DissolutionZadova));
    bool dissolution = dismiss && !dismiss->empty() && static_cast<int>(dismiss->front()) == 1;
    // The handler's result decides whether the area is spent: if it returns false, the next entry
    // tries again.
    if (TrigerAction) executeFlag = TrigerAction(TargetPatternAndIdList, dissolution);
}

void StartSerif::Init(IStage& controller, int serif, int image) {
    gameController = &controller;
    serifId = serif;
    imageId = image;
    eng::Handle<StartSerif> self(this);
    // The stage may outlive this object, so the registered action holds a handle and does nothing
    // once the object is gone.
    controller.StartAction.Add([self] {
        if (StartSerif* s = self.Get()) s->show();
    });
}

// The object removes itself when the text window finishes; if the text is missing it simply stays,
// showing nothing.
void StartSerif::show() {
    IStage* gc = gameController.Get();
    auto speech = serif_lines::FirstSpeech(serifId);
    if (!gc || !speech) return;
    // The follower's face comes with the followers' faces; the text is told without it until then.
    eng::Handle<eng::GameObject> self(&gameObject());
    gc->DisplayTextWindow(
        *speech,
        [self] {
            if (eng::GameObject* o = self.Get()) eng::GameObject::Destroy(o);
        },
        false);
}

void Goal::Init(IStage& controller, std::optional<int> imageId) {
    gameController = &controller;
    if (!imageId) return;
    if (auto* image = GetComponent<eng::Image>()) {
        image->SetSpriteByPath(ConstValue::PARTS_IMAGE_PATH + std::to_string(*imageId));
        image->SetEnabled(true);
    }
}

void Goal::reach(eng::Collider2D&) {
    IStage* gc = gameController.Get();
    auto* own = GetComponent<eng::Collider2D>();
    // The disabled collider is the mark that the goal has been reached, so later enter or stay
    // calls stop here.
    if (!gc || !own || !own->enabled()) return;
    own->SetEnabled(false);
    gc->GoalFlag = true;
    eng::Vec3 p = transform().localPosition();
    float height = 0;
    if (auto* rt = gameObject().rectTransform()) height = rt->rect().height;
    // The player's target is one scaled height above the goal: at y 100, height 50 and scale 2 it
    // is y 200. Without a rect the height is 0 and the target is the goal itself.
    gc->GoalMovePoint = std::vector<eng::Vec3>{{p.x, p.y + height * transform().localScale().y, 0}};
}

void StopTimeLine::Init(IStage& controller, int dir) {
    gameController = &controller;
    direction = dir;
}

// Standing exactly on the line counts as passed; a direction outside 1 to 4 never does.
bool StopTimeLine::IsPassed(int dir, eng::Vec3 line, eng::Vec3 player) {
    switch (dir) {
        case 1:
            return line.y <= player.y;
        case 2:
            return player.y <= line.y;
        case 3:
            return line.x <= player.x;
        case 4:
            return player.x <= line.x;
        default:
            return false;
    }
}

// Touching the line is not enough, so the position is tested on every stay call until the player
// is past it.
void StopTimeLine::OnTriggerStay2D(eng::Collider2D&) {
    IStage* gc = gameController.Get();
    // Destruction may still be pending when another stay call arrives; the flags are not set a
    // second time.
    if (!gc || gameObject().isDestroyRequested()) return;
    eng::RectTransform* player = gc->PlayerRect.Get();
    if (!player || !IsPassed(direction, transform().localPosition(), player->localPosition())) return;
    gc->SetStopTimeFlag(true);
    gc->StopStaminaFlag = true;
    eng::GameObject::Destroy(&gameObject());
}
