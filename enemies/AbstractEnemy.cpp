// The enemy base: set-up, floors, the frame, sleeping and waking, pause.
#include "enemies/AbstractEnemy.h"

#include <limits>

#include "core/AnimatorUtil.h"
#include "core/AppData.h"
#include "enemies/EnemySearchArea.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "player/Player.h"
#include "screens/Guage.h"
#include "stage/IStage.h"

using GS = ConstValue::GameStatus;

// The order of the steps matters. popData is stored before the pictures take their path and colour
// from it, hp before initHpGuage reads it, and gameController before changeNowFloor moves the
// floor canvases. The root is scaled before the gauge and the shadow copy its scale.
void AbstractEnemy::EnemyOption(const EnemyEntity& enemyData, const PopEnemyEntity& popData, int sceneId,
                                int sequenceNo, float speed, float scale, IStage& gameController,
                                DeadActionDelegate deadAction, DeadDelayActionDelegate deadActionDelay,
                                float maxDistance) {
    this->enemyData = enemyData;
    this->popData = popData;
    this->sceneId = sceneId;
    this->speed = speed;
    // The root is the parent body's transform when there is one, otherwise the topmost transform
    // of the hierarchy. Code that scales or re-layers the whole enemy reaches it through parent().
    rootObj =
        eng::Handle<eng::Transform>(ParentRigidBody ? &ParentRigidBody->transform() : transform().root());
    if (eng::Transform* root = parent()) root->SetLocalScale({scale, scale, 1});
    this->sequenceNo = sequenceNo;
    hp = enemyData.Hp;
    if (auto* search = SearchCollider.Get()) search->SetRadius(enemyData.SearchRange);

    // Attack areas: one takes the row's range; two are first set apart along y when they sit at the centre.
    if (AttackColliderList.size() == 1) {
        if (auto* c = AttackColliderList[0].Get()) c->SetRadius(enemyData.AttackRange);
    } else if (AttackColliderList.size() == 2) {
        for (size_t i = 0; i < 2; ++i) {
            eng::CircleCollider2D* c = AttackColliderList[i].Get();
            if (!c) continue;
            eng::Transform& t = c->transform();
            // Each area is tested on its own, so one placed elsewhere keeps its position. With an
            // offset of 5 the first area goes to y = 5 and the second to y = -5.
            if (t.localPosition() == eng::Vec3{}) {
                float d = pairedAttackAreaOffset();
                t.SetLocalPosition({0, i == 0 ? d : -d, 0});
            }
            c->SetRadius(enemyData.AttackRange);
        }
    }

    this->gameController = eng::Handle<IStage>(&gameController);
    ChangeAttackCollider(AttackColliderState::Wait);
    if (auto* search = SearchCollider ? SearchCollider->GetComponent<EnemySearchArea>() : nullptr) {
        searchArea = eng::Handle<EnemySearchArea>(search);
        search->Init(gameController, enemyData.ExitSearchFlag, enemyData.EnemySearchFlag, *this);
    }
    this->deadAction = std::move(deadAction);
    this->deadActionDelay = std::move(deadActionDelay);

    for (auto& source : SeList)
        if (auto* s = source.Get()) s->maxDistance = maxDistance;

    if (auto* canvasRect = EnemyCanvasRect.Get()) {
        if (auto* own = gameObject().rectTransform()) canvasRect->sizeDelta = own->rect().size();
        canvasRect->pivot.y = 0;
        canvasRect->SetLocalPosition({});
    }

    // Image set: the row's only entry, or one drawn at random.
    const std::vector<std::string> paths = popData.ImagePath.value_or(std::vector<std::string>{});
    // An empty list leaves imagePath as it was.
    if (paths.size() == 1)
        imagePath = paths[0];
    else if (!paths.empty())
        imagePath = paths[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(paths.size())))];
    changeSprite("/default", "/default_base");

    // Start animations: only the row's one stays.
    for (size_t i = 0; i < StartAnimationList.size(); ++i) {
        // Removed entries become null and the list keeps its length, so StartAnimationIndex still
        // points at the kept one. An index outside the list, such as -1, removes them all, and
        // keptStartAnimation then returns null.
        if (static_cast<int>(i) == enemyData.StartAnimationIndex) continue;
        if (auto* a = StartAnimationList[i].Get()) eng::GameObject::Destroy(&a->gameObject());
        StartAnimationList[i] = nullptr;
    }
    if (eng::Animator* kept = keptStartAnimation()) {
        for (eng::Image* image : kept->gameObject().GetComponentsInChildren<eng::Image>(true)) {
            const std::string& name = image->gameObject().name;
            // The file follows from the object's name: an object called "head" loads
            // startAnimation_head, so renaming these objects breaks the lookup.
            image->SetSpriteByPath(IMAGE_PATH + imagePath + "/StartAnimations/startAnimation_" + name);
            if (!image->gameObject().children().empty() && name.size() <= 3)
                image->color = popData.GetColor();
        }
    }

    if (!enemyData.EnterSwampFlag)
        if (auto* water = WaterImage ? WaterImage->GetComponent<eng::BoxCollider2D>() : nullptr)
            water->SetIsTrigger(false);

    hitWeaponList.clear();
    setUpdateFlagAndActionList();
    setUpdateFlagAndActionListLast();
    initHpGuage();

    if (popData.FloorId != nowFloor) changeNowFloor(popData.FloorId);
    if (popData.FloorId > 1)
        if (eng::Transform* root = parent(); root && root->childCount() > 0)
            if (auto* canvas = root->GetChild(0)->GetComponent<eng::Canvas>())
                canvas->sortingLayerName =
                    ConstValue::Name(static_cast<ConstValue::SortingLayerFloor>(popData.FloorId));
    bool shadowed = gameController.ShadowFlag();
    if (shadowed && ShadowImage)
        if (eng::Transform* root = parent()) {
            // OnFrame lets the shadow follow the root only during play, so it is placed here to
            // fit before play begins as well.
            ShadowImage->transform().SetPosition(root->position());
            ShadowImage->transform().SetLocalScale(root->localScale());
        }

    gameObject().SetActive(true);
    if (eng::Transform* root = parent()) root->gameObject().SetLayer(nowFloor == 2 ? 12 : 9);
    moveFlag = true;
    if (auto* shadow = ShadowImage.Get()) shadow->SetEnabled(shadowed);
    // Has to follow the shadow switch above, because the patterns decide on the shadow again
    // through setIsHideImage, which also takes hiding and water into account. If play is already
    // running, an enemy that starts awake is woken inside this call.
    beforeAwakeInit();
    if (auto* touch = TouchArea.Get())
        touch->gameObject().SetLayer(static_cast<int>(ConstValue::GameLayer::TouchArea));
    shouldShake = true;
    loadSe();
}

// Null when the index is outside the list or its entry is empty, so callers must test the result.
eng::Animator* AbstractEnemy::keptStartAnimation() const {
    int index = enemyData.StartAnimationIndex;
    if (index < 0 || index >= static_cast<int>(StartAnimationList.size())) return nullptr;
    return StartAnimationList[static_cast<size_t>(index)].Get();
}

// ---- properties ----

void AbstractEnemy::SetIsActive(bool value) {
    // Switches the body, touch and hit colliders but neither the search area nor the attack areas.
    // The hide pattern depends on this: it makes the enemy inactive while its search area stays
    // on.
    isActive = value;
    if (auto* body = bodyCollider.Get()) body->SetEnabled(value);
    if (auto* touch = TouchArea.Get()) touch->SetEnabled(value);
    for (auto& hit : HitColliderList)
        if (auto* c = hit.Get()) c->SetEnabled(value);
}

eng::Transform* AbstractEnemy::bodyAreaRect() const {
    return bodyCollider ? &bodyCollider->transform() : nullptr;
}

eng::Vec3 AbstractEnemy::BodyAreaPos() const {
    eng::Transform* body = bodyAreaRect();
    // Falls back from the body collider to the root and then to the origin, so an enemy with
    // neither reports a position of zero instead of failing.
    return body ? body->position() : (parent() ? parent()->position() : eng::Vec3{});
}

eng::Vec3 AbstractEnemy::TargetCursorPos() const {
    return targetCursorPos ? targetCursorPos->position() : BodyAreaPos();
}

// Until EnemyOption has set rootObj, or when that handle no longer resolves, the parent body
// stands in. Null when there is neither, so callers must test the result.
eng::Transform* AbstractEnemy::parent() const {
    if (rootObj) return rootObj.Get();
    return ParentRigidBody ? &ParentRigidBody->transform() : nullptr;
}

eng::Vec3 AbstractEnemy::LocalPos() const { return parent() ? parent()->localPosition() : eng::Vec3{}; }

void AbstractEnemy::SetNowFloor(int value) {
    if (value != nowFloor) changeNowFloor(value);
}

float AbstractEnemy::nowSpeed() const {
    AppData* app = AppData::Instance();
    // The swamp factor is applied at each call and never stored in speed, so entering or leaving
    // water takes effect at once and cannot add up. Without AppData the plain speed is used.
    return speed * (app ? app->SpeedInSwamp(swampPattern) : 1.0f);
}

bool AbstractEnemy::isDashZombie() const {
    return enemyData.AwakingPattern >= 1 && enemyData.AwakingPattern <= 3;
}

void AbstractEnemy::PitfallsAction(int effectMilliseconds) {
    // A second call while the timer exists neither restarts nor lengthens it: 3000 ms followed by
    // 5000 ms still runs for 3000.
    if (!pitfallsTimer) pitfallsTimer.emplace(static_cast<float>(effectMilliseconds));
}

void AbstractEnemy::ChangeWaterImage(ConstValue::SwampPattern next, bool exitFlag, eng::Color swampColor) {
    // Only deeper water while entering and shallower while leaving change the state.
    bool change = exitFlag ? next < swampPattern : next > swampPattern;
    // An equal pattern passes neither test, so a repeated call also leaves the scale and the
    // colour as they are. The comparisons rely on the enum values growing with depth.
    if (!change) return;
    swampPattern = next;
    if (auto* water = WaterImage.Get()) {
        water->transform().SetLocalScale({1, next == ConstValue::SwampPattern::Deep ? 1.1f : 1.0f, 1});
        water->gameObject().SetActive(next != ConstValue::SwampPattern::None);
        water->color = swampColor;
    }
    IStage* gc = gameController.Get();
    // Standing in water hides the shadow; out of it the stage's ShadowFlag decides. setIsHideImage
    // applies the same two conditions, so a change to one belongs in the other too.
    if (auto* shadow = ShadowImage.Get())
        shadow->SetEnabled(next == ConstValue::SwampPattern::None && gc && gc->ShadowFlag());
}

// ---- floors ----

void AbstractEnemy::changeNowFloor(int value) {
    // The new layer is worked out from each object's present layer, so the body, root, attack, hit
    // and search objects need not share one.
    auto relayer = [value](eng::GameObject& g) { g.SetLayer(ConstValue::GetFloorLayer(g.layer(), value)); };
    if (auto* body = bodyCollider.Get()) relayer(body->gameObject());
    if (eng::Transform* root = parent()) relayer(root->gameObject());
    for (auto& a : AttackColliderList)
        if (auto* c = a.Get()) relayer(c->gameObject());
    for (auto& h : HitColliderList)
        if (auto* c = h.Get()) relayer(c->gameObject());
    if (auto* s = SearchCollider.Get()) relayer(s->gameObject());
    IStage* gc = gameController.Get();
    // nowFloor must still hold the old floor here. Were it assigned earlier, this test would fail
    // and the canvases would stay behind on the old floor.
    if (gc && value != nowFloor && parent()) gc->MoveFloorCanvasList(nowFloor, value, parent());
    // Floors count from 1 and the containers from 0, so floor 2 uses entry 1. A floor of 0 or one
    // beyond the list leaves the shadow under its present parent.
    if (gc && gc->ShadowFlag() && ShadowImage && value >= 1 &&
        value <= static_cast<int>(gc->ShadowContainerList.size()))
        if (eng::Transform* container = gc->ShadowContainerList[static_cast<size_t>(value - 1)].Get())
            ShadowImage->transform().SetParent(container, true);
    nowFloor = value;
}

// ---- lifecycle ----

void AbstractEnemy::OnStart() {
    GamePause::OnStart();
    // The floor has not changed here, so SetNowFloor would do nothing. The direct call applies the
    // layers and the shadow container to the current floor without moving the canvases.
    changeNowFloor(nowFloor);
}

void AbstractEnemy::OnRemoved() { GamePause::OnRemoved(); }

bool AbstractEnemy::isPlaying() const {
    IStage* gc = gameController.Get();
    return gc && gc->NowGameStatus() == GS::Playing;
}

bool AbstractEnemy::waitGameStartFlag() const { return awakeStartFlag && isPlaying(); }

// Called both from set-up and from OnFrame, so an enemy that starts awake waits until play begins.
// The flag is cleared before SearchedAction, which makes the wake-up from here happen once per
// set-up.
void AbstractEnemy::waitGameStart() {
    if (!waitGameStartFlag()) return;
    awakeStartFlag = false;
    if (auto* s = SearchCollider.Get()) s->SetEnabled(false);
    SearchedAction();
}

void AbstractEnemy::OnFrame() {
    if (nowFloor == 0) return;  // not set up
    waitGameStart();
    eng::Rigidbody2D* body = ParentRigidBody.Get();
    if (!isPlaying()) {
        // Physics would otherwise carry the body on at its last velocity while play is not
        // running.
        if (body) body->SetVelocity({});
        return;
    }
    if (eng::Transform* root = parent()) root->SetLocalEulerAngles({});
    // Wrapped by hand because overflow of a signed long is undefined behaviour.
    updateCount = updateCount == std::numeric_limits<long>::max() ? 0 : updateCount + 1;
    // At 30 frames a second (or fewer) the decision runs every frame: the step is never below 1.
    long step = std::max(1, ConstValue::EXECUTE_PAR_FRAME());
    // With a step of 3, the counts 3, 6 and 9 run this block and those between skip it. The
    // gauge's time-out and position can therefore lag by up to two frames, while the shadow is
    // updated on every playing frame.
    if (updateCount % step == 0) {
        if (nowState == state::moving || nowState == state::beforeAwake) updateValue();
        if (showHpGuageTimer && showHpGuageTimer->CheckElapd()) {
            showHpGuageTimer.reset();
            if (auto* holder = hpGuageHolder.Get()) holder->gameObject().SetActive(false);
        }
        // initHpGuage may have moved the holder out of the enemy into the stage's gauge container,
        // where it no longer follows by itself. A boss gauge is left where it is.
        if (!bossGuageFlag)
            if (eng::Transform* holder = hpGuageHolder.Get(); holder && parent())
                holder->SetPosition(parent()->position());
    }
    updateShadow();
}

// The shadow can hang under a floor container instead of the enemy, so position and scale are
// copied across, and written only when they differ.
void AbstractEnemy::updateShadow() {
    IStage* gc = gameController.Get();
    eng::Transform* root = parent();
    if (!gc || !gc->ShadowFlag() || !ShadowImage || !root) return;
    eng::Transform& shadow = ShadowImage->transform();
    if (shadow.position() != root->position()) shadow.SetPosition(root->position());
    if (shadow.localScale() != root->localScale()) shadow.SetLocalScale(root->localScale());
}

// ---- sleeping and waking ----

void AbstractEnemy::setIsHideImage(bool value) {
    if (auto* hide = HideImage.Get()) hide->gameObject().SetActive(value);
    IStage* gc = gameController.Get();
    if (auto* shadow = ShadowImage.Get())
        shadow->SetEnabled(!value && swampPattern == ConstValue::SwampPattern::None && gc &&
                           gc->ShadowFlag());
}

// Puts the enemy into its state before it notices the player. The waiting patterns switch the
// search area on, and SearchedAction switches it off again; awakeingStart does not wait for a find
// and leaves the wake-up to waitGameStart. A pattern not listed changes nothing.
void AbstractEnemy::beforeAwakeInit() {
    auto show = [this] {
        setIsHideImage(false);
        if (auto* i = ThisImage.Get()) i->SetEnabled(true);
        if (auto* i = ThisImageBase.Get()) i->SetEnabled(true);
    };
    auto* search = SearchCollider.Get();
    auto* body = ParentRigidBody.Get();
    switch (static_cast<beforeAwake>(enemyData.BeforeAwakePattern)) {
        case beforeAwake::awakeingStart:
            show();
            awakeStartFlag = true;
            SetIsActive(true);
            waitGameStart();
            break;
        case beforeAwake::hide: {
            if (eng::Image* hide = HideImage.Get()) {
                hide->color = popData.GetColor();
                hide->SetSpriteByPath(IMAGE_PATH + imagePath + "/hide_base");
                eng::Image* cover = hide->transform().childCount() > 0
                                        ? hide->transform().GetChild(0)->GetComponent<eng::Image>()
                                        : nullptr;
                if (cover) cover->SetSpriteByPath(IMAGE_PATH + imagePath + "/hide");
                // When the base picture is missing, the cover is switched off with it, even if its
                // own picture was found.
                if (!hide->GetSprite()) {
                    hide->SetEnabled(false);
                    if (cover) cover->SetEnabled(false);
                }
            }
            setIsHideImage(true);
            setMoveAction(8);
            if (body) body->SetIsKinematic(false);
            if (auto* i = ThisImageBase.Get()) i->SetEnabled(false);
            if (auto* i = ThisImage.Get()) i->SetEnabled(false);
            if (search) search->SetEnabled(true);
            // This switches off the whole shadow object, beyond the image that setIsHideImage
            // disables. completeAwake switches the object on again, and both must be on for the
            // shadow to show.
            if (auto* shadow = ShadowImage.Get()) shadow->gameObject().SetActive(false);
            SetIsActive(false);
            break;
        }
        case beforeAwake::wander:
            show();
            setMoveAction(9);
            if (search) search->SetEnabled(true);
            SetIsActive(true);
            break;
        case beforeAwake::stop:
        case beforeAwake::shake:
            show();
            setMoveAction(8);
            if (body) body->SetIsKinematic(false);
            if (search) search->SetEnabled(true);
            SetIsActive(true);
            break;
        default:
            break;
    }
}

void AbstractEnemy::SearchedAction() {
    // Counts on searched and the later states having larger values than beforeAwake. The state
    // moves on in the next step, so a second find returns here and the enemy is not woken twice.
    if (nowState > state::beforeAwake) return;
    nowState = state::searched;
    if (auto* s = SearchCollider.Get()) s->SetEnabled(false);
    if (static_cast<beforeAwake>(enemyData.BeforeAwakePattern) == beforeAwake::hide) {
        setIsHideImage(false);
        if (auto* i = ThisImageBase.Get()) i->SetEnabled(true);
        if (auto* i = ThisImage.Get()) i->SetEnabled(true);
        SetIsActive(true);
    }
    IStage* gc = gameController.Get();
    Player* player = gc ? gc->PlayerData : nullptr;
    auto dash = [this] {
        // completeAwake goes first because it sets the moving state and puts the attack areas into
        // Preparation, which the dash then replaces with Wait before starting attack 0. hp is
        // tested here as well, since completeAwake returns early for a dead enemy without telling
        // its caller.
        completeAwake();
        if (hp > 0 && !isRadio()) {
            ChangeAttackCollider(AttackColliderState::Wait);
            sePlay(SeIndex::StartDash);
            startAttack(0);
        }
    };
    // The two conditional dashes fall back to the ordinary wake-up when their test fails or the
    // stage has no player.
    switch (static_cast<awakingAct>(enemyData.AwakingPattern)) {
        case awakingAct::move:
            completeAwake();
            break;
        case awakingAct::timeDash:
            if (player && player->IsPlayerMoveTime())
                dash();
            else
                completeAwake();
            break;
        case awakingAct::speedDash:
            if (player && player->IsPlayerSpeedState())
                dash();
            else
                completeAwake();
            break;
        case awakingAct::mustDash:
            dash();
            break;
        case awakingAct::animation:
            // Waking is not finished here: endStartAnime calls completeAwake once the animation is
            // over.
            StartCoroutine(playStartAnime());
            break;
        default:
            break;
    }
}

void AbstractEnemy::completeAwake() {
    // A dead enemy does not wake. A row whose Hp is 0 is exempt, because its hp is 0 from the
    // start: with row Hp 100 and hp 0 this returns, with row Hp 0 it goes on.
    if (hp <= 0 && std::abs(enemyData.Hp) > 1e-6f) return;
    nowState = state::moving;
    setMoveAction();
    for (auto& a : AttackColliderList)
        if (auto* c = a.Get()) c->SetEnabled(true);
    ChangeAttackCollider(AttackColliderState::Preparation);
    // Enemies with AwakingPattern 1 to 3 get no awake sound here; the dash in SearchedAction plays
    // StartDash after this call.
    if (!isDashZombie() && !isRadio()) sePlay(SeIndex::Awake);
    initStartTimer();
    if (auto* shadow = ShadowImage.Get()) shadow->gameObject().SetActive(true);
    // playStartAnime hides the water whatever the pattern, and swampPattern may change meanwhile,
    // so the water returns only if the enemy is in a swamp now.
    if (auto* water = WaterImage.Get())
        water->gameObject().SetActive(swampPattern != ConstValue::SwampPattern::None);
}

eng::Routine AbstractEnemy::playStartAnime() {
    // Everything up to the first wait happens at once, so the ordinary pictures, shadow and water
    // are already gone while the coroutine waits for play. The body stays kinematic until
    // endStartAnime.
    if (auto* body = ParentRigidBody.Get()) body->SetIsKinematic(true);
    if (auto* i = ThisImageBase.Get()) i->SetEnabled(false);
    if (auto* i = ThisImage.Get()) i->SetEnabled(false);
    if (auto* shadow = ShadowImage.Get()) shadow->gameObject().SetActive(false);
    if (auto* water = WaterImage.Get()) water->gameObject().SetActive(false);
    while (!isPlaying()) co_await eng::Wait::NextFrame();
    // Frames may have passed since the coroutine began, so the state is tested again: an enemy
    // that has moved beyond searched does not play the animation.
    if (nowState > state::searched) co_return;
    nowState = state::animation;
    sePlay(SeIndex::StartAnimation);
    // Held through a handle because the animator may be destroyed between frames; the loop and the
    // final call test it again after each wait.
    eng::Handle<eng::Animator> anime(keptStartAnimation());
    if (anime) anime->gameObject().SetActive(true);
    // Leaves the animator one frame after its activation before IsEnd is asked about it.
    co_await eng::Wait::NextFrame();
    while (anime && !AnimatorUtil::IsEnd(*anime)) co_await eng::Wait::NextFrame();
    if (anime) endStartAnime();
}

void AbstractEnemy::endStartAnime() {
    if (auto* body = ParentRigidBody.Get()) body->SetIsKinematic(false);
    size_t index = static_cast<size_t>(SeIndex::StartAnimation);
    if (index < SeList.size())
        if (auto* s = SeList[index].Get()) s->Stop();
    if (eng::Animator* anime = keptStartAnimation()) eng::GameObject::Destroy(&anime->gameObject());
    // The base picture is optional: an image without a sprite stays disabled.
    if (auto* i = ThisImageBase.Get(); i && i->GetSprite()) i->SetEnabled(true);
    if (auto* i = ThisImage.Get()) i->SetEnabled(true);
    completeAwake();
}

// ---- pause ----

void AbstractEnemy::OnGamePause(bool pause) {
    // Only the beginning of a pause is handled here. The end arrives through the stage's
    // PauseRestartAction, where pauseValue registers pauseRestart.
    GamePause::OnGamePause(pause);
    IStage* gc = gameController.Get();
    // Before play begins nothing of the enemy runs yet: a background during the loading must not freeze it,
    // since the resume list is run only when a pause of play ends.
    if (!pause || !gc || !gc->startFlag) return;
    GS status = gc->NowGameStatus();
    if (status != GS::Playing && status != GS::Stop && status != GS::Pause) return;
    pauseValue();
}

void AbstractEnemy::pauseValue() {
    // One moment serves the timers and the move action, so the pause shifts them all by the same
    // span and their distances from each other are kept.
    const Timer::TimePoint now = Timer::Now();
    pausableTimers.Pause(now);
    radioTimers.Pause(now);
    if (auto* g = HpGuage.Get()) g->GuagePause();
    if (auto* body = ParentRigidBody.Get()) {
        // Has to be read before the body is stopped; in the other order pauseRestart would restore
        // a velocity of zero.
        pauseVelocity = body->velocity();
        body->SetVelocity({});
    }
    if (moveAction) moveAction->Pause(now);
    if (IStage* gc = gameController.Get()) {
        // The stage's list may outlive this enemy, so the callback holds a handle and does nothing
        // if the enemy is gone by the time play resumes. A captured raw pointer would dangle.
        eng::Handle<AbstractEnemy> self(this);
        gc->PauseRestartAction.Add([self] {
            if (AbstractEnemy* e = self.Get()) e->pauseRestart();
        });
    }
}

void AbstractEnemy::pauseRestart() {
    const Timer::TimePoint now = Timer::Now();
    pausableTimers.Resume(now);
    // A dance outlives the resume: its end resumes the dance-frozen timers.
    if (!beforeDance) radioTimers.Resume(now);
    if (auto* g = HpGuage.Get()) g->GuageRestart();
    if (pauseVelocity)
        if (auto* body = ParentRigidBody.Get()) body->SetVelocity(*pauseVelocity);
    // Cleared so that a later resume cannot apply an old velocity again.
    pauseVelocity.reset();
    if (moveAction) moveAction->Restart(now);
}

// ---- small operations for the kinds ----

void AbstractEnemy::enemyStop() {
    if (auto* body = ParentRigidBody.Get()) body->SetVelocity({});
}

void AbstractEnemy::changeSprite(const std::string& image, const std::string& base) {
    if (auto* i = ThisImage.Get()) i->SetSpriteByPath(IMAGE_PATH + imagePath + image);
    if (auto* i = ThisImageBase.Get()) {
        i->SetSpriteByPath(IMAGE_PATH + imagePath + base);
        if (i->GetSprite()) i->color = popData.GetColor();
    }
}

// The gauge and the shadow may lie outside the enemy's root and then do not inherit its scale, so
// it is passed to them separately. A boss gauge keeps its height.
void AbstractEnemy::changeParentScale(eng::Vec3 scale) {
    if (eng::Transform* root = parent()) root->SetLocalScale(scale);
    if (!bossGuageFlag) changeHpGuageScale(scale);
    IStage* gc = gameController.Get();
    if (gc && gc->ShadowFlag() && ShadowImage) ShadowImage->transform().SetLocalScale(scale);
}

void AbstractEnemy::changeHpGuageScale(eng::Vec3 scale) {
    if (auto* g = HpGuage.Get()) {
        eng::Vec3 p = g->transform().localPosition();
        // Worked out from the stored original height and not from the present one, so repeated
        // calls do not add up: a default of 40 gives 60 at scale 1.5 and 40 again at scale 1.
        p.y = scale.y * defaultHpGuagePosY;
        g->transform().SetLocalPosition(p);
    }
}

void AbstractEnemy::initHpGuage() {
    Guage* gauge = HpGuage.Get();
    if (!gauge) return;
    // Must be read before changeHpGuageScale overwrites y with a scaled value, since later heights
    // are derived from it.
    defaultHpGuagePosY = gauge->transform().localPosition().y;
    gauge->GuageDefaultValue = hp;
    gauge->GuageMaxValue = hp;
    eng::Transform* holder = gauge->transform().parent();
    hpGuageHolder = eng::Handle<eng::Transform>(holder);
    IStage* gc = gameController.Get();
    if (holder && gc && gc->HpGuageContainer) {
        holder->SetParent(gc->HpGuageContainer.Get(), true);
        // Under the container the holder no longer inherits the enemy's scale. It is set to 1, and
        // the scale goes into the gauge's size below instead: a width of 100 at scale 1.5 becomes
        // 150.
        holder->SetLocalScale({1, 1, 1});
        gc->HpBarSortList.emplace_back(holder);
    }
    if (auto* rect = gauge->gameObject().rectTransform(); rect && parent()) {
        eng::Vec3 s = parent()->localScale();
        rect->sizeDelta = {rect->sizeDelta.x * s.x, rect->sizeDelta.y * s.y};
    }
    if (parent()) changeHpGuageScale(parent()->localScale());
    gauge->GuageReset();
    // Hidden until onShowHpGuage(true) is called.
    if (holder) holder->gameObject().SetActive(false);
}

void AbstractEnemy::onShowHpGuage(bool flag) {
    eng::Transform* holder = hpGuageHolder.Get();
    if (!holder) return;
    if (holder->gameObject().activeSelf() != flag) holder->gameObject().SetActive(flag);
    // Hiding leaves a running timer in place; OnFrame clears it when it elapses.
    if (!flag) return;
    // Showing the gauge again while the timer runs starts its time over instead of adding to it.
    if (showHpGuageTimer)
        showHpGuageTimer->Reset(Timer::Now());
    else {
        Guage* g = HpGuage.Get();
        // AnimationTime is turned from seconds into ms and one second is added: 0.5 gives 1500 ms.
        // Without a gauge the time is 1000 ms.
        showHpGuageTimer.emplace((g ? g->AnimationTime : 0) * 1000 + 1000);
    }
}
