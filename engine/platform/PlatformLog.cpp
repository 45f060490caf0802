/*
 * Puts each entry in two places under one mutex: a line in the file and an element in memory.
 * Record names the thread by comparing it with the one that built the log, so the log has to be
 * built on the main thread. RecordPoll drops repeated answers and hands the others to Record.
 */
#include "engine/platform/PlatformLog.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

PlatformLog::PlatformLog(std::filesystem::path file)
    : file_(std::move(file)), mainThread_(std::this_thread::get_id()) {
    std::error_code ec;
    // The error_code form reports a missing file as false instead of throwing, as on a first run.
    if (std::filesystem::is_regular_file(file_, ec)) {
        std::filesystem::path previous = file_;
        previous += ".1";
        std::filesystem::rename(file_, previous, ec);
        if (ec)
            LogWarning("cannot keep the previous platform call record as ", previous.string(), ": ",
                       ec.message());
    }
    out_.open(file_, std::ios::out | std::ios::trunc);
    if (!out_)
        LogError("cannot write the platform call record ", file_.string(), "; calls are kept in memory only");
}

void PlatformLog::Record(const std::string& who, const std::string& id, const std::string& call,
                         nlohmann::json args) {
    // Arguments that are not an array are wrapped in one, so 7 is stored as [7] and readers can
    // count on an array.
    nlohmann::json e = {
        {"frame", Time::frameCount()},
        {"thread", std::this_thread::get_id() == mainThread_ ? "main" : "plugin"},
        {"who", who},
        {"id", id},
        {"call", call},
        {"args", args.is_array() ? std::move(args) : nlohmann::json::array({std::move(args)})}};
    std::lock_guard lock(mutex_);
    if (out_) {
        // Texts from outside may hold anything; invalid UTF-8 is replaced rather than failing the record.
        out_ << e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        out_.flush();
    }
    entries_.push_back(std::move(e));
}

void PlatformLog::RecordPoll(const std::string& who, const std::string& id, const std::string& call,
                             const std::string& answer) {
    {
        std::lock_guard lock(mutex_);
        // The line breaks keep the parts apart: without them "a" with "bc" and "ab" with "c" would
        // share a key.
        std::string key = who + '\n' + id + '\n' + call;
        auto it = lastPollAnswers_.find(key);
        if (it != lastPollAnswers_.end() && it->second == answer) return;
        lastPollAnswers_[key] = answer;
    }
    // Record locks the same non-recursive mutex, so the scope above must have ended first.
    Record(who, id, call, nlohmann::json::array({answer}));
}

std::vector<nlohmann::json> PlatformLog::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

}  // namespace eng
