// SaveData: the item bonus bought with evaluation points, the daily login bonus and the event-area timer.
#include <algorithm>
#include <cmath>

#include "core/DbData.h"
#include "core/SaveData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {
// Turns spent evaluation points into a bonus percentage, pays at most one login bonus per calendar
// day and scales a factor by the time since LastMomotaro. The points run through the bands below
// into thousandths of a percent, and the per-stage overload then takes off a penalty for repeated
// entrances. SetLoginBonusTable draws and stores one row per day slot; CheckLoginBonus later pays
// the stored row that CumulativeLogin selects.
struct Band {
    int end;   ///< last point of the band
    int rate;  ///< thousandths of a percent per point
};
constexpr Band kBands[] = {{50, 100}, {100, 90},  {200, 80},      {300, 70},
                           {500, 50}, {1000, 25}, {INT32_MAX, 10}};
}  // namespace

// Each point counts at the rate of the band it falls in. For 120 points: 50 x 100 + 50 x 90 + 20 x
// 80 = 11100, that is 11.1 percent.
int64_t SaveData::GetBonusProbabilityThousandths(int count) {
    if (count < 1) return 0;
    int64_t sum = 0;
    int previous = 0;
    for (const Band& band : kBands) {
        int points = std::min(count, band.end) - previous;
        if (points <= 0) break;
        sum += static_cast<int64_t>(points) * band.rate;
        previous = band.end;
    }
    return sum;
}

float SaveData::GetBonusProbability(int count) {
    return static_cast<float>(static_cast<double>(GetBonusProbabilityThousandths(count)) / 1000.0);
}

float SaveData::GetBonusProbability(int areaId, int stageId) {
    if (UseEvaluationCount() <= 0) return 0;
    double a = GetBonusProbability(UseEvaluationCount());
    int entrances = 0;
    const AreaStageTable<int>& counts = EntrancesCounts();
    if (auto cell = TableShape().Cell(areaId, stageId);
        cell && cell->first < static_cast<int>(counts.size()) &&
        cell->second < static_cast<int>(counts[cell->first].size()))
        entrances = counts[cell->first][cell->second];
    // The first entrance is free and each later one costs 2 percentage points, so 4 entrances take
    // off 6.
    double b = entrances >= 2 ? (entrances - 1) * 2.0 : 0.0;
    return static_cast<float>(std::clamp(a - b, 0.0, 100.0));
}

void SaveData::SetLoginBonusTable() {
    LoginBonusRows rows = LoginBonusTable();
    std::vector<int> owned;
    for (const auto& [id, levels] : PossessionWeapons()) owned.push_back(id);
    const float magnification = app_.LvData().LoginBonusMagnification;
    for (int i = 0; i < LOGIN_BONUS_TABLE_COUNT; ++i) {
        // The row stays empty when the read fails or no candidate has a positive weight; the other
        // days are still drawn.
        rows[i] = {0, 0};
        std::vector<LoginBonusEntity> candidates;
        try {
            candidates = db_.GetLoginBonusEntityListByLoginAfterDayAndWeaponIdList(i + 1, owned);
        } catch (const std::exception& e) {
            eng::LogWarning("save data: the login-bonus rows of day ", i + 1, " cannot be read: ", e.what());
        }
        int64_t sum = 0;
        for (const LoginBonusEntity& c : candidates) sum += std::max(0, c.LoginBonusProbability);
        int r = sum > 0 ? eng::Random::Range(0, static_cast<int>(std::min<int64_t>(sum, INT32_MAX))) : 0;
        // Weighted draw: r drops by each weight it passes until it lies inside one. With weights
        // 30 and 70, r = 45 passes the first, becomes 15 and picks the second.
        for (const LoginBonusEntity& c : candidates) {
            if (r < c.LoginBonusProbability) {
                rows[i] = {c.WeaponId, static_cast<int>(
                                           std::ceil(magnification * static_cast<float>(c.LoginBonusCount)))};
                break;
            }
            r -= c.LoginBonusProbability;
        }
    }
    SetLoginBonusTable(rows);
}

std::optional<SaveData::IntPair> SaveData::CheckLoginBonus(DateTime loginDay) {
    // Comparing dates with >= also refuses a login day earlier than the last paid one, such as
    // after the clock was set back.
    if (SaveDateTime::LocalDate(LastLoginBonusDay()) >= SaveDateTime::LocalDate(loginDay))
        return std::nullopt;
    const int k = CumulativeLogin() % LOGIN_BONUS_TABLE_COUNT;
    SetLastLoginBonusDay(SaveDateTime::LocalDate(loginDay));
    const IntPair row = LoginBonusTable()[k];
    if (row[0] != 0)
        AddPossessionBullet(row[0], row[1]);  // an empty row (no candidate that day) gives nothing
    return row;
}

// Grows linearly from 0 to 1 over 720 minutes and then stays at 1; 180 minutes give 0.25.
float SaveData::MomotaroMagnification() {
    double minutes = static_cast<double>(Timer::Now() - LastMomotaro()) / 60000.0;
    if (minutes >= 720) return 1;
    return static_cast<float>(minutes / 720);
}
