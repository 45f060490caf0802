#pragma once
// The online game service's leaderboards: sign-in, the screen of all leaderboards, and score reports by
// leaderboard id (the ids are in Leaderboards). Every operation hands its request to the service and
// returns at once; results come later on the main thread.
#include <cstdint>
#include <functional>
#include <string>

class SocialUtil {
public:
    /// Run when a sign-in succeeds / fails; absent actions are skipped.
    static inline std::function<void()> OnAuthenticationSuccess = [] {};
    static inline std::function<void()> OnAuthenticationFailed = [] {};

    /// Builds the client's default configuration, initialises and activates the client and signs the local
    /// player in, with ProcessAuthentication as the result handler.
    static void Authentication();
    static void ProcessAuthentication(bool success);
    static void ShowLeaderboad();
    static void SendScore(const std::string& leaderboardID, int64_t score,
                          std::function<void()> OnSuccess = {}, std::function<void()> OnFauiled = {});
    /// Not used by the game.
    static void ShowAchievement();
    static void ReportAchievement(const std::string& achievementID, std::function<void()> OnSuccess = {},
                                  std::function<void()> OnFauiled = {});
};
