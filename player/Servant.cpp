/*
 * Takes a companion from waiting, through joining, to its last jump. Init fills the sprite table,
 * SwitchValue spends a dumpling and moves nowState to AfterSwitch, and from then on OnFrame picks
 * one of three paths: the final walk, standing still after it, or the ordinary gimmick frame.
 * clearTargetPos carries that choice: once finalWalk has set it, the ordinary frame no longer
 * runs. Walking speed and contact distance are world values scaled by the canvas, while the checks
 * against the stage's height use local positions.
 */
#include "player/Servant.h"

#include <cmath>

#include "core/AnimatorUtil.h"
#include "core/AppData.h"
#include "core/GameFormat.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "player/ZadovaManager.h"
#include "stage/IStage.h"

// The weapon is disposed while the companion's members still exist; the unique_ptr frees it only
// after this body has run.
Servant::~Servant() {
    if (equipWeapon) equipWeapon->Dispose();
}

// The name is a folder in SpritePathFormat, so it must match the resource tree. A value outside
// the enum falls through to Monkey.
const char* Servant::TypeName(servantType type) {
    switch (type) {
        case servantType::Monkey:
            return "Monkey";
        case servantType::Bird:
            return "Bird";
        case servantType::Dog:
            return "Dog";
    }
    return "Monkey";
}

// The texts are function statics, so the returned reference stays valid after the call.
const std::string& Servant::RefusalText(servantType type) {
    static const std::string dog = "きびだんごがほしいワン...";
    static const std::string bird = "お腰につけたきびだんご...\nって持ってないじゃない！";
    static const std::string monkey = "きびだんごくれたら手伝うウキ";
    switch (type) {
        case servantType::Dog:
            return dog;
        case servantType::Bird:
            return bird;
        case servantType::Monkey:
            break;
    }
    return monkey;
}

int Servant::FaceBodyId(servantType type) {
    switch (type) {
        case servantType::Dog:
            return 9;
        case servantType::Bird:
            return 11;
        case servantType::Monkey:
            break;
    }
    return 10;
}

// Falls back to 1 without a controller or canvas, which leaves distances and speeds unscaled. With
// a scale of 0.01, contactDistance is 1.5 and the default speed of 300 becomes 3.
float Servant::canvasScale() const {
    IStage* gc = gameController.Get();
    const eng::RectTransform* canvas = gc ? gc->CanvasRect.Get() : nullptr;
    return canvas ? canvas->localScale().x : 1.0f;
}

float Servant::contactDistance() const { return 150 * canvasScale(); }
float Servant::realSpeed() const { return speed * canvasScale(); }

// The base init runs first, so on false the companion is already bound to the stage and spriteDict
// may be partly filled; it must not be used then. For a Dog, key 4 loads
// "Sprites/S5/Servants/Dog/Default/4".
bool Servant::Init(IStage& controller, int sequance, int floorId) {
    init(controller, sequance, controller.StageScale.x, maxHp(), floorId);
    SetNowFloor(floorId);
    spriteDict.clear();
    for (int key : SPRITE_KEYS) {
        const std::string path = Format(SpritePathFormat, TypeName(imageType), key);
        auto sprite = eng::Resources::Load<eng::Sprite>(path);
        if (!sprite) {
            eng::LogError("Servant ", TypeName(imageType), " [sequence_no=", sequance, "]: no sprite ", path,
                          "; the companion is left out");
            return false;
        }
        spriteDict[key] = std::move(sprite);
    }
    // Key 2 is among SPRITE_KEYS, so the first picture is sure to be in the table.
    directionTenKey = 2;
    changeSpriteValue();
    return true;
}

// An unknown key keeps the picture already shown instead of clearing it.
void Servant::showSprite(int key) {
    eng::Image* image = thisImage.Get();
    auto it = spriteDict.find(key);
    if (image && it != spriteDict.end()) image->sprite = it->second;
}

void Servant::changeSpriteValue() { showSprite(directionTenKey); }

void Servant::Anime_DefaultImage() { showSprite(2); }

void Servant::Anime_JumpImage() {
    eng::Image* image = thisImage.Get();
    if (image && !jumpSprite.empty()) image->SetSpriteByPath(jumpSprite);
}

// Only a waiting companion reacts, so a second tap after joining cannot spend another dumpling.
void Servant::SwitchValue() {
    if (nowState != GimmickCharaState::BeforeSwitch) return;
    IStage* gc = gameController.Get();
    if (!gc) return;
    if (gc->IsMomotaro && gc->KeyCount > 0) {
        // The count is lowered before SetKibidangoCount is called, and the state changes before
        // the effect is looked up: a companion without an effect object still joins.
        --gc->KeyCount;
        gc->SetKibidangoCount();
        nowState = GimmickCharaState::AfterSwitch;
        destroyTouchArea();
        eng::Image* image = thisImage.Get();
        eng::Transform* first =
            image && image->transform().childCount() > 0 ? image->transform().GetChild(0) : nullptr;
        eng::Transform* effect = first && first->childCount() > 0 ? first->GetChild(0) : nullptr;
        if (effect) {
            anime.Reset(effect);
            // Under the overlay container the effect no longer moves with the body, so updateValue
            // repositions it on each call.
            if (eng::Transform* over = gc->OverLayEffectContainer.Get()) effect->SetParent(over, true);
            effect->gameObject().SetActive(true);
            joinEffectTimer.emplace(JOIN_EFFECT_TIME);
        }
        return;
    }
    // isExecute stays set until the window's callback clears it, so repeated taps do not stack
    // windows.
    if (isExecute) return;
    isExecute = true;
    std::vector<SpriteColor> face;
    // Without a ZadovaManager the list stays empty and the text is shown with no face.
    if (auto* followers = dynamic_cast<ZadovaManager*>(gc->Followers()))
        face.emplace_back(followers->GetFaceImage(ZadovaManager::ImagePattern::Body, FaceBodyId(imageType)),
                          eng::Color::white());
    // The window may outlive the companion; through the handle its callback then does nothing.
    eng::Handle<Servant> self(this);
    gc->DisplayTextWindow(TextSentencesData({RefusalText(imageType)}, face,
                                            [self] {
                                                if (Servant* s = self.Get()) s->isExecute = false;
                                            }),
                          false);
}

void Servant::setVelocity(eng::Vec2 v) {
    if (eng::Rigidbody2D* body = parentRigid.Get()) body->SetVelocity(v);
}

eng::Vec3 Servant::bodyPos() const {
    if (eng::RectTransform* body = bodyAreaRect()) return body->position();
    return parent() ? parent()->position() : transform().position();
}

std::optional<eng::Vec3> Servant::playerBodyPos() const {
    IStage* gc = gameController.Get();
    eng::Transform* body = gc ? gc->PlayerBodyAreaRect() : nullptr;
    if (!body) return std::nullopt;
    return body->position();
}

// Stops when the controller, player or parent is missing, so an old velocity does not carry on.
// With the player 3 right and 4 up, speed 3 and contact distance 1.5, the distance is 5 and the
// velocity (1.8, 2.4).
void Servant::moveToPlayer() {
    IStage* gc = gameController.Get();
    auto player = playerBodyPos();
    eng::Transform* p = parent();
    if (!gc || !player || !p) return setVelocity({0, 0});
    const eng::Vec3 me = bodyPos();
    eng::Vec2 to{player->x - me.x, player->y - me.y};
    if (to.magnitude() <= contactDistance()) return setVelocity({0, 0});
    eng::Vec2 v = to.normalized() * realSpeed();
    // Only the vertical part is dropped here; the sideways part is not stretched to make up for
    // it.
    if (p->localPosition().y >= gc->SceneSizeY() * 9.5f + IStage::SCENE_OFFSET_Y) v.y = 0;
    setVelocity(v);
}

// Needs a joined companion. A clear starts the walk wherever the player is; during play the player
// must have reached 9.65 scene heights, for example 9650 when SceneSizeY is 1000.
bool Servant::finalWalkDue() const {
    IStage* gc = gameController.Get();
    if (!gc || nowState != GimmickCharaState::AfterSwitch) return false;
    const auto status = gc->NowGameStatus();
    if (status == ConstValue::GameStatus::GameClear) return true;
    const eng::RectTransform* player = gc->PlayerRect.Get();
    return status == ConstValue::GameStatus::Playing && player &&
           player->localPosition().y >= gc->SceneSizeY() * 9.65f;
}

void Servant::finalWalk() {
    IStage* gc = gameController.Get();
    eng::Transform* p = parent();
    if (!gc || !p) return;
    p->SetLocalEulerAngles(eng::Vec3::zero());
    // The target is worked out once, in the parent's local space: the default jumpPosX of 0.5
    // gives x = 375. Setting it also makes IsFinalWalk true.
    if (!clearTargetPos)
        clearTargetPos = eng::Vec3{jumpPosX * 750, gc->SceneSizeY() * jumpPosY + IStage::SCENE_OFFSET_Y, 0};
    const eng::Vec3 at = p->localPosition();
    const eng::Vec2 to{clearTargetPos->x - at.x, clearTargetPos->y - at.y};
    // Within 50 local units counts as arrived, so the companion does not swing to and fro around
    // the exact point.
    if (to.magnitude() > 50) {
        setVelocity(to.normalized() * realSpeed());
        changeImage();
        return;
    }
    setVelocity({0, 0});
    eng::Animator* jump = jumpAnime.Get();
    // finalWalk keeps running after arrival, so this check keeps a running jump from being
    // restarted each frame.
    if (jump && (AnimatorUtil::IsPlay(*jump, "Start") || AnimatorUtil::IsPlay(*jump, "Jump"))) return;
    if (eng::Image* image = thisImage.Get()) image->transform().SetLocalScale({1, 1, 1});
    if (jump) AnimatorUtil::Play(*jump, "Start");
    showSprite(2);
}

// Both special paths call Character::OnFrame directly and so bypass GimmickCharacter::OnFrame. The
// middle one covers a walk that has begun but is no longer due, for instance when the player goes
// back down: the companion stands still instead of following again.
void Servant::OnFrame() {
    if (finalWalkDue()) {
        Character::OnFrame();
        finalWalk();
        return;
    }
    if (clearTargetPos) {
        Character::OnFrame();
        setVelocity({0, 0});
        return;
    }
    GimmickCharacter::OnFrame();
}

void Servant::afterSwitchValue() {
    moveAndUseWeaponProcess();
    changeImage();
}

void Servant::updateValue() {
    eng::Transform* effect = anime.Get();
    eng::Image* image = thisImage.Get();
    if (effect && image && image->transform().childCount() > 0)
        effect->SetPosition(image->transform().GetChild(0)->position());
    if (effect && joinEffectTimer && joinEffectTimer->CheckElapd()) {
        // Resetting the timer makes the hiding happen once.
        joinEffectTimer.reset();
        effect->gameObject().SetActive(false);
    }
    if (equipWeapon) equipWeapon->UpdateValue();
}

// The velocity is cleared but not saved; after Restart the next movement step sets it anew. The
// restart is registered through a handle, so a companion destroyed during the pause is skipped.
void Servant::Pause() {
    Character::Pause();
    setVelocity({0, 0});
    if (equipWeapon) equipWeapon->Pause();
    if (IStage* gc = gameController.Get()) {
        eng::Handle<Servant> self(this);
        gc->PauseRestartAction.Add([self] {
            if (Servant* s = self.Get()) s->Restart();
        });
    }
}

void Servant::Restart() {
    Character::Restart();
    if (equipWeapon) equipWeapon->Restart();
}
