#pragma once
// The online game service the leaderboards live on, by a stand-in: sign-in that succeeds or fails as the
// settings say ("gameService": {"signIn", "scoreReports", "resultDelayFrames", "leaderboardCloseAfterMs"}),
// a placeholder screen of all leaderboards, and score reports kept per leaderboard (best score) in the data
// folder (leaderboards.json). Every request returns at once; its result comes on the main thread on a later
// frame. Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace eng {

class Platform;

/// The client's configuration (the game builds the default one, with no options set).
struct GameServiceConfig {
    bool requestEmail = false;
    bool requestServerAuthCode = false;
};

class GameService {
public:
    using Result = std::function<void(bool success)>;
    static void InitializeInstance(const GameServiceConfig& config);
    /// Makes this client the platform's active social service.
    static void Activate();
    static void Authenticate(Result onResult);
    static bool IsAuthenticated();
    static void ShowLeaderboardUI();
    static void ShowAchievementsUI();
    static void ReportScore(int64_t score, const std::string& leaderboardId, Result onResult);
    static void ReportProgress(const std::string& achievementId, double progress, Result onResult);
};

/// The stand-in's state (one per platform).
class GameServiceStandIn {
public:
    explicit GameServiceStandIn(Platform& platform);
    void InitializeInstance(const GameServiceConfig& config);
    void Activate();
    void Authenticate(GameService::Result onResult);
    void ShowLeaderboardUI();
    void ShowAchievementsUI();
    void ReportScore(int64_t score, const std::string& leaderboardId, GameService::Result onResult);
    void ReportProgress(const std::string& achievementId, double progress, GameService::Result onResult);

    bool initialized() const { return initialized_; }
    bool active() const { return active_; }
    bool authenticated() const { return authenticated_; }
    /// The placeholder screen of leaderboards is up (closed by its close button or after the scripted time).
    bool leaderboardScreenShown() const { return screenShown_; }
    void CloseScreen();
    /// Best score per leaderboard id reported in this data folder.
    const std::map<std::string, int64_t>& scores() const { return scores_; }

private:
    void deliver(GameService::Result fn, bool success, const std::string& id, const char* what);
    void saveScores();

    Platform& platform_;
    std::filesystem::path scoresFile_;
    bool initialized_ = false, active_ = false, authenticated_ = false, screenShown_ = false;
    int screenSerial_ = 0;
    std::map<std::string, int64_t> scores_;
};

}  // namespace eng
