/*
 * Leaves prints on the ground under bodies that move across it, along two separate paths. The
 * player's prints come from a listener on its foot changes, added on contact and removed on
 * leaving; other bodies each get a timer in targetDict, which Update polls. Both paths end in
 * createFootPrint, where a count picks the template and the velocity gives the angle.
 */
#include "gimmicks/FootPrintArea.h"

#include "core/MyMath.h"
#include "engine/physics/Collider2D.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "gimmicks/StandingArea.h"
#include "player/Player.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(FootPrintArea);

void FootPrintArea::Init(IStage& stage) { gameController = &stage; }

bool FootPrintArea::isPlayerRect(const eng::GameObject& obj) const {
    IStage* gc = gameController.Get();
    return gc && gc->PlayerRect && &gc->PlayerRect->gameObject() == &obj;
}

void FootPrintArea::OnTriggerStay2D(eng::Collider2D& other) {
    eng::GameObject* obj = standing_area::ParentOf(other.gameObject());
    if (!obj) return;
    IStage* gc = gameController.Get();
    if (isPlayerRect(*obj)) {
        // isAdd keeps the repeated stay callbacks from adding a second listener. While the player
        // data is missing it stays false, so a later callback tries again.
        if (isAdd || !gc || !gc->PlayerData) return;
        isAdd = true;
        eng::Handle<FootPrintArea> self(this);
        footListener = gc->PlayerData->FootChangeAction.Add(
            [self](eng::Rigidbody2D* body, long count) {
                if (FootPrintArea* a = self.Get()) a->createFootPrint(body, count);
            },
            this);
        return;
    }
    eng::Rigidbody2D* body = other.attachedRigidbody();
    if (!body) return;
    // Looks for the object as well as the body, so an object already entered through one body gets
    // no second timer through another.
    for (auto& [key, entry] : targetDict)
        if (entry.first && &entry.first->gameObject() == obj) return;
    if (targetDict.count(body)) return;
    targetDict.emplace(body, std::pair{eng::Handle<eng::Rigidbody2D>(body), Timer(FOOT_INTERVAL)});
    // Prints at once with count 0; the later prints come from the timer.
    createFootPrint(body, 0);
}

// Can be called with no listener present: a footListener of 0 stands for none, and both fields are
// reset either way.
void FootPrintArea::detachPlayer() {
    IStage* gc = gameController.Get();
    if (gc && gc->PlayerData && footListener != 0) gc->PlayerData->FootChangeAction.Remove(footListener);
    footListener = 0;
    isAdd = false;
}

void FootPrintArea::OnTriggerExit2D(eng::Collider2D& other) {
    eng::GameObject* obj = standing_area::ParentOf(other.gameObject());
    if (!obj) return;
    if (isPlayerRect(*obj)) {
        detachPlayer();
        return;
    }
    if (eng::Rigidbody2D* body = other.attachedRigidbody()) targetDict.erase(body);
}

void FootPrintArea::Update() {
    // Works on a copy of the keys, since erasing from the map while looping over it would
    // invalidate the iterator in use.
    std::vector<eng::Rigidbody2D*> keys;
    for (auto& [key, entry] : targetDict) keys.push_back(key);
    for (eng::Rigidbody2D* key : keys) {
        auto it = targetDict.find(key);
        if (it == targetDict.end()) continue;
        // The handle tells whether the body still exists; the raw key must not be used before this
        // test.
        if (!it->second.first) {
            targetDict.erase(it);
            continue;
        }
        if (it->second.second.CheckElapd())
            createFootPrint(key, static_cast<long>(it->second.second.Count()));
    }
}

void FootPrintArea::createFootPrint(eng::Rigidbody2D* body, long count) {
    if (!body) return;
    const eng::Vec2 v = body->velocity();
    // A body at rest has no direction to turn a print to and leaves none.
    if (v.x == 0 && v.y == 0) return;
    if (footTemplateArray.empty()) return;
    // The second remainder keeps the index in range for a shorter list: with one template, a count
    // of 3 gives 1 and then 0.
    const std::string& path = footTemplateArray[static_cast<size_t>(count % 2) % footTemplateArray.size()];
    auto tpl = eng::Resources::Load<eng::Template>(path);
    if (!tpl) return;
    // The print belongs to the area and not to the body, so it stays behind when the body moves
    // on.
    eng::GameObject* print = tpl->Instantiate(&transform());
    print->transform().SetLocalScale({1, 1, 1});
    print->transform().SetPosition(body->transform().position());
    print->transform().SetLocalEulerAngles({0, 0, 0});
    const float angle = MyMath::GetRotateZByDirection(eng::Vec3{v.x, v.y, 0});
    // The angle goes to the children, while the print itself stays unrotated.
    for (int i = 0; i < print->transform().childCount(); ++i)
        print->transform().GetChild(i)->SetLocalEulerAngles({0, 0, angle});
    ++made;
}

void FootPrintArea::OnGamePause(bool pause) {
    GamePause::OnGamePause(pause);
    if (!pause) return;
    // These timers come and go with the bodies and are not in pausableTimers, so they are paused
    // here and resumed in restart.
    for (auto& [key, entry] : targetDict) entry.second.Pause();
    if (IStage* gc = gameController.Get()) {
        eng::Handle<FootPrintArea> self(this);
        gc->PauseRestartAction.Add([self] {
            if (FootPrintArea* a = self.Get()) a->restart();
        });
    }
}

void FootPrintArea::restart() {
    for (auto& [key, entry] : targetDict) entry.second.Restart();
}

void FootPrintArea::OnRemoved() {
    // Takes the listener off the player's action, which would otherwise keep it after the area has
    // been removed.
    detachPlayer();
    GamePause::OnRemoved();
}
