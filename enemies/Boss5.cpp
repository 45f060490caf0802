/*
 * Whitens the screen with an overlay whose alpha is a slow base plus a flash. The base moves by
 * the player's distance; the flash is started by displayBlindnessAction, which the ring and shots
 * that hit both call, and stepWhiteness leads it through spike, hold, fast fall and slow fall.
 * During the fight setOverlayAlpha draws the result and also stops the automatic attack when the
 * screen is too white. OnFrame drives these timers and the shots, and drops the whiteness timers
 * when play ends so that a final fade can run undisturbed.
 */
#include "enemies/Boss5.h"

#include <algorithm>
#include <cmath>

#include "core/AppData.h"
#include "core/MyMath.h"
#include "enemies/BlindnessTrigger.h"
#include "enemies/DriftParticle.h"
#include "enemies/EnemyThrowItem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Boss5);

using GS = ConstValue::GameStatus;
using Status = Boss5::AlwaysBlindnessStatus;

// ---- the rules ----

Status Boss5::DistanceClass(float d) {
    // A distance on a bound belongs to the farther class: 150 is Small and 250 is Regenerate.
    if (d < 150) return Status::Big;
    if (d < 250) return Status::Small;
    return Status::Regenerate;
}

// k is the number of timer periods that have passed, so a slow frame loses nothing: from 0.1,
// three periods give 0.19 for Big (if the maximum allows) and 0.04 for Regenerate. A base already
// at or above the maximum is left alone, not pulled down.
float Boss5::SlowWhiteness(float base, Status status, int64_t k) {
    if (k < 1) return base;
    const float s = static_cast<float>(k);
    switch (status) {
        case Status::Big:
            return base < alwaysBlindnessMax ? std::min(base + 0.03f * s, alwaysBlindnessMax) : base;
        case Status::Small:
            return base < alwaysBlindnessMax ? std::min(base + 0.01f * s, alwaysBlindnessMax) : base;
        case Status::Regenerate:
            return base > 0 ? std::max(base - 0.02f * s, 0.0f) : base;
    }
    return base;
}

// 0 gives 0.8, 0.5 gives 1.3, 0.9 gives 1, and 1.3 stays 1.3. A value above 1 cannot be seen as
// such, but it makes the fall afterwards take longer.
float Boss5::FlashAfter(float trigger) {
    if (trigger < 0.8f) return trigger + 0.8f;
    if (trigger < 1) return 1;
    return trigger;
}

// ---- set-up ----

void Boss5::beforeAwakeInit() {
    eng::Handle<Boss5> self(this);
    if (BlindnessTrigger* ring = _BlindnessTrigger.Get())
        ring->Init([self] {
            if (Boss5* b = self.Get()) b->displayBlindnessAction();
        });
    driftParticleList.clear();
    createAlwaysBlindness();
    Boss::beforeAwakeInit();
}

// On failure alwaysBlindness stays empty, and the methods that draw or fade it then return early.
void Boss5::createAlwaysBlindness() {
    IStage* gc = gameController.Get();
    if (!gc) return;
    std::shared_ptr<eng::Template> tpl = AlwaysBlindnessTemplate.empty()
                                             ? nullptr
                                             : eng::Resources::Load<eng::Template>(AlwaysBlindnessTemplate);
    eng::Transform* parentOfOverlay =
        gc->OverLayEffectContainer ? gc->OverLayEffectContainer.Get() : gc->OverLayObjContainer.Get();
    if (!tpl || !parentOfOverlay) {
        eng::LogError("Boss5: the white overlay '", AlwaysBlindnessTemplate,
                      "' cannot be made; the boss fights without blinding");
        return;
    }
    eng::GameObject* obj = tpl->Instantiate(parentOfOverlay);
    eng::Image* image = obj ? obj->GetComponent<eng::Image>() : nullptr;
    if (!image) {
        if (obj) eng::GameObject::Destroy(obj);
        eng::LogError("Boss5: the white overlay '", AlwaysBlindnessTemplate, "' has no image on its root");
        return;
    }
    obj->transform().SetLocalScale({1, 1, 1});
    if (auto* rect = obj->rectTransform()) {
        if (eng::RectTransform* canvas = gc->CanvasRect.Get()) rect->sizeDelta = canvas->rect().size();
        rect->anchoredPosition = {0, 0};
    }
    image->color = {1, 1, 1, 0};
    alwaysBlindness = eng::Handle<eng::Image>(image);
}

void Boss5::initStartTimer() {
    alwaysBlindnessTimer.emplace(1000.0f);
    driftParticleTimer.emplace(3000.0f);
    // The cross shot waits twice the interval set in the field.
    shotParticleTimer.emplace(2 * shotParticleInterval);
}

void Boss5::attackValue() {
    // It does not leap: it stands through its blow.
    enemyStop();
    jumpingTimer.emplace(500.0f);
}

// ---- the whiteness ----

float Boss5::OverlayAlpha() const {
    const eng::Image* overlay = alwaysBlindness.Get();
    return overlay ? overlay->color.a : 0;
}

std::optional<float> Boss5::HoldMs() const {
    if (!triggerLastTimer) return std::nullopt;
    return triggerLastTimer->ElapMilliseconds;
}

void Boss5::SetBaseWhiteness(float value) {
    alwaysBlindnessBaseA = std::clamp(value, 0.0f, alwaysBlindnessMax);
    redraw();
}

void Boss5::setOverlayAlpha(float alpha) {
    eng::Image* overlay = alwaysBlindness.Get();
    if (!overlay) return;
    // The cap applies to the drawn alpha only; base and flash keep their full values. The hp test
    // below keeps a redraw after death from stopping the automatic attack again.
    const float a = std::min(alpha, MAX_ALPHA);
    overlay->color = {1, 1, 1, a};
    IStage* gc = gameController.Get();
    if (gc && gc->Weapons()) gc->Weapons()->BlindnessStopAuto(a >= STOP_AUTO_ALPHA && hp > 0);
}

void Boss5::redraw() {
    float alpha = alwaysBlindnessBaseA;
    // The flash counts only while one of its phases runs. The spike needs no test of its own,
    // since the hold timer is started along with it.
    if (triggerLastTimer || swoopTimer || gentleTimer) alpha += alwaysBlindnessTriggerA;
    setOverlayAlpha(alpha);
}

void Boss5::stepWhiteness() {
    IStage* gc = gameController.Get();
    eng::Transform* root = parent();
    if (!gc || !root || !alwaysBlindnessTimer) return;
    bool mark = false;
    if (eng::Transform* player = gc->PlayerRect.Get()) {
        const float scale = root->localScale().x != 0 ? root->localScale().x : 1;
        const eng::Vec2 d = eng::Vec2(root->localPosition()) - eng::Vec2(player->localPosition());
        // Dividing by the boss's scale makes the zones grow with it: 300 away from a boss of scale
        // 2 counts as 150.
        NowAlwaysBlindnessStatus = DistanceClass(std::sqrt(d.x * d.x + d.y * d.y) / scale);
    }
    if (const int64_t k = alwaysBlindnessTimer->ResetCount(); k >= 1) {
        const float before = alwaysBlindnessBaseA;
        alwaysBlindnessBaseA = SlowWhiteness(before, NowAlwaysBlindnessStatus, k);
        mark = alwaysBlindnessBaseA != before;
    }
    // One phase is handled per frame, in the order of this chain. The hold timer already runs
    // during the spike, but it is not looked at until the spike has ended.
    if (spikeTimer) {
        if (spikeTimer->ResetCount() > 0) {
            const float n = static_cast<float>(spikeTimer->Count());
            // A straight rise from the old flash value to the new one: from 0 to 0.8 it stands at
            // 0.4 when half of spikeCount has passed.
            const float v =
                alwaysBlindnessSpikeStart +
                (alwaysBlindnessTriggerA - alwaysBlindnessSpikeStart) * std::min(n, spikeCount) / spikeCount;
            if (n >= spikeCount) {
                spikeTimer.reset();
                mark = true;
            } else if (v > 0) {
                setOverlayAlpha(alwaysBlindnessBaseA + v);
                // This frame is already drawn; a redraw would show the full flash before the rise
                // is over.
                mark = false;
            }
        }
    } else if (triggerLastTimer) {
        if (triggerLastTimer->CheckElapd()) {
            triggerLastTimer.reset();
            swoopTimer.emplace(10.0f);
        }
    } else if (swoopTimer) {
        if (const int64_t k = swoopTimer->ResetCount(); k > 0) {
            // 0.01 per 10 ms is 1 per second, so a flash of 1.3 takes 0.7 s to come down to 0.6.
            alwaysBlindnessTriggerA -= 0.01f * static_cast<float>(k);
            if (alwaysBlindnessTriggerA <= 0.6f) {
                // Set to exactly 0.6, so the slow fall begins at the same value however far a long
                // frame overshot.
                alwaysBlindnessTriggerA = 0.6f;
                swoopTimer.reset();
                gentleTimer.emplace(100.0f);
            }
            mark = true;
        }
    } else if (gentleTimer) {
        if (const int64_t k = gentleTimer->ResetCount(); k > 0) {
            // Distance decides how soon sight returns: the remaining 0.6 goes in 3 s when the
            // player is far, 6 s in the middle zone and 12 s when near.
            const float rate = NowAlwaysBlindnessStatus == Status::Regenerate ? 0.02f
                               : NowAlwaysBlindnessStatus == Status::Small    ? 0.01f
                                                                              : 0.005f;
            alwaysBlindnessTriggerA -= rate * static_cast<float>(k);
            if (alwaysBlindnessTriggerA <= 0) {
                alwaysBlindnessTriggerA = 0;
                gentleTimer.reset();
            }
            mark = true;
        }
    }
    if (mark) redraw();
}

void Boss5::displayBlindnessAction() {
    // Must be read before the next line raises the value, as the spike climbs from here.
    alwaysBlindnessSpikeStart = alwaysBlindnessTriggerA;
    alwaysBlindnessTriggerA = FlashAfter(alwaysBlindnessTriggerA);
    // A hit during a hold lengthens it instead of starting it over: 1100 ms becomes 1700 when base
    // and flash together exceed 1, otherwise 1200. A fall under way is not cancelled; it waits
    // behind spike and hold in stepWhiteness, and is started afresh when the hold ends.
    if (triggerLastTimer)
        triggerLastTimer->ChangeElap(triggerLastTimer->ElapMilliseconds +
                                     (alwaysBlindnessBaseA + alwaysBlindnessTriggerA > 1 ? 600.0f : 100.0f));
    else
        triggerLastTimer.emplace(1100.0f);
    if (spikeTimer)
        spikeTimer->Reset(Timer::Now());
    else
        spikeTimer.emplace(5.0f);
}

void Boss5::alwaysBlindnessClear(float time) {
    eng::Image* overlay = alwaysBlindness.Get();
    // OnFrame calls this in each frame after the end of play, and deadValue_Must calls it too; the
    // flag lets only the first call start a fade.
    if (alwaysBlindnessClearFlag || !overlay) return;
    alwaysBlindnessClearFlag = true;
    eng::TweenArgs fade;
    fade.from = overlay->color.a;
    fade.to = 0;
    fade.time = time;
    fade.easetype = eng::EaseType::Linear;
    eng::Handle<eng::Image> image(overlay);
    fade.onUpdateAction = [image](float v) {
        if (eng::Image* i = image.Get()) i->color = {1, 1, 1, v};
    };
    eng::Tween::ValueTo(&overlay->gameObject(), fade);
}

// ---- the frame ----

void Boss5::OnFrame() {
    Boss::OnFrame();
    IStage* gc = gameController.Get();
    // A dead boss takes no more steps, so the fade that deadValue_Must starts is not drawn over.
    if (!gc || nowState == state::dead) return;
    if (alwaysBlindnessTimer) stepWhiteness();
    const GS status = gc->NowGameStatus();
    if (status == GS::GameClear || status == GS::Hp0) {
        triggerLastTimer.reset();
        spikeTimer.reset();
        // Without this timer stepWhiteness no longer runs, which leaves the overlay to the fade.
        alwaysBlindnessTimer.reset();
        gentleTimer.reset();
        swoopTimer.reset();
        alwaysBlindnessClear(2);
    } else if (status == GS::Playing) {
        if (shotParticleTimer && shotParticleTimer->CheckElapd()) crossShot();
        if (driftParticleTimer && driftParticleTimer->CheckElapd()) createDriftParticle();
    }
    // CallUpdate may end a particle, whose callback erases its entry and any dead ones with it.
    // Hence the walk from the back and the second test of the index: the list can shrink by more
    // than one during a call.
    for (size_t i = driftParticleList.size(); i-- > 0;)
        if (i < driftParticleList.size())
            if (DriftParticle* d = driftParticleList[i].Get()) d->CallUpdate();
    // Repeated each frame, so that objects added later under the same parent do not cover the
    // whiteness.
    if (eng::Image* overlay = alwaysBlindness.Get()) overlay->transform().SetAsLastSibling();
}

EnemyThrowItem* Boss5::shotFrom(const std::vector<std::string>& list, int index) {
    if (list.empty()) return nullptr;
    return createShot(list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))]);
}

void Boss5::launchShot(EnemyThrowItem& item, float damage, float destroyTime, float speed, float angle,
                       eng::Vec3 from) {
    IStage* gc = gameController.Get();
    if (!gc) return;
    const float canvasScale = gc->CanvasRect ? gc->CanvasRect->localScale().x : 1;
    // Angles run counter-clockwise from up: 0 flies up, 90 to the left. The picture is turned by
    // the same angle.
    const float r = angle * eng::kPi / 180.0f;
    eng::Handle<Boss5> self(this);
    item.Init(
        *gc,
        [self, damage](eng::Collider2D&, EnemyThrowItem& shot) {
            if (Boss5* b = self.Get()) b->hitShot(damage, shot.transform().position());
        },
        destroyTime, gc->OverLayObjContainer.Get(),
        eng::Vec2{-std::sin(r), std::cos(r)} * speed * canvasScale, {0, 0, angle}, {1, 1, 1}, from, false,
        EnemyThrowItem::TriggerActionStatus::TriggerOff);
}

void Boss5::crossShot() {
    // One random angle, then steps of 90 degrees. Starting at 200 the shots go to 200, 290, 20 and
    // 110: whatever the start, two fall on the left half (below 180) and two on the right.
    float a = eng::Random::Range(0.0f, 359.999f);
    const auto pick = [](const std::vector<std::string>& list) {
        return list.empty() ? 0 : eng::Random::Range(0, static_cast<int>(list.size()));
    };
    // One picture is picked per side for the whole cross, so both shots of a side look alike.
    const int iL = pick(LeftShotImageTemplateList), iR = pick(RightShotImageTemplateList);
    const eng::Vec3 from = ShotPos ? ShotPos->position() : (parent() ? parent()->position() : eng::Vec3{});
    for (int i = 0; i < 4; ++i) {
        EnemyThrowItem* item =
            a < 180 ? shotFrom(LeftShotImageTemplateList, iL) : shotFrom(RightShotImageTemplateList, iR);
        if (item) {
            launchShot(*item, SHOT_DAMAGE, 4500, 110, a, from);
            ++crossShots;
        }
        // The wrap keeps the angle below 360, which the test for the left half relies on.
        a = std::fmod(a + 90, 360.0f);
    }
}

void Boss5::angerShot() {
    IStage* gc = gameController.Get();
    eng::Transform* root = parent();
    eng::Transform* player = gc ? gc->PlayerRect.Get() : nullptr;
    if (!gc || !root || !player) return;
    // Aimed once, at where the player stands now; the shot then flies straight, far faster than a
    // cross shot but for a shorter time.
    const float a = MyMath::GetRotateZ(root->localPosition(), player->localPosition());
    const auto& list = a < 180 ? LeftShotImageTemplateList : RightShotImageTemplateList;
    EnemyThrowItem* item =
        shotFrom(list, list.empty() ? 0 : eng::Random::Range(0, static_cast<int>(list.size())));
    if (!item) return;
    launchShot(*item, ANGER_SHOT_DAMAGE, 1500, 1200, a, ShotPos ? ShotPos->position() : root->position());
    ++angerShots;
}

void Boss5::hitShot(float baseDamage, eng::Vec3 position) {
    damageToHuman(baseDamage, 0, 0, 0, nullptr, position);
    if (AppData* app = AppData::Instance()) app->PlaySe(ConstValue::SeIndex::SpecialDamage);
    // A shot that hits blinds just as the ring does, so hits in a row prolong the hold.
    displayBlindnessAction();
}

void Boss5::createDriftParticle() {
    IStage* gc = gameController.Get();
    if (!gc || DriftParticleTemplate.empty()) return;
    std::shared_ptr<eng::Template> tpl = eng::Resources::Load<eng::Template>(DriftParticleTemplate);
    eng::GameObject* obj = tpl ? tpl->Instantiate(&transform()) : nullptr;
    auto* drift = obj ? obj->GetComponent<DriftParticle>() : nullptr;
    if (!drift) {
        if (obj) eng::GameObject::Destroy(obj);
        return;
    }
    eng::Handle<Boss5> self(this);
    drift->Init(*gc, transform(), [self](DriftParticle& gone) {
        // Removes the particle that is going, and with it any handle whose particle has already
        // gone.
        if (Boss5* b = self.Get())
            std::erase_if(b->driftParticleList,
                          [&gone](const eng::Handle<DriftParticle>& h) { return !h || h.Get() == &gone; });
    });
    driftParticleList.emplace_back(drift);
}

// ---- hits, pause, death ----

void Boss5::hpCheck(float damage, int attackChara) {
    Boss::hpCheck(damage, attackChara);
    if (hp <= 0) return;
    // Hits that leave the boss alive run in a cycle of three: the first only counts, the second
    // turns the picture red as a warning, and the third sets off the ring and turns it white
    // again. The damage plays no part in this.
    if (hitState == 0) {
        hitState = 1;
        return;
    }
    if (hitState == 1) {
        if (eng::Image* image = ThisImage.Get()) image->color = {1, 0, 0, 1};
        hitState = 2;
        return;
    }
    hitState = 0;
    BlindnessTrigger* ring = _BlindnessTrigger.Get();
    IStage* gc = gameController.Get();
    eng::Transform* root = parent();
    if (ring) ring->Shot();
    if (ring && gc && root && gc->PlayerRect) {
        float width = 0;
        if (auto* rect = ring->gameObject().rectTransform()) width = rect->sizeDelta.x;
        // Half the ring's width at the boss's scale: a width of 400 at scale 0.5 reaches 100, and
        // a player at 100 or farther has escaped it.
        const float radius = width * 0.5f * root->localScale().x;
        const eng::Vec2 d = eng::Vec2(gc->PlayerRect->localPosition()) - eng::Vec2(root->localPosition());
        if (std::sqrt(d.x * d.x + d.y * d.y) >= radius) {
            // Escapes need not follow one another, as being inside the ring does not clear the
            // count. If ANGER_AFTER were 2, two escapes would be counted and the third would fire
            // the shot and start again from 0.
            if (angerCount < ANGER_AFTER) {
                ++angerCount;
            } else {
                angerCount = 0;
                angerShot();
            }
        }
    }
    if (eng::Image* image = ThisImage.Get()) image->color = {1, 1, 1, 1};
}

void Boss5::pauseValue() {
    Boss::pauseValue();
    eng::Tween::Pause(&gameObject());
    if (BlindnessTrigger* ring = _BlindnessTrigger.Get()) ring->Pause();
}

void Boss5::pauseRestart() {
    Boss::pauseRestart();
    eng::Tween::Resume(&gameObject());
    if (BlindnessTrigger* ring = _BlindnessTrigger.Get()) ring->Restart();
}

void Boss5::deadValue_Must() {
    // The fade writes the colour directly and does not pass through setOverlayAlpha, so the
    // automatic attack has to be released separately below.
    alwaysBlindnessClear(2);
    IStage* gc = gameController.Get();
    // The whiteness goes with the boss: the automatic attack comes back at once (in area 7 the stage goes
    // on).
    if (gc && gc->Weapons()) gc->Weapons()->BlindnessStopAuto(false);
    Boss::deadValue_Must();
}
