// AppData: stamina and the idle regeneration of stamina and hit points, on the network-corrected clock.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "core/AppData.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/device/Device.h"
#include "services/LocalNotificationUtil.h"

namespace {
constexpr int64_t kStaminaPeriod = ConstValue::STAMINA_HEAL_INTERVAL;
constexpr int64_t kHpPeriod = ConstValue::NO_PLAY_HP_HEAL_INTERVAL;

/// base + n periods, or nothing when the result leaves the range a stored date-time can hold.
std::optional<int64_t> advance(int64_t base, int64_t n, int64_t period) {
    // Dividing the remaining room keeps the product below from overflowing. With 1000000 ms left
    // and a period of 300000, n may be at most 3. Both callers have already dealt with n of zero
    // or less.
    if (n > (SaveDateTime::MaxValue - base) / period) return std::nullopt;
    int64_t t = base + n * period;
    if (t < SaveDateTime::MinValue || t > SaveDateTime::MaxValue) return std::nullopt;
    return t;
}

/// C#'s "D2" of a whole number: at least two digits, a minus sign before negative values.
std::string d2(long long v) {
    char buf[32];
    // The sign is written separately so that the digits still get their padding: -5 becomes "-05",
    // where "%02lld" alone would give "-5".
    std::snprintf(buf, sizeof buf, v < 0 ? "-%02lld" : "%02lld", v < 0 ? -v : v);
    return buf;
}
}  // namespace

bool AppData::IsNetwork() const {
    return eng::Device::internetReachability() != eng::NetworkReachability::NotReachable;
}

bool AppData::IsWaitingForNetworkTime() const {
    return IsNetwork() && !IsNetworkTime() && timeServiceConfigured;
}

Timer::TimePoint AppData::NetworkTime() { return Timer::Now() + timeDifference.value_or(0); }

void AppData::setNetworkTime(LocalDateTime networkTime) {
    if (networkTime <= MinLocalDateTime()) {
        timeDifference.reset();
        return;
    }
    // The service answers in Japan time (UTC+9) without a zone; the device clock counts from the epoch in
    // UTC, so the answer is taken back to UTC before the two are compared, whatever the machine's zone.
    constexpr int64_t kJapanOffsetMs = 9LL * 3600 * 1000;
    // An answer of 09:00 in Japan is 00:00 UTC; if the device clock then reads 23:59:50 of the day
    // before, the offset is +10000 ms.
    int64_t moment = networkTime.time_since_epoch().count() - kJapanOffsetMs;
    timeDifference = moment - Timer::Now();
    // Raised after the offset is stored, so listeners already see IsNetworkTime as true. The
    // failed answer above returns without raising it.
    NetworkTimeAction.Invoke();
}

int AppData::levelStamina() { return LvData().Stamina; }

// Pays one point for each period since the stored base time and returns true when the store was
// changed. The base moves on by the periods paid, not to the present: for n = 3 it advances 900000
// ms, so the part of a period already run still counts.
bool AppData::CheckHealStamina() {
    if (IsWaitingForNetworkTime()) return false;
    if (!healStaminaTimer)
        healStaminaTimer.emplace(SaveData().StaminaHealTime(), static_cast<float>(kStaminaPeriod));
    const int64_t now = NetworkTime();
    const int64_t base = SaveData().StaminaHealTime();
    int64_t n = healStaminaTimer->ResetCount(now);
    if (n == 0) return false;
    if (n < 0) {
        // The clock went back: nothing is paid and nothing is taken; the period runs from the stored base.
        healStaminaTimer->Reset(base);
        return false;
    }
    std::optional<int64_t> next = advance(base, n, kStaminaPeriod);
    if (!next) {
        // The base cannot be advanced within the storable range, so counting restarts from now and
        // the player gets a full refill instead of a counted one.
        SaveData().SetStaminaHealTime(now);
        healStaminaTimer->Reset(now);
        StaminaFullHeal();
        Stamina = static_cast<float>(SaveData().StaminaPoint());
        eng::LogError("スタミナ自然治癒オーバーフロー");
        return true;
    }
    SaveData().SetStaminaHealTime(*next);
    // Added in 64 bits and capped, so a very long absence cannot wrap the int.
    int64_t points = std::min<int64_t>(static_cast<int64_t>(SaveData().StaminaPoint()) + n, INT_MAX);
    SaveData().SetStaminaPoint(static_cast<int>(points));
    // Read back from the store, so the live value matches what was kept there. Live changes not
    // yet stored are lost here.
    Stamina = static_cast<float>(SaveData().StaminaPoint());
    return true;
}

// Follows the same steps as CheckHealStamina with its own timer and base time, but heals each
// owned character by a share of that character's maximum.
bool AppData::CheckHealNoPlayHp() {
    if (IsWaitingForNetworkTime()) return false;
    if (!healNoPlayHpTimer)
        healNoPlayHpTimer.emplace(SaveData().NoPlayHpHealTime(), static_cast<float>(kHpPeriod));
    const int64_t now = NetworkTime();
    const int64_t base = SaveData().NoPlayHpHealTime();
    int64_t n = healNoPlayHpTimer->ResetCount(now);
    if (n == 0) return false;
    if (n < 0) {
        healNoPlayHpTimer->Reset(base);
        return false;
    }
    std::map<int, float> hp;
    std::optional<int64_t> next = advance(base, n, kHpPeriod);
    if (!next) {
        SaveData().SetNoPlayHpHealTime(now);
        healNoPlayHpTimer->Reset(now);
        for (auto& [id, player] : havePlayerDict) {
            player->NoGameChangeHp();
            hp[id] = player->CurrentHp();
        }
        SaveData().SetPlayerHp(std::move(hp));
        eng::LogError("Hp自然治癒オーバーフロー");
        return true;
    }
    SaveData().SetNoPlayHpHealTime(*next);
    for (auto& [id, player] : havePlayerDict) {
        // With n = 2, a maximum of 200 and a magnification of 0.05, for example, the heal would be
        // 20 points.
        float heal = static_cast<float>(n) * static_cast<float>(GetMaxHp(id)) *
                     ConstValue::NO_PLAY_HP_HEAL_MAGNIFICATION;
        player->NoGameChangeHp(heal);
        hp[id] = player->CurrentHp();
    }
    SaveData().SetPlayerHp(std::move(hp));
    return true;
}

void AppData::ChangeStamina(float addValue) {
    // Only the live value changes; the store follows at GameEnd.
    Stamina = std::clamp(Stamina + addValue, 0.0f, static_cast<float>(levelStamina()));
}

void AppData::StaminaFullHeal() {
    SaveData().SetStaminaPoint(levelStamina());
    Stamina = static_cast<float>(SaveData().StaminaPoint());
}

float AppData::StaminaPercent() {
    int max = levelStamina();
    return max > 0 ? Stamina / static_cast<float>(max) * 100.0f : 0.0f;
}

bool AppData::IsStaminaMax() {
    return eng::mathf::Approximately(Stamina, static_cast<float>(levelStamina()));
}

std::string AppData::StaminaText() {
    // Shows the stored points, so stamina spent during a stage appears only once GameEnd has
    // stored it.
    return std::to_string(SaveData().StaminaPoint()) + " / " + std::to_string(levelStamina());
}

int AppData::ShowMovieGainStamina() {
    return static_cast<int>(
        std::floor(ConstValue::GainStaminaShowMovie(StageId) * static_cast<float>(levelStamina())));
}

std::string AppData::GetCompleteHealTimeText() {
    if (SaveData().StaminaPoint() >= levelStamina()) return "";
    if (IsWaitingForNetworkTime()) return "時間参照中";
    // Time left until the next point, not until full: 125000 ms shows as 02:05.
    int64_t span = SaveData().StaminaHealTime() + kStaminaPeriod - NetworkTime();
    long long minutes = (span / 60000) % 60;
    long long seconds = (span / 1000) % 60;
    return "あと\n<size=32>" + d2(minutes) + ":" + d2(seconds) + "</size>";
}

int AppData::staminaFullHealTime() {
    int point = SaveData().StaminaPoint();
    int max = levelStamina();
    // The 300 seconds are one stamina period and must agree with kStaminaPeriod. With 97 of 100
    // points the result is 900; time already run in the current period is not deducted.
    return point >= max ? 0 : (max - point) * 300;
}

int AppData::hpFullHealTime() {
    int longest = 0;
    for (auto& [id, player] : havePlayerDict) {
        float max = static_cast<float>(GetMaxHp(id));
        const float now = player->CurrentHp();
        // A maximum of zero is skipped before it can become a divisor.
        if (max <= 0 || now >= max) continue;
        // Rounded up, since a started period must run out before it heals. Missing 70 of 200 at a
        // magnification of 0.1 takes 3.5, so 4 periods, or 2400 seconds. All characters heal at
        // the same time, so the longest wait decides.
        int periods =
            static_cast<int>(std::ceil((max - now) / (max * ConstValue::NO_PLAY_HP_HEAL_MAGNIFICATION)));
        longest = std::max(longest, periods * 600);
    }
    return longest;
}

void AppData::SetNotification(ConstValue::NotificationId notificationId) {
    if (notificationId != ConstValue::NotificationId::AllMax) return;
    const int id = static_cast<int>(ConstValue::NotificationId::AllMax);
    // The message announces both recoveries, so it waits for the later one. The pending
    // notification with this id is cancelled first, so the new time replaces it.
    long long seconds = std::max(staminaFullHealTime(), hpFullHealTime());
    LocalNotificationUtil::CancelLocalNotification(id);
    const std::string title = "HPとスタミナが全快しました。";
    LocalNotificationUtil::SetNotification(id, title, title,
                                           "HPとスタミナが全快しました。ゾンビをやっつけに行きませんか？",
                                           seconds, true, false);
}
