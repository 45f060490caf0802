#pragma once
// A player of one stage, for tests: each frame it looks at the running play through the objects the game
// itself uses (the player's body, the walls in the physics world, the enemies, followers, gimmicks and items
// in the scene, the weapons and the auto-attack toggle) and answers with touches through the hand, as a
// player with the screen in front of them would: the automatic attack switched on and, out of stones, the
// weapon menu used to take the wood stick; the stick pushed toward the next waypoint of a route to the top
// of the screen (or to a follower to rescue, or to an item lying near) that keeps clear of the enemies;
// taps on followers and gimmicks within reach and on the text window. With the slingshot it waits for a
// near enemy while the weapon has a line to it, steps to where the line is open when it has none, backs
// away from one that comes too close, and walks on through when waiting strikes nothing. A boss stage is
// walked around the boss at a distance, the shots coming at the player stepped aside from (a homing one when
// it is close), a potion drunk when hurt, and each bomb that is ready thrown from close in. Routes are
// planned on a grid of the visible screen; a player who stops moving, or stops getting higher, tries a seeded
// random way out.
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "tests/playthrough/Hand.h"

#include "engine/scene/Handle.h"

class AbstractEnemy;
class Weapon;
class WeaponHud;
class GameController;
namespace eng {
class Transform;
class RectTransform;
}  // namespace eng

namespace playthrough {

class ScriptedPlayer {
public:
    ScriptedPlayer(Hand& hand, uint64_t seed) : hand_(hand), random_(seed) {}

    /// The decisions of one frame; call before each frame of the game scene.
    void Step(GameController& gc);

    /// What it did: taps on followers and gimmicks, random ways out of a stuck place.
    int GimmickTaps() const { return gimmickTaps_; }
    int Unsticks() const { return unsticks_; }
    int Detours() const { return detours_; }
    int EnemyTaps() const { return enemyTaps_; }
    /// Bombs thrown.
    int Bombs() const { return bombs_; }

private:
    struct Grid {
        eng::Vec2 origin;  // world point of cell (0, 0)'s corner
        float cell = 25;
        int cols = 0, rows = 0;
        /// 1: a wall; 2: near an enemy (walked around when there is another way).
        std::vector<uint8_t> blocked;
        bool avoidEnemies = true;
        bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < cols && r < rows; }
        uint8_t& At(int c, int r) { return blocked[static_cast<size_t>(r * cols + c)]; }
        uint8_t At(int c, int r) const { return blocked[static_cast<size_t>(r * cols + c)]; }
        bool Blocked(int c, int r) const {
            if (!Inside(c, r)) return true;
            const uint8_t b = At(c, r);
            return b == 1 || (b == 2 && avoidEnemies);
        }
        /// A wall, or off the grid (enemies aside).
        bool Wall(int c, int r) const { return !Inside(c, r) || At(c, r) == 1; }
        /// The cell (column, row) a world point falls in, off the grid too.
        std::pair<int, int> CellAt(eng::Vec2 p) const {
            return {static_cast<int>(std::floor((p.x - origin.x) / cell)),
                    static_cast<int>(std::floor((p.y - origin.y) / cell))};
        }
        eng::Vec2 Centre(int c, int r) const {
            return {origin.x + (c + 0.5f) * cell, origin.y + (r + 0.5f) * cell};
        }
    };

    void keepAutoAttackOn(GameController& gc);
    /// Out of stones: the weapon menu opened and a weapon that still strikes chosen.
    bool keepArmed(GameController& gc);
    /// In a boss stage, hurt (below a share of the hit points, or within one and a half of the hardest blow
    /// taken so far): the potion menu opened and a potion drunk.
    bool drinkWhenHurt(GameController& gc);
    /// In a boss stage, a bomb ready and the player in good health: taken in hand near the boss and thrown
    /// at it (true while under way).
    bool throwBomb(GameController& gc, eng::Vec2 player);
    void tapHudEntry(WeaponHud& hud, int panelState, eng::RectTransform* entry);
    static eng::RectTransform* entryOf(WeaponHud& hud, const Weapon& weapon);
    void tapTextWindow(GameController& gc);
    void tapGimmicksInReach(eng::Vec2 player);
    /// Every few frames: the enemies and walls seen, and the route from them.
    void plan(GameController& gc, eng::Vec2 player);
    /// The world point of the route to walk to now.
    std::optional<eng::Vec2> nextWaypoint(eng::Vec2 player);
    void buildGrid(GameController& gc, eng::Vec2 bodySize);
    /// A goal the route may lead to before the top: a follower to rescue or an item lying near.
    std::optional<eng::Vec2> errand(eng::Vec2 player) const;
    /// In a boss stage: a point circling the nearest enemy at a distance, or closing in on it with a bomb
    /// ready; with no enemy out, the gimmick that brings the boss out is walked to.
    std::optional<eng::Vec2> bossStageGoal(eng::Vec2 player);
    /// A step aside from the nearest shot coming at the player, if any.
    std::optional<eng::Vec2> dodgeShots(eng::Vec2 player);
    /// The nearest gimmick (not a follower), a point within tap reach of it.
    std::optional<eng::Vec2> gimmickToReach(eng::Vec2 player) const;
    std::vector<eng::Vec2> route(eng::Vec2 from, std::optional<eng::Vec2> to);
    std::vector<eng::Vec2> search(eng::Vec2 from, std::optional<eng::Vec2> to) const;
    /// The nearest enemy awake and alive on the screen, on the player's floor.
    std::optional<eng::Vec2> nearestEnemy(eng::Vec2 player) const;
    /// A free way from the player away from a point (the first of a fan of directions around the straight
    /// way that is open for a few steps).
    eng::Vec2 awayFrom(eng::Vec2 player, eng::Vec2 danger) const;
    bool clearLine(eng::Vec2 a, eng::Vec2 b) const;
    /// A point at a distance from the enemy with an open line to it, the nearest to the player.
    std::optional<eng::Vec2> lineUpWith(eng::Vec2 enemy, eng::Vec2 player) const;
    /// A free cell of the screen at random.
    std::optional<eng::Vec2> randomFreePlace();

    Hand& hand_;
    std::mt19937_64 random_;
    long long frame_ = 0;
    Grid grid_;
    std::vector<eng::Vec2> route_;
    /// The enemies awake and alive on the player's floor at the last plan.
    std::vector<eng::Handle<AbstractEnemy>> enemies_;
    /// The play's weapon buttons (found once).
    eng::Handle<WeaponHud> hud_;
    /// When each gimmick was last tapped (frame), by object.
    std::map<const void*, long long> tapped_;
    eng::Vec2 lastCheckPos_;
    long long lastCheckFrame_ = 0;
    long long unstickUntil_ = 0;
    eng::Vec2 unstickDirection_;
    long long lastAutoTap_ = -1000;
    long long lastWeaponTap_ = -1000;
    int holdFrames_ = 0;
    /// The highest the player got in the stage, and when; a long time without getting higher sends it
    /// to a seeded random place on the screen for a while (another line of fire, another way round).
    float bestHeight_ = -1e9f;
    long long lastProgress_ = 0;
    /// In a boss stage: the least the enemies' hit points summed up to so far.
    float lowestEnemyHp_ = 1e9f;
    /// The way the player circles the boss (1 or -1).
    float circleSign_ = 1;
    long long exploreUntil_ = 0;
    std::optional<eng::Vec2> exploreTarget_;
    /// Until this frame the player walks on through the enemies (a long wait struck nothing).
    long long chargeUntil_ = 0;
    long long lastTextTap_ = -1000;
    int gimmickTaps_ = 0;
    int unsticks_ = 0;
    int enemyTaps_ = 0;
    int bombs_ = 0;
    /// The player's hit points at the last look, and the most one blow has taken (a potion is drunk before
    /// the next such blow could end the fight).
    float lastHitPoints_ = -1;  ///< none yet
    float biggestHit_ = 0;
    /// The shot being stepped away from, the way taken, and until when it is kept.
    const void* dodging_ = nullptr;
    eng::Vec2 dodgeDirection_;
    long long dodgeUntil_ = 0;
    /// A bomb is ready: the plan closes in on the boss to throw it.
    bool bombRun_ = false;
    int detours_ = 0;
};

}  // namespace playthrough
