/*
 * Drives two kinds of electric lines on a shared base that places, shows and voices them.
 * TeslaCoil runs on its own timer: Update switches lines and collider together, and FixedUpdate
 * hurts the player while touching holds a collider. ControllTesla starts hidden and waits in
 * TeslaDict, a static map where ControllTeslaLine finds it by number once its trigger is touched.
 * Coils must be initialised before that happens, since the trigger works once and skips numbers it
 * cannot find.
 */
#include "gimmicks/TeslaCoil.h"

#include <cmath>

#include "core/AppData.h"
#include "engine/core/Log.h"
#include "gimmicks/DarkMaskManager.h"
#include "player/Player.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(TeslaCoil);
ENG_REGISTER_COMPONENT(ControllTesla);
ENG_REGISTER_COMPONENT(ControllTeslaLine);

// ---- the lines ----------------------------------------------------------------------------------------

void TeslaLines::setUpLines(const std::optional<std::vector<float>>& anchors) {
    eng::Canvas* c = canvas.Get();
    for (auto& h : lineRendererArray)
        if (auto* line = h.Get(); line && c) line->sortingLayerName = c->sortingLayerName;
    if (!anchors || anchors->size() < 4) return;
    const auto& a = *anchors;
    // The x values come first, then the y values: 0.2, 0.8, 0.5, 0.6 puts the start at (0.2, 0.5)
    // and the end at (0.8, 0.6).
    if (auto* s = startPos.Get()) s->anchorMin = s->anchorMax = {a[0], a[2]};
    if (auto* e = endPos.Get()) e->anchorMin = e->anchorMax = {a[1], a[3]};
}

void TeslaLines::layLines() {
    eng::RectTransform* s = startPos.Get();
    eng::RectTransform* e = endPos.Get();
    eng::Canvas* c = canvas.Get();
    for (size_t i = 0; i < lineRendererArray.size(); ++i) {
        eng::LineRenderer* line = lineRendererArray[i].Get();
        if (!line) continue;
        if (c) line->sortingOrder = c->sortingOrder + 1;
        if (!s || !e) continue;
        // A zigzag between the two ends; each line bends the other way.
        eng::Vec3 a = s->position(), b = e->position();
        eng::Vec3 d = b - a;
        eng::Vec3 n{-d.y, d.x, 0};
        float len = std::sqrt(n.x * n.x + n.y * n.y);
        if (len > 0) n = n * (6.0f / len);
        float side = i % 2 == 0 ? 1.0f : -1.0f;
        const int joints = 6;
        line->SetPositionCount(joints + 1);
        for (int j = 0; j <= joints; ++j) {
            float t = static_cast<float>(j) / joints;
            float bend = (j == 0 || j == joints) ? 0 : (j % 2 == 0 ? side : -side);
            line->SetPosition(j, a + d * t + n * bend);
        }
    }
}

void TeslaLines::showLines(bool shown) {
    for (auto& h : lineRendererArray)
        if (auto* line = h.Get()) line->gameObject().SetActive(shown);
}

bool TeslaLines::setUpAudio() {
    AppData* app = AppData::Instance();
    eng::AudioSource* source = audio.Get();
    if (!source) return false;
    float volume = app ? app->GetSeVolume() : 0;
    // Missing AppData gives volume 0 and so counts as effects off.
    if (volume <= 0) {
        source->SetEnabled(false);
        return false;
    }
    source->volume = volume;
    if (IStage* gc = gameController.Get())
        source->maxDistance = gc->SceneSizeY() * transform().lossyScale().x;
    return true;
}

// ---- the coil -------------------------------------------------------------------------------------------

void TeslaCoil::Init(IStage& controller, const std::optional<std::vector<float>>& anchors, int tempoValue,
                     float time) {
    gameController = &controller;
    setUpLines(anchors);
    tempo = tempoValue;
    // A row with a beat but no period blinks on the default period, not on every millisecond (which would
    // leave the state of each frame to chance).
    if (tempo > 0) timer.emplace(time > 0 ? time : DEFAULT_BLINK_TIME);
    if (setUpAudio()) {
        eng::AudioSource* source = audio.Get();
        source->loop = true;
        source->Play();
        muteBy(controller.NowGameStatus() == ConstValue::GameStatus::Playing);
    }
    layLines();
}

// The collider's enabled state is the record of on and off. Without a collider only a steady coil,
// with tempo 0 or less, counts as on; a blinking one then never hurts.
bool TeslaCoil::IsOn() const {
    eng::Collider2D* c = thisCollider.Get();
    return c ? c->enabled() : tempo <= 0;
}

void TeslaCoil::setOn(bool on) {
    showLines(on);
    if (eng::Collider2D* c = thisCollider.Get()) c->SetEnabled(on);
    // Contacts from this pulse are dropped here and not left to an exit event, so the next pulse
    // hurts only what enters anew.
    if (!on) touching.clear();
}

void TeslaCoil::muteBy(bool playing) {
    if (eng::AudioSource* source = audio.Get()) source->mute = !playing || !IsOn();
}

void TeslaCoil::Update() {
    IStage* gc = gameController.Get();
    bool playing = gc && gc->NowGameStatus() == ConstValue::GameStatus::Playing;
    if (eng::AudioSource* source = audio.Get()) source->mute = !playing;
    layLines();
    if (!timer) {
        muteBy(playing);
        return;
    }
    // The state changes only on a frame where a tick has passed. With tempo 3 the coil is on at
    // counts 3, 6, 9 and off at those between; with tempo 1 it stays on. Init creates the timer
    // only for a tempo above 0, so the remainder never divides by zero.
    if (timer->ResetCount() >= 1) setOn(timer->Count() % tempo == 0);
    muteBy(playing);
}

void TeslaCoil::FixedUpdate() {
    IStage* gc = gameController.Get();
    if (!gc || touching.empty() || !IsOn()) return;
    Player* player = gc->PlayerData;
    if (!player) return;
    // Dealt once per physics step, however many colliders are touching.
    player->Damage(DAMAGE, 0, 0, 0, 0);
    gc->TeslaAnime();
}

void TeslaCoil::OnGamePause(bool pause) {
    GamePause::OnGamePause(pause);
    if (!pause) return;
    pausableTimers.Pause();
    if (eng::AudioSource* source = audio.Get()) source->mute = true;
    IStage* gc = gameController.Get();
    if (!gc) return;
    eng::Handle<TeslaCoil> self(this);
    // Muting is worked out afresh on restart, because a blinking coil may be in its off phase and
    // must then stay silent.
    gc->PauseRestartAction.Add([self] {
        TeslaCoil* coil = self.Get();
        if (!coil) return;
        coil->pausableTimers.Resume();
        IStage* g = coil->gameController.Get();
        coil->muteBy(g && g->NowGameStatus() == ConstValue::GameStatus::Playing);
    });
}

// ---- the lit coil and its line ----------------------------------------------------------------------------

std::map<int, eng::Handle<ControllTesla>>& ControllTesla::TeslaDict() {
    static std::map<int, eng::Handle<ControllTesla>> dict;
    return dict;
}

void ControllTesla::Init(IStage& controller, int sequanceNo,
                         const std::optional<std::vector<float>>& anchors) {
    gameController = &controller;
    setUpLines(anchors);
    auto& dict = TeslaDict();
    // A live coil under the same number is reported and replaced, so the trigger line can no
    // longer reach it; a dead handle is replaced silently.
    if (auto it = dict.find(sequanceNo); it != dict.end() && it->second)
        eng::LogError("m_gimmick: two lit coils with the sequence number ", sequanceNo,
                      "; the later one is kept");
    dict[sequanceNo] = this;
    setUpAudio();
    showLines(false);
    layLines();
}

void ControllTesla::LightUp() {
    lit = true;
    showLines(true);
    AppData* app = AppData::Instance();
    // The volume is tested again because setUpAudio disables the source when effects are off.
    if (eng::AudioSource* source = audio.Get(); source && app && app->GetSeVolume() > 0) {
        source->loop = true;
        source->Play();
    }
}

void ControllTesla::OnRemoved() {
    GamePause::OnRemoved();
    // Only this coil leaves the registry: the others of the play stay lit by their line.
    auto& dict = TeslaDict();
    // Entries are matched by coil, not by number, so removing a replaced coil keeps its successor
    // registered. Dead handles are swept out on the way.
    for (auto it = dict.begin(); it != dict.end();)
        it = (!it->second || it->second.Get() == this) ? dict.erase(it) : std::next(it);
}

void ControllTeslaLine::Init(DarkMaskManager* manager, std::optional<std::vector<int>> darkMasks,
                             std::optional<std::vector<int>> coils) {
    darkMaskMgr = manager;
    targetDarkMaskList = std::move(darkMasks);
    targetTeslaList = std::move(coils);
}

void ControllTeslaLine::OnTriggerStay2D(eng::Collider2D&) {
    if (isExecute || !targetDarkMaskList || !targetTeslaList) return;
    // Set before the work because the overlap can be reported on each physics step, and the
    // lighting must happen only once. If either list is missing, the trigger never fires at all.
    isExecute = true;
    if (darkMaskMgr && darkMaskMgr->ProcessingFlag)
        for (int key : *targetDarkMaskList) darkMaskMgr->Change(key, false);
    auto& dict = ControllTesla::TeslaDict();
    // Numbers with no living coil are passed over, and the rest still light up.
    for (int no : *targetTeslaList)
        if (auto it = dict.find(no); it != dict.end())
            if (ControllTesla* coil = it->second.Get()) coil->LightUp();
    eng::GameObject::Destroy(&gameObject());
}
