/*
 * Forwards sign-in, score and achievement requests to the game service and turns its one success
 * flag into separate success and failure actions. Sign-in reports to the shared static actions,
 * the reports to actions given with each call.
 */
#include "services/SocialUtil.h"

#include "engine/platform/GameService.h"

namespace {
eng::GameService::Result resultOf(std::function<void()> onSuccess, std::function<void()> onFailed) {
    // The actions are moved into the handler because the result can arrive after the caller has
    // returned.
    return [onSuccess = std::move(onSuccess), onFailed = std::move(onFailed)](bool ok) {
        if (ok && onSuccess) onSuccess();
        if (!ok && onFailed) onFailed();
    };
}
}  // namespace

void SocialUtil::Authentication() {
    eng::GameServiceConfig config;
    // The client is initialised and activated before the sign-in is asked for.
    eng::GameService::InitializeInstance(config);
    eng::GameService::Activate();
    eng::GameService::Authenticate(ProcessAuthentication);
}

void SocialUtil::ProcessAuthentication(bool success) {
    if (success) {
        // The action is looked up when the result arrives, so one set during a pending sign-in is
        // used.
        if (OnAuthenticationSuccess) OnAuthenticationSuccess();
    } else if (OnAuthenticationFailed) {
        OnAuthenticationFailed();
    }
}

void SocialUtil::ShowLeaderboad() { eng::GameService::ShowLeaderboardUI(); }

void SocialUtil::SendScore(const std::string& leaderboardID, int64_t score, std::function<void()> OnSuccess,
                           std::function<void()> OnFauiled) {
    eng::GameService::ReportScore(score, leaderboardID, resultOf(std::move(OnSuccess), std::move(OnFauiled)));
}

void SocialUtil::ShowAchievement() { eng::GameService::ShowAchievementsUI(); }

void SocialUtil::ReportAchievement(const std::string& achievementID, std::function<void()> OnSuccess,
                                   std::function<void()> OnFauiled) {
    eng::GameService::ReportProgress(achievementID, 0, resultOf(std::move(OnSuccess), std::move(OnFauiled)));
}
