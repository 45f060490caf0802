#pragma once
// The rules of a stage result, apart from the store and the screens: the score, the stars, the clear
// bonuses (a star bonus merging with the every-clear bonus), the unlock of the next stage and the
// experience gained with new records. AppData::GameClear applies them to the store (AppDataResults.cpp).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct StageEntity;
class DbData;

namespace StageResult {

/// What the play controller measured at the clear.
struct Play {
    int timeCount = 0;      ///< time-limit ticks (600 ms) left
    float score = 0;        ///< kill score including the followers' score
    int rescued = 0;        ///< followers brought through
    int rescueMax = 0;      ///< followers the stage offered
    float totalDamage = 0;  ///< hit points lost, as 0 or a negative number
    int killCount = 0;
    float maxHp = 0;  ///< the character's maximum hit points
};

/// The row a clear is graded with: the stage's own, or for a boss stage (0) the row of the area's last
/// numbered stage, whose clear led into it. nullptr when the master data has none.
const StageEntity* ClearRow(DbData& db, int areaId, int stageId);

/// timeCount x ScorePerTimeCount + score + floor(totalDamage x 5).
float Score(const StageEntity& row, const Play& play);

/// The four criteria, in order: time left above EvaluationTime, kills at least EvaluationKillCount, the
/// share of followers rescued (in percent, or no one to rescue) at least EvaluationRescueCount, and the
/// damage taken at most EvaluationDamage percent of the maximum hit points.
std::array<bool, 4> Criteria(const StageEntity& row, const Play& play);
/// Four criteria met give 3 stars, three give 2, fewer give 1.
int Stars(const std::array<bool, 4>& criteria);

/// One item the clear gives and the line of the bonus text that says so.
struct Grant {
    int type = 0;  ///< 1 a weapon (level 1), 2 a bullet or consumable stock
    int id = 0;
    int value = 0;           ///< how many
    int slot = 0;            ///< item slot of the result panel (0 or 1)
    int imageCount = 0;      ///< the count shown on the slot; 0 hides it
    bool lineBreak = false;  ///< the line ends with a line break (another line follows)
};
/// The bonus of the stars (First, Second, Third for 1, 2, 3) and the every-clear bonus: one grant of the
/// summed value when type and id agree, else the every-clear one first (slot 0), then the star one (slot 1).
/// Types other than 1 and 2 give nothing.
std::vector<Grant> Bonuses(const StageEntity& row, int stars);

/// The furthest open stage after clearing (areaId, stageId) of a normal area (normalArea): the boss stage
/// opens stage 1 of the next area, a numbered stage at or past the open one opens the one after it; a stage
/// cleared again, or the event area, changes nothing.
std::array<int, 2> Unlock(std::array<int, 2> open, int areaId, int stageId, bool normalArea);

/// Experience of a clear: the score (never below 0) x 1.2 for a best time, x 1.05 for a best kill count,
/// x 1.2 for a high score, x rankFactor (the circling rank in the event area, else 1), rounded down.
int64_t Experience(float score, bool bestTime, bool bestKills, bool highScore, float rankFactor);

}  // namespace StageResult
