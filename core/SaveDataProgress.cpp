// SaveData: clears counted per cycle, the circling rank, tutorials, stories, recipes, rescued followers and
// the held map pattern. (The best records are in SaveDataTables.cpp.)
#include <algorithm>

#include "core/DbData.h"
#include "core/GameFormat.h"
#include "core/SaveData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"

// Records progress: stage entrances, the circling rank, tutorials, stories, recipes and the held
// map pattern, and it also looks up rescued followers. EntrancesStage feeds the counts behind the
// per-stage bonus penalty, and UpCirclingRank ends a cycle by turning its stars into stock and
// then clearing its tables in the store and in memory. The tutorial, story and recipe methods
// change a copy of the cached value and call the setter only when something is new.
void SaveData::EntrancesStage(int areaId, int stageId) {
    if (UseEvaluationCount() > 0) {
        AreaStageTable<int> counts = EntrancesCounts();
        std::optional<std::pair<int, int>> cell = TableShape().Cell(areaId, stageId);
        if (cell && cell->first < static_cast<int>(counts.size()) &&
            cell->second < static_cast<int>(counts[cell->first].size())) {
            int& c = counts[cell->first][cell->second];
            // Stops at the largest int instead of overflowing.
            if (c < INT32_MAX) ++c;
            SetEntrancesCounts(std::move(counts));
        } else {
            eng::LogWarning("save data: \"", KEY_ENTRANCES_COUNTS, "\" has no cell for area ", areaId,
                            " stage ", stageId);
        }
        eng::Prefs::Instance().Save();
    }
    if (areaId == 8) SetLastMomotaro(Timer::Now());
}

// Stock carried over from earlier cycles plus the stars of the current one, summed in 64 bits and
// capped at the int range.
int SaveData::GetEvaluationSum() {
    int64_t sum = EvaluationStock();
    for (const auto& row : HighEvaluations())
        for (int stars : row) sum += stars;
    return static_cast<int>(std::min<int64_t>(sum, INT32_MAX));
}

// The order matters: the new stock is computed from GetEvaluationSum while the current stars still
// exist, and only then are the tables deleted. With stock 40, 100 stars and useCount 90, the new
// stock is 50.
void SaveData::UpCirclingRank(int useCount) {
    // Only a player already at the highest rank raises that maximum, up to MAX_CIRCLING_RANK. A
    // player below it goes straight back to it: rank 3 with maximum 5 becomes 5, not 4.
    if (CirclingRank() == MaxCirclingRank()) {
        SetMaxCirclingRank(std::min(MaxCirclingRank() + 1, MAX_CIRCLING_RANK));
        SetCirclingRank(MaxCirclingRank());
    } else {
        SetCirclingRank(MaxCirclingRank());
    }
    SetNextCirclingFlag(false);
    // Points spent beyond the sum would leave a negative stock, which no later read could use.
    SetEvaluationStock(std::max(0, GetEvaluationSum() - useCount));
    SetUseEvaluationCount(useCount);

    eng::Prefs& store = eng::Prefs::Instance();
    deleteRareItems();
    for (const std::string* key : {&KEY_OPEN_STAGE, &KEY_HIGH_EVALUATIONS, &KEY_HIGH_SCORES,
                                   &KEY_HOLD_MAP_PATTERN, &KEY_ENTRANCES_COUNTS})
        store.DeleteKey(*key);
    // The cached copies must go with the keys, or the next setter would write the old cycle's
    // table back. Kill counts and clear times are not in the list and outlast the cycle.
    getRareItem.reset();
    openStage.reset();
    highEvaluations.reset();
    highScores.reset();
    holdMapPattern.reset();
    entrancesCounts.reset();
    store.Save();
    app_.SendCirclingRankScore(CirclingRank());
}

std::string SaveData::GetCirclingRankText() {
    if (CirclingRank() < 2) return "";
    return Format("周回Rank\n{0}", CirclingRank());
}

// Tells whether to show the tutorial and marks it as seen in the same call. State 0 becomes 1 and
// returns true; state 1 shows it again only while MustTutorial holds; other states return false.
bool SaveData::CheckTutorial(int index) {
    if (index < 0 || index >= TutorialCount) {
        eng::LogWarning("save data: there is no tutorial ", index);
        return false;
    }
    TutorialStates states = TutorialState();
    if (states[index] == 0) {
        states[index] = 1;
        SetTutorialState(states);
        return true;
    }
    if (states[index] == 1) return MustTutorial();
    return false;
}

bool SaveData::CheckTutorial(ConstValue::Tutorial index) { return CheckTutorial(static_cast<int>(index)); }

// Returns the tutorial to show, or -1 for none. A negative index in the stage data is sorted out
// first, so it does not reach the warning in CheckTutorial.
int SaveData::CheckTutorialByGame(const StageEntity& stageData) {
    int index = stageData.DisplayTutroial;
    return index >= 0 && CheckTutorial(index) ? index : -1;
}

// Marks a tutorial as seen without asking to show it; a state other than 0 is left alone.
void SaveData::ChangeTutorial(ConstValue::Tutorial pattern) {
    int index = static_cast<int>(pattern);
    if (index < 0 || index >= TutorialCount) return;
    TutorialStates states = TutorialState();
    if (states[index] != 0) return;
    states[index] = 1;
    SetTutorialState(states);
}

void SaveData::CheckOpenStory(int storyId) {
    std::vector<int> stories = OpenStroy();
    if (std::find(stories.begin(), stories.end(), storyId) != stories.end()) return;
    stories.push_back(storyId);
    SetOpenStroy(std::move(stories));
}

// Returns true only when the recipe's state rises; an equal or lower state changes nothing. Ids
// start at 1, so recipe 5 with three stored states grows the list to five, and the skipped recipe
// 4 reads as 0.
bool SaveData::CheckAndAddRecipe(int recipeId, int state) {
    if (recipeId < 1) return false;
    std::vector<int> states = OpenRecipe();
    size_t index = static_cast<size_t>(recipeId - 1);
    if (index >= states.size()) states.resize(index + 1, 0);  // a recipe newer than the stored string
    if (states[index] >= state) return false;
    states[index] = state;
    SetOpenRecipe(std::move(states));
    return true;
}

bool SaveData::IsRescueZadova() {
    for (const auto& area : RescueZadova())
        for (int flag : area)
            if (flag == 1) return true;
    return false;
}

// Steps through all 7 x 32 followers once at most (a start outside the table never comes round again).
SaveData::IntPair SaveData::walkZadova(int areaId, int sequenceNo, int step) {
    const RescueTable& rescued = RescueZadova();
    int area = areaId, no = sequenceNo;
    for (int i = 0; i < RESCUE_AREA_COUNT * RESCUE_ZADOVA_COUNT; ++i) {
        // Stepping past either end of an area goes on in the neighbouring one, and the last area
        // joins the first. After this, no is within 1 to RESCUE_ZADOVA_COUNT even for a start
        // outside it.
        no += step;
        if (no > RESCUE_ZADOVA_COUNT) {
            no = 1;
            area = area >= RESCUE_AREA_COUNT || area < 1 ? 1 : area + 1;
        } else if (no < 1) {
            no = RESCUE_ZADOVA_COUNT;
            area = area <= 1 || area > RESCUE_AREA_COUNT ? RESCUE_AREA_COUNT : area - 1;
        }
        if (area == areaId && no == sequenceNo) break;
        // The area can still be out of range until the first wrap, so it is checked before it is
        // used as an index.
        if (area >= 1 && area <= RESCUE_AREA_COUNT && rescued[area - 1][no - 1] == 1) return {area, no};
    }
    // With no other rescued follower found, the caller gets its own start back.
    return {areaId, sequenceNo};
}

SaveData::IntPair SaveData::GetNextZadovaKey(int areaId, int sequenceNo) {
    return walkZadova(areaId, sequenceNo, 1);
}
SaveData::IntPair SaveData::GetBeforeZadovaKey(int areaId, int sequenceNo) {
    return walkZadova(areaId, sequenceNo, -1);
}

int SaveData::GetHoldMapPattern(int areaId, int stageId, int patternCount) {
    // Other stages roll a new pattern from 1 to patternCount on each call; this one keeps its roll
    // until UpCirclingRank deletes it.
    if (!(areaId == 7 && stageId == 3)) return eng::Random::Range(1, patternCount + 1);
    if (holdMapPattern) return *holdMapPattern;
    // The fallback 0 lies below the lowest valid pattern, so it stands for nothing stored and
    // leads to a new roll.
    int stored = loadInt(KEY_HOLD_MAP_PATTERN, 0, 1, INT32_MAX);
    if (stored >= 1) {
        // A pattern the stage no longer has reads as its last one (the stored value stays).
        if (patternCount >= 1 && stored > patternCount) {
            reportBad(KEY_HOLD_MAP_PATTERN, std::string(1, '(') + std::to_string(stored) +
                                                ") is beyond the stage's " + std::to_string(patternCount) +
                                                " patterns, read as the last");
            stored = patternCount;
        }
        holdMapPattern = stored;
    } else {
        holdMapPattern = eng::Random::Range(1, patternCount + 1);
        eng::Prefs::Instance().SetInt(KEY_HOLD_MAP_PATTERN, *holdMapPattern);
    }
    return *holdMapPattern;
}

void SaveData::AllHpFullHeal() {
    std::map<int, float> hp = PlayerHp();
    // An entry without a known maximum keeps its current value.
    for (auto& [id, value] : hp)
        if (std::optional<int> max = maxPlayerHp(id)) value = static_cast<float>(*max);
    SetPlayerHp(std::move(hp));
}

void SaveData::ChangeAutoPriorityWeapon(int autoPriorityWeapon) {
    if (AutoPriorityWeapon() != autoPriorityWeapon) SetAutoPriorityWeapon(autoPriorityWeapon);
}
