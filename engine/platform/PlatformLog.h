#pragma once
// The stand-ins' record of every call made to them: one JSON object per line in the data folder
// ({"frame", "thread", "who", "id", "call", "args"}), written as the call happens so that a run that is
// killed still leaves what it did. Thread-safe: plugin threads record too.
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class PlatformLog {
public:
    /// Starts a fresh record at file; the previous run's record is kept once, as "<file>.1".
    explicit PlatformLog(std::filesystem::path file);

    /// who: the stand-in ("banner", "interstitial", "video", "notification", "gameService", "device");
    /// id: the slot, placement, notification or leaderboard the call is about ("" when none).
    void Record(const std::string& who, const std::string& id, const std::string& call,
                nlohmann::json args = nlohmann::json::array());

    /// A call asked every frame: recorded only when its answer differs from the one last recorded for
    /// the same who, id and call.
    void RecordPoll(const std::string& who, const std::string& id, const std::string& call,
                    const std::string& answer);

    /// The entries recorded so far, oldest first.
    std::vector<nlohmann::json> Entries() const;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::ofstream out_;
    std::vector<nlohmann::json> entries_;
    std::map<std::string, std::string> lastPollAnswers_;
};

}  // namespace eng
