/*
 * Drives a container that flips between closed and open and hands out its contents once. Init
 * keeps the row and the callbacks, announces held followers to the stage and may start a rattle
 * timer, which Update polls. Locker::SwitchValue flips openFlag on each call, while executeFlag
 * lets release run on the first opening only. DontCloseLocker uses that same flag to ignore later
 * taps, and after opening it moves its hard colliders to wall layers.
 */
#include "gimmicks/Locker.h"

#include <cmath>

#include "core/AppData.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "gimmicks/GimmickParams.h"
#include "gimmicks/SerifLines.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Locker);
ENG_REGISTER_COMPONENT(DontCloseLocker);

using T = ConstValue::GimmickTarget;

void Locker::Init(const GimmickEntity& row, CreateEnemyAction createEnemy, CreateZadovaAction createZadova,
                  IStage& controller, int floor) {
    targetList = row;
    createEnemyAction = std::move(createEnemy);
    createZadovaAction = std::move(createZadova);
    gameController = &controller;
    spriteList.assign(2, nullptr);
    // Held followers are added to the stage's count here, and release takes one off for each it
    // creates.
    auto followers = gimmick_params::Ids(row, T::CreateZadova);
    if (followers && controller.Followers())
        controller.Followers()->ChangeGimmickCreateZadovaCount(static_cast<int>(followers->size()));
    bool holdsSomeone = followers || gimmick_params::Has(row, T::CreateEnemy);
    if (soundAnime && gimmick_params::FirstId(row, T::Flag) == 1 && holdsSomeone) {
        if (eng::AudioSource* rattle = sound.Get()) {
            AppData* app = AppData::Instance();
            const float volume = app ? app->GetSeVolume() : 0;
            rattle->SetEnabled(volume > 0);
            rattle->volume = volume;
            rattle->maxDistance = controller.SceneSizeY() * transform().lossyScale().y * 1.2f;
        }
        // The draws nest: low is at most 300 and high at least 300, so the last draw lies between
        // them and the interval comes out between 1500 and 3000. With low 100 and high 900 it is
        // 1600 to 2400.
        float low = eng::Random::Range(0.0f, 300.0f);
        float high = eng::Random::Range(300.0f, 1500.0f);
        soundTimer.emplace(eng::Random::Range(low, high) + 1500.0f);
    }
    if (auto se = gimmick_params::FirstId(row, T::Sound)) soundSe.LoadGimmickSe(*se);
    floorId = floor;
    showImage();
    if (eng::Collider2D* wall = wallCollider.Get())
        if (auto pattern = gimmick_params::First(row, T::CheckPattern)) wall->SetEnabled(*pattern > 0);
}

void Locker::showImage() {
    eng::Image* image = ThisImage.Get();
    if (!image) return;
    // A sprite is loaded the first time its state is shown, closed from the first ImageId and open
    // from the second. With a single id the closed picture stays up after opening.
    size_t state = openFlag ? 1 : 0;
    if (spriteList.size() < 2) spriteList.assign(2, nullptr);
    if (!spriteList[state]) {
        auto ids = gimmick_params::IdsOrEmpty(targetList, T::ImageId);
        if (state < ids.size())
            spriteList[state] =
                eng::Resources::Load<eng::Sprite>(ConstValue::PARTS_IMAGE_PATH + std::to_string(ids[state]));
    }
    if (spriteList[state]) image->SetSprite(spriteList[state]);
}

void Locker::Update() {
    if (!soundTimer) return;
    IStage* gc = gameController.Get();
    using S = ConstValue::GameStatus;
    S status = gc ? gc->NowGameStatus() : S::Playing;
    // Once the game has ended the timer is dropped, so this branch runs once and Update then
    // returns at its first line.
    if (status == S::GameClear || status == S::Hp0 || status == S::TimeOver) {
        soundTimer.reset();
        if (eng::Animator* anime = soundAnime.Get()) anime->gameObject().SetActive(false);
        return;
    }
    if (!soundTimer->CheckElapd()) return;
    if (eng::Animator* anime = soundAnime.Get()) anime->Play("Sound");
    if (eng::AudioSource* rattle = sound.Get(); rattle && rattle->enabled()) rattle->Play();
}

void Locker::SwitchValue() {
    openFlag = !openFlag;
    if (openFlag && !executeFlag) {
        if (eng::Animator* anime = soundAnime.Get()) anime->Play("Default");
        soundTimer.reset();
        // Set before release, so a call back into SwitchValue from one of its actions can't hand
        // the contents out twice.
        executeFlag = true;
        release();
    }
    soundSe.Play();
    showImage();
}

void Locker::release() {
    IStage* gc = gameController.Get();
    if (!gc || !targetList.TargetPatternAndIdList) return;
    eng::Vec3 here = transform().localPosition();
    for (const auto& [key, values] : *targetList.TargetPatternAndIdList) {
        switch (static_cast<T>(key)) {
            case T::CreateEnemy:
                for (float v : values)
                    if (createEnemyAction)
                        createEnemyAction(static_cast<int>(v), {here.x, here.y - 1, here.z});
                break;
            case T::GetItem:
                for (float v : values) {
                    // A draw of 0 or less hands out nothing.
                    int item = gc->DrawPoolItem(static_cast<int>(v));
                    if (item > 0)
                        gc->PopItemTriggerAction(true, static_cast<ConstValue::PopItem>(item), nullptr);
                }
                break;
            case T::CreateZadova:
                for (float v : values) {
                    std::optional<GimmickEntity> row = gc->PoolGimmickRow(static_cast<int>(v));
                    if (!row) continue;
                    row->SceneId = gc->GetNowPosSceneId(here);
                    // The anchors are fractions, set on a local copy of the row: x 100 on a canvas
                    // 400 wide gives 0.25, and a height of 2.3 sections gives 0.3. Subtracting the
                    // floor also keeps negative heights in range, as -0.25 becomes 0.75.
                    row->SceneAnchorMinX = row->SceneAnchorMaxX = here.x / gc->CanvasWidth();
                    float y = (here.y - 1 - IStage::SCENE_OFFSET_Y) / gc->SceneSizeY();
                    row->SceneAnchorMinY = row->SceneAnchorMaxY = y - std::floor(y);
                    if (createZadovaAction) createZadovaAction(*row);
                    if (gc->Followers()) {
                        gc->Followers()->ChangeGimmickCreateZadovaCount(-1);
                        gc->Followers()->RescueNewZadova();
                    }
                }
                break;
            case T::Serif:
                for (float v : values)
                    if (auto line = serif_lines::FirstLine(static_cast<int>(v)))
                        gc->DisplayTextWindow({*line}, nullptr, false);
                break;
            default:
                break;
        }
    }
}

void DontCloseLocker::SwitchValue() {
    if (executeFlag) return;
    Locker::SwitchValue();
    using L = ConstValue::GameLayer;
    for (auto* collider : gameObject().GetComponentsInChildren<eng::Collider2D>(true)) {
        eng::GameObject& obj = collider->gameObject();
        // A hard object with two colliders is met twice, but the second time its layer is already
        // the wall's and nothing matches.
        if (obj.layer() == static_cast<int>(L::HardGimmick1F))
            obj.SetLayer(static_cast<int>(L::Wall1F));
        else if (obj.layer() == static_cast<int>(L::HardGimmick2F))
            obj.SetLayer(static_cast<int>(L::Wall2F));
        else if (obj.layer() == static_cast<int>(L::SoftGimmick)) {
            collider->SetEnabled(false);
            eng::GameObject::Destroy(collider);
        }
    }
}
