#include "engine/platform/PlatformLog.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

PlatformLog::PlatformLog(std::filesystem::path file) : file_(std::move(file)), mainThread_(std::this_thread::get_id()) {
    out_.open(file_, std::ios::out | std::ios::trunc);
    if (!out_) LogError("cannot write the platform call record ", file_.string(), "; calls are kept in memory only");
}

void PlatformLog::Record(const std::string& who, const std::string& id, const std::string& call, nlohmann::json args) {
    nlohmann::json e = {{"frame", Time::frameCount()},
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

std::vector<nlohmann::json> PlatformLog::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

}  // namespace eng
