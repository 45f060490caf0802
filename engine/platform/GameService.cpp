#include "engine/platform/GameService.h"

#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/platform/Platform.h"

namespace eng {

namespace {
// With no platform the call is dropped along with its result callback, which then never runs.
GameServiceStandIn* standIn(const char* call) {
    if (auto* p = Platform::Current()) return &p->gameService();
    LogWarning("game service: ", call, " without a running platform; nothing happens");
    return nullptr;
}
}  // namespace

void GameService::InitializeInstance(const GameServiceConfig& config) {
    if (auto* s = standIn("InitializeInstance")) s->InitializeInstance(config);
}
void GameService::Activate() {
    if (auto* s = standIn("Activate")) s->Activate();
}
void GameService::Authenticate(Result onResult) {
    if (auto* s = standIn("Authenticate")) s->Authenticate(std::move(onResult));
}
bool GameService::IsAuthenticated() {
    auto* p = Platform::Current();
    return p && p->gameService().authenticated();
}
void GameService::ShowLeaderboardUI() {
    if (auto* s = standIn("ShowLeaderboardUI")) s->ShowLeaderboardUI();
}
void GameService::ShowAchievementsUI() {
    if (auto* s = standIn("ShowAchievementsUI")) s->ShowAchievementsUI();
}
void GameService::ReportScore(int64_t score, const std::string& leaderboardId, Result onResult) {
    if (auto* s = standIn("ReportScore")) s->ReportScore(score, leaderboardId, std::move(onResult));
}
void GameService::ReportProgress(const std::string& achievementId, double progress, Result onResult) {
    if (auto* s = standIn("ReportProgress")) s->ReportProgress(achievementId, progress, std::move(onResult));
}

GameServiceStandIn::GameServiceStandIn(Platform& platform)
    : platform_(platform), scoresFile_(Device::DataFolder() / "leaderboards.json") {
    Device::RemoveStaleTemporaries(scoresFile_);
    if (auto text = Device::ReadFile(scoresFile_)) {
        try {
            auto j = ParseJson(*text);
            // Entries that are not integers are skipped, and the next save leaves them out of the
            // file.
            for (auto& [id, v] : j.items())
                if (v.is_number_integer()) scores_[id] = v.get<int64_t>();
        } catch (const std::exception& e) {
            // Kept aside: the next score would write over it.
            std::error_code ec;
            // The time in seconds keeps copies set aside at different times apart. The rename
            // reports through ec instead of throwing, so its failure only changes the log line.
            std::string aside = scoresFile_.string() + ".corrupt-" + std::to_string(std::time(nullptr));
            std::filesystem::rename(scoresFile_, aside, ec);
            LogError(
                "game service stand-in: ", scoresFile_.string(), ": ", e.what(), "; its scores start empty",
                ec ? "; it cannot be kept aside (" + ec.message() + ")" : "; the file is kept as " + aside);
        }
    }
}

// The pointer what is captured as it is and read frames later, so callers must pass a string
// literal; id is copied. An empty callback is allowed, and the result is recorded all the same.
void GameServiceStandIn::deliver(GameService::Result fn, bool success, const std::string& id,
                                 const char* what) {
    int frames = platform_.settings().Int("gameService", "resultDelayFrames", 1);
    platform_.PostMain(frames, [this, fn = std::move(fn), success, id, what] {
        platform_.log().Record("gameService", id, std::string("result:") + what, {success});
        if (fn) fn(success);
    });
}

void GameServiceStandIn::InitializeInstance(const GameServiceConfig& config) {
    platform_.log().Record("gameService", "", "InitializeInstance",
                           {config.requestEmail, config.requestServerAuthCode});
    initialized_ = true;
}

void GameServiceStandIn::Activate() {
    platform_.log().Record("gameService", "", "Activate");
    active_ = true;
}

void GameServiceStandIn::Authenticate(GameService::Result onResult) {
    platform_.log().Record("gameService", "", "Authenticate");
    bool ok = initialized_ && active_ && platform_.settings().Bool("gameService", "signIn", true) &&
              Device::internetReachability() != NetworkReachability::NotReachable;
    // Takes effect at once, before the callback arrives; a failed attempt also ends an earlier
    // sign-in.
    authenticated_ = ok;
    deliver(std::move(onResult), ok, "", "Authenticate");
}

void GameServiceStandIn::ShowLeaderboardUI() {
    platform_.log().Record("gameService", "", "ShowLeaderboardUI");
    if (!authenticated_) return;
    screenShown_ = true;
    // Each opening gets a new serial, so the timer of an earlier one cannot close a screen that
    // was reopened since.
    int serial = ++screenSerial_;
    int closeAfter = platform_.settings().Int("gameService", "leaderboardCloseAfterMs", 2000);
    if (closeAfter >= 0) {
        // Rounds up to whole frames: 50 ms at 30 frames per second is (1500 + 999) / 1000 = 2
        // frames, where plain division would give 1. The wider type keeps the product from
        // overflowing an int.
        int frames = static_cast<int>(
            (static_cast<long long>(closeAfter) * Application::targetFrameRate() + 999) / 1000);
        platform_.PostMain(frames, [this, serial] {
            if (serial == screenSerial_) CloseScreen();
        });
    }
}

void GameServiceStandIn::ShowAchievementsUI() {
    platform_.log().Record("gameService", "", "ShowAchievementsUI");
}

void GameServiceStandIn::CloseScreen() {
    if (!screenShown_) return;
    screenShown_ = false;
    platform_.log().Record("gameService", "", "CloseScreen");
}

void GameServiceStandIn::ReportScore(int64_t score, const std::string& leaderboardId,
                                     GameService::Result onResult) {
    platform_.log().Record("gameService", leaderboardId, "ReportScore", {score});
    bool ok = authenticated_ && !leaderboardId.empty() &&
              platform_.settings().Bool("gameService", "scoreReports", true);
    if (ok) {
        auto it = scores_.find(leaderboardId);
        // A first score is kept whatever its value; after that only a higher one is saved. With
        // 500 stored, reporting 400 or 500 leaves the file alone but still succeeds.
        if (it == scores_.end() || score > it->second) {
            scores_[leaderboardId] = score;
            saveScores();
        }
    }
    deliver(std::move(onResult), ok, leaderboardId, "ReportScore");
}

void GameServiceStandIn::ReportProgress(const std::string& achievementId, double progress,
                                        GameService::Result onResult) {
    platform_.log().Record("gameService", achievementId, "ReportProgress", {progress});
    // Success depends on sign-in alone; the progress value goes only to the log.
    deliver(std::move(onResult), authenticated_, achievementId, "ReportProgress");
}

void GameServiceStandIn::saveScores() {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [id, v] : scores_) j[id] = v;
    Device::WriteFileAtomic(scoresFile_, j.dump(2) + "\n");
}

}  // namespace eng
