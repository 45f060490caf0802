/*
 * Tells characters in a swamp how deep they stand, by comparing their box with the zone they
 * touch. A SwampArea fits its rectangle to its collider at start, then passes every stay contact
 * with its own pattern to the parent Swamp. TriggerAction decides whether the character is still
 * wholly inside, lets getNextPattern derive the new pattern, and sends it to the player, enemy or
 * follower according to layer.
 */
#include "gimmicks/Swamp.h"

#include <cmath>
#include <string>

#include "core/MyLibrary.h"
#include "enemies/AbstractEnemy.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/GameObject.h"
#include "gimmicks/KnockBackLine.h"
#include "gimmicks/StandingArea.h"
#include "player/Character.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Swamp);
ENG_REGISTER_COMPONENT(Pool);
ENG_REGISTER_COMPONENT(SwampArea);

namespace {
/// "section,sequence" of an enemy's object name; none (logged) for any other name.
std::optional<std::pair<int, int>> enemyKey(const std::string& name) {
    const size_t comma = name.find(',');
    if (comma != std::string::npos) {
        try {
            size_t a = 0, b = 0;
            const std::string first = name.substr(0, comma), second = name.substr(comma + 1);
            const int scene = std::stoi(first, &a);
            const int sequence = std::stoi(second, &b);
            // Both halves must be used up by the number: "3,12" gives 3 and 12, while "3,12b" is
            // refused because parsing stops after two characters. A half without leading digits or
            // too large for an int makes stoi throw, which ends in the same warning.
            if (a == first.size() && b == second.size()) return std::pair{scene, sequence};
        } catch (const std::exception&) {
        }
    }
    eng::LogWarning("Swamp: the enemy object '", name,
                    "' is not named section,sequence; its water image is left");
    return std::nullopt;
}
}  // namespace

void Swamp::Init(IStage& stage) {
    gameController = &stage;
    if (KnockBackLine* line = knockBack.Get()) line->Init(stage, 1, 2, LINE_FORCE, LINE_TIME, true);
}

// Leaving a zone lowers the pattern by one, so a zone of value 2 leads to value 1. None is kept as
// it is, because there is nothing below it. This relies on the enum values being consecutive.
ConstValue::SwampPattern Swamp::getNextPattern(bool exitFlag, ConstValue::SwampPattern pattern) const {
    if (!exitFlag || pattern == ConstValue::SwampPattern::None) return pattern;
    return static_cast<ConstValue::SwampPattern>(static_cast<int>(pattern) - 1);
}

// A pool has no shallower step: leaving any of its zones ends the effect at once.
ConstValue::SwampPattern Pool::getNextPattern(bool exitFlag, ConstValue::SwampPattern pattern) const {
    return exitFlag ? ConstValue::SwampPattern::None : pattern;
}

void Swamp::playerSwampAction(ConstValue::SwampPattern next, bool exitFlag) {
    // The stage supplies the routine, but it is started on this swamp.
    if (IStage* gc = gameController.Get())
        StartCoroutine(gc->PlayerSwampAction(next, exitFlag, swampColor, poisonFlag));
}

void Swamp::TriggerAction(eng::Collider2D& other, const eng::RectTransform& zone,
                          ConstValue::SwampPattern pattern) {
    IStage* gc = gameController.Get();
    if (!gc || gc->NowGameStatus() != ConstValue::GameStatus::Playing) return;
    // The collider may sit on a child, while layer, name, position and scale are read from the
    // character's root.
    eng::GameObject* obj = standing_area::ParentOf(other.gameObject());
    if (!obj) return;
    auto* box = other.gameObject().GetComponent<eng::BoxCollider2D>();
    // Without a box the size is zero and the test below only asks whether the character's pivot
    // lies in the zone.
    const eng::Vec2 size = box ? box->size() : eng::Vec2{0, 0};
    // Leaving means no longer being wholly inside, not the end of contact: a character straddling
    // the edge already counts as leaving while stay calls still arrive.
    const bool exitFlag = !standing_area::WhollyOn(
        zone.position(), zone.rect().size(), obj->transform().position(), size,
        standing_area::CanvasScale(gc->CanvasRect.Get()), obj->transform().localScale().x);
    const ConstValue::SwampPattern next = getNextPattern(exitFlag, pattern);
    const int layer = obj->layer();
    if (standing_area::IsPlayerLayer(layer)) {
        playerSwampAction(next, exitFlag);
    } else if (standing_area::IsEnemyLayer(layer)) {
        auto* manager = dynamic_cast<EnemyManager*>(gc->Enemies());
        // The object's name is the only link back to the enemy list, so a renamed enemy gets no
        // water image.
        auto key = enemyKey(obj->name);
        if (!manager || !key) return;
        // Looked up with find, as indexing the map would insert empty entries for unknown keys.
        auto scene = manager->EnemyList.find(key->first);
        if (scene == manager->EnemyList.end()) return;
        auto it = scene->second.find(key->second);
        if (it == scene->second.end()) return;
        if (AbstractEnemy* enemy = it->second.Get()) enemy->ChangeWaterImage(next, exitFlag, swampColor);
    } else if (standing_area::IsFollowerLayer(layer)) {
        if (eng::GameObject* script = MyLibrary::SelectChildByTag(obj, "Script"))
            if (auto* character = script->GetComponent<Character>())
                character->ChangeSwampImage(next, exitFlag, swampColor);
    }
}

// TriggerAction measures the rectangle, not the collider, so the two must match before the first
// contact is judged.
void SwampArea::Start() {
    eng::RectTransform* rect = ThisRect.Get();
    auto* polygon = gameObject().GetComponent<eng::Collider2D>();
    if (!rect || !polygon) return;
    // Stretched anchors are reduced to their middle, for example 0.2 and 0.8 to 0.5; the lower
    // edge is kept for y.
    const float x = std::fabs(rect->anchorMin.x - rect->anchorMax.x) < 1e-4f
                        ? rect->anchorMin.x
                        : (rect->anchorMin.x + rect->anchorMax.x) / 2;
    const float y = rect->anchorMin.y;
    // Taken before the rectangle is altered below, so that the change cannot affect the
    // measurement.
    const eng::Bounds2D bounds = polygon->bounds();
    const float scale = transform().lossyScale().x;
    rect->anchorMin = rect->anchorMax = {x, y};
    // With both anchors on one point sizeDelta is the full size. Dividing by the scale turns
    // bounds 300 wide at scale 0.5 into 600 local units; a zero scale leaves the size alone.
    if (scale != 0) rect->sizeDelta = eng::Vec2{bounds.size.x, bounds.size.y} * (1.0f / scale);
    rect->anchoredPosition = {0, 0};
}

void SwampArea::OnTriggerStay2D(eng::Collider2D& other) {
    Swamp* swamp = ParentScript.Get();
    eng::RectTransform* rect = ThisRect.Get();
    if (swamp && rect) swamp->TriggerAction(other, *rect, SwampPattern);
}
