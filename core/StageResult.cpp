/*
 * Turns the figures of one clear into its rewards, keeping no state between calls. The row from
 * ClearRow feeds Score, Criteria and Bonuses, and the criteria go through Stars, whose count picks
 * the bonus columns. Unlock and Experience work on plain values and need no row.
 */
#include "core/StageResult.h"

#include <algorithm>
#include <cmath>

#include "core/DbData.h"
#include "core/StageRows.h"

namespace StageResult {

const StageEntity* ClearRow(DbData& db, int areaId, int stageId) {
    auto* area = db.StageList().Find(areaId);
    if (!area) return nullptr;
    if (stageId != 0) return area->Find(stageId);
    // The rows are the boss stage and the numbered stages 1 to n: the last numbered one is n = count - 1.
    return area->Find(static_cast<int>(area->size()) - 1);
}

// Damage lowers the score because totalDamage is negative, and floor rounds the loss up: 2.5 hit
// points lost give -12.5, so 13 points come off.
float Score(const StageEntity& row, const Play& play) {
    return static_cast<float>(play.timeCount) * static_cast<float>(row.ScorePerTimeCount) + play.score +
           std::floor(play.totalDamage * 5.0f);
}

std::array<bool, 4> Criteria(const StageEntity& row, const Play& play) {
    const bool time = play.timeCount > row.EvaluationTime;
    const bool kills = play.killCount >= row.EvaluationKillCount;
    // The integer division drops the fraction: 2 of 3 followers count as 66 percent and miss a
    // limit of 67. Testing rescueMax first also prevents a division by zero.
    const bool rescue =
        play.rescueMax <= 0 || play.rescued * 100 / play.rescueMax >= row.EvaluationRescueCount;
    // totalDamage is the loss as a negative number: the damage taken is its opposite.
    const bool damage = -play.totalDamage <= row.EvaluationDamage * play.maxHp / 100.0f;
    return {time, kills, rescue, damage};
}

int Stars(const std::array<bool, 4>& criteria) {
    int met = static_cast<int>(std::count(criteria.begin(), criteria.end(), true));
    return met == 4 ? 3 : met == 3 ? 2 : 1;
}

namespace {
struct Triple {
    int type, id, value;
};

Triple starTriple(const StageEntity& row, int stars) {
    if (stars >= 3) return {row.ClearBonusTypeThird, row.ClearBonusIdThird, row.ClearBonusValueThird};
    if (stars == 2) return {row.ClearBonusTypeSecond, row.ClearBonusIdSecond, row.ClearBonusValueSecond};
    return {row.ClearBonusTypeFirst, row.ClearBonusIdFirst, row.ClearBonusValueFirst};
}

bool gives(const Triple& t) { return t.type == 1 || t.type == 2; }
}  // namespace

std::vector<Grant> Bonuses(const StageEntity& row, int stars) {
    const Triple star = starTriple(row, stars);
    const Triple always{row.ClearBonusTypeAlways, row.ClearBonusIdAlways, row.ClearBonusValueAlways};
    std::vector<Grant> out;
    // The same item on both sides must not fill two slots: 3 from the stars and 2 from every clear
    // become one grant of 5.
    if (star.type == always.type && star.id == always.id) {
        if (gives(always)) {
            int value = star.value + always.value;
            out.push_back({always.type, always.id, value, 0, always.type == 2 ? value : 0, false});
        }
        return out;
    }
    if (gives(always))
        out.push_back({always.type, always.id, always.value, 0, always.type == 2 ? always.value : 0, true});
    if (gives(star)) out.push_back({star.type, star.id, star.value, 1, star.value, false});
    return out;
}

// With {2, 3} open, clearing stage 3 of area 2 gives {2, 4}, clearing its stage 2 changes nothing,
// and clearing its boss stage gives {3, 1}.
std::array<int, 2> Unlock(std::array<int, 2> open, int areaId, int stageId, bool normalArea) {
    if (!normalArea || areaId < open[0]) return open;
    if (stageId == 0) return {areaId + 1, 1};
    if (stageId >= open[1]) return {open[0], open[1] + 1};
    return open;
}

int64_t Experience(float score, bool bestTime, bool bestKills, bool highScore, float rankFactor) {
    double e = std::max(0.0f, score);
    if (bestTime) e *= 1.2;
    if (bestKills) e *= 1.05;
    if (highScore) e *= 1.2;
    e *= rankFactor;
    // The small addend keeps a product that rounding left just under a whole number from losing a
    // point.
    return static_cast<int64_t>(std::floor(e + 1e-9));
}

}  // namespace StageResult
