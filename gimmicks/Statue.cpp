/*
 * Runs a statue through the steps its caller triggers: LightUp, Create and Complete. The picture
 * and the light have separate lives, because Init moves the light to the overlay; each step
 * therefore fetches the light again through its handle and copes with its absence. Complete must
 * come last, as it ends with both objects destroyed.
 */
#include "gimmicks/Statue.h"

#include "gimmicks/GimmickFactory.h"
#include "stage/IEnemyManager.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Statue);

void Statue::Init(IStage& gc, int statueId) {
    gameController = eng::Handle<IStage>(&gc);
    id = statueId;
    if (eng::GameObject* tagged = gimmick_factory::FindTagged(gameObject(), "Image"))
        if (auto* image = tagged->GetComponent<eng::Image>())
            image->SetSpriteByPath(IMAGE_PATH + std::to_string(id));
    // The light keeps its world position under the new parent, but no longer follows or dies with
    // the statue.
    if (auto* light = lightImage.Get())
        if (eng::Transform* overlay = gc.OverLayObjContainer.Get())
            light->transform().SetParent(overlay, true);
}

void Statue::LightUp(float alpha) {
    eng::Image* light = lightImage.Get();
    if (!light) return;
    light->color = {1, 1, 1, alpha};
    if (eng::Transform* effect = light->transform().GetChild(0)) effect->gameObject().SetActive(true);
}

void Statue::Create() {
    if (IsExecute) return;
    // Set before the stage is looked up, so IsSummoned is true after the first call even if no
    // stage was there to create the enemy.
    IsExecute = true;
    IStage* gc = gameController.Get();
    if (!gc) return;
    if (gc->Enemies()) gc->Enemies()->CreateEnemyByKeyAndPos(id, transform().localPosition());
    gc->RemoveCanvasList(1, &transform());
    // Only the picture goes; the statue itself must stay alive to run the rise routine later.
    if (eng::Transform* picture = transform().GetChild(0)) picture->gameObject().SetActive(false);
}

void Statue::Complete() {
    if (IStage* gc = gameController.Get()) gc->StatueDict.erase(id);
    StartCoroutine(rise());
}

eng::Routine Statue::rise() {
    // 30 units a frame until it has risen a whole screen height above where it shone.
    float start = lightImage ? lightImage->transform().position().y : 0;
    // The test comes before each step: after 44 steps the light is 1320 up, not yet past 1334, so
    // a 45th takes it to 1350 and the loop ends.
    while (true) {
        eng::Image* light = lightImage.Get();
        if (!light || light->transform().position().y - start > RISE_HEIGHT) break;
        eng::Vec3 p = light->transform().position();
        light->transform().SetPosition({p.x, p.y + RISE_STEP, p.z});
        co_await eng::Wait::NextFrame();
    }
    // Destroyed by itself, since under the overlay it would survive the statue.
    if (eng::Image* light = lightImage.Get()) eng::GameObject::Destroy(&light->gameObject());
    eng::GameObject::Destroy(&gameObject());
}
