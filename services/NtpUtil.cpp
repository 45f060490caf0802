/*
 * Asks a host for the time over HTTPS and turns the answer into Japan time, from the body's line
 * or else from the Date header. GetTimeStamp drives it: CurrentOptions gives the settings, Url and
 * WillAsk can stop the request, an HttpsGet is polled until it ends, and the two parsers read the
 * result. The parsers work on fixed columns and share helpers that index without bounds checks, so
 * each tests the text's length first. The shared state is g_override, which outranks the settings
 * files while it holds a value.
 */
#include "services/NtpUtil.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Clock.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "services/HttpsGet.h"

namespace {
std::optional<NtpUtil::Options> g_override;

// Sunday comes first so that an index equals weekday::c_encoding(), with which both parsers
// compare it.
constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Ignores case, so "THU" matches "Thu". The caller must ensure that at + 3 lies within s.
bool sameName(const std::string& s, size_t at, const char* name) {
    for (size_t i = 0; i < 3; ++i)
        if (std::tolower(static_cast<unsigned char>(s[at + i])) !=
            std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

/// Digits at [at, at + n) as a number, or -1.
int digits(const std::string& s, size_t at, size_t n) {
    // "09" goes 0, then 9. A sign or a space gives -1, and the callers ask for at most four
    // digits, so v cannot overflow.
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// Characters such as '/', '@', '?' and white space are refused because the host is pasted into a
// URL and must not spill into its other parts. Colon and brackets let a port or "[::1]" through.
bool usableHost(const std::string& host) {
    if (host.empty()) return false;
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' ||
              c == ']'))
            return false;
    return true;
}

// Neither '?' nor '%' passes, so a path carries no query and no escapes.
bool usablePath(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    for (char ch : path)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '/' || ch == '.' || ch == '_' ||
              ch == '-' || ch == '~'))
            return false;
    return true;
}

/// The host without its port is this machine.
bool loopback(const std::string& host) {
    std::string name = host;
    if (!name.empty() && name[0] == '[') {
        name = name.substr(0, name.find(']') + 1);
    } else if (auto colon = name.find(':'); colon != std::string::npos) {
        name = name.substr(0, colon);
    }
    // Without the digits-and-dots test a name such as "127.example.com" would count as this
    // machine.
    const bool numeric = name.find_first_not_of("0123456789.") == std::string::npos;
    return name == "localhost" || name == "[::1]" || (numeric && name.rfind("127.", 0) == 0);
}

bool onFakeClock() { return dynamic_cast<const eng::FakeClock*>(&eng::Clock::Device()) != nullptr; }

/// The text cut to a length fit for a log line.
std::string shown(const std::string& s) { return s.size() > 64 ? s.substr(0, 64) + "..." : s; }
}  // namespace

std::optional<LocalDateTime> NtpUtil::ParseTime(const std::string& text, std::string& error) {
    using namespace std::chrono;
    const char* ws = " \t\r\n\v\f";
    size_t b = text.find_first_not_of(ws);
    size_t e = text.find_last_not_of(ws);
    // Text of nothing but white space becomes empty and then fails the length test.
    std::string s = b == std::string::npos ? "" : text.substr(b, e - b + 1);
    // ddd MMM dd HH:mm:ss yyyy JST
    // 0   4   8  11       20   25
    auto fail = [&](const std::string& why) -> std::optional<LocalDateTime> {
        error = "the time '" + shown(s) + "' " + why;
        return std::nullopt;
    };
    // The length is tested first, so the column reads after it stay inside the string.
    if (s.size() != 28 || s[3] != ' ' || s[7] != ' ' || s[10] != ' ' || s[13] != ':' || s[16] != ':' ||
        s[19] != ' ' || s[24] != ' ' || s.compare(25, 3, "JST") != 0)
        return fail("is not in the form \"ddd MMM dd HH:mm:ss yyyy JST\"");
    int dayName = -1, month = -1;
    for (int i = 0; i < 7; ++i)
        if (sameName(s, 0, kDays[i])) dayName = i;
    for (int i = 0; i < 12; ++i)
        if (sameName(s, 4, kMonths[i])) month = i + 1;
    // The day needs two digits: "07" is read as 7, but a space-padded " 7" gives -1 and is
    // refused.
    int day = digits(s, 8, 2), hour = digits(s, 11, 2), minute = digits(s, 14, 2), second = digits(s, 17, 2);
    int year = digits(s, 20, 4);
    if (dayName < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || year < 0)
        return fail("is not in the form \"ddd MMM dd HH:mm:ss yyyy JST\"");
    year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                       std::chrono::day(static_cast<unsigned>(day))};
    // ok() must pass before the weekday is worked out, because sys_days carries a day past the
    // month's end into the next month, 30 February becoming a date in March.
    if (year < 1 || !ymd.ok() || hour > 23 || minute > 59 || second > 59)
        return fail("is not a valid date and time");
    // 17 December 2026 is a Thursday, encoding 4, so only "Thu" at index 4 of kDays is accepted
    // with it.
    if (weekday(sys_days(ymd)).c_encoding() != static_cast<unsigned>(dayName))
        return fail("names the wrong day of the week for its date");
    return LocalDateTime(local_days(ymd)) + hours(hour) + minutes(minute) + seconds(second);
}

std::optional<LocalDateTime> NtpUtil::ParseHttpDate(const std::string& text, std::string& error) {
    using namespace std::chrono;
    // ddd, dd MMM yyyy HH:mm:ss GMT
    // 0    5  8   12   17       26
    const std::string& s = text;
    auto fail = [&](const std::string& why) -> std::optional<LocalDateTime> {
        error = "the Date header '" + shown(s) + "' " + why;
        return std::nullopt;
    };
    // Unlike ParseTime, nothing is trimmed here: one extra space changes the length and the header
    // is refused.
    if (s.size() != 29 || s[3] != ',' || s[4] != ' ' || s[7] != ' ' || s[11] != ' ' || s[16] != ' ' ||
        s[19] != ':' || s[22] != ':' || s[25] != ' ' || s.compare(26, 3, "GMT") != 0)
        return fail("is not in the form \"ddd, dd MMM yyyy HH:mm:ss GMT\"");
    int dayName = -1, month = -1;
    for (int i = 0; i < 7; ++i)
        if (sameName(s, 0, kDays[i])) dayName = i;
    for (int i = 0; i < 12; ++i)
        if (sameName(s, 8, kMonths[i])) month = i + 1;
    int day = digits(s, 5, 2), year = digits(s, 12, 4);
    int hour = digits(s, 17, 2), minute = digits(s, 20, 2), second = digits(s, 23, 2);
    if (dayName < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || year < 0)
        return fail("is not in the form \"ddd, dd MMM yyyy HH:mm:ss GMT\"");
    year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                       std::chrono::day(static_cast<unsigned>(day))};
    // Second 60 is let through for a leap second and lowered to 59 in the result.
    if (year < 1 || !ymd.ok() || hour > 23 || minute > 59 || second > 60)
        return fail("is not a valid date and time");
    // The day name belongs to the GMT date, so it is checked before the nine hours are added.
    // Those may carry into the next day: 20:00 on the 6th gives hours(29), which is 05:00 on the
    // 7th.
    if (weekday(sys_days(ymd)).c_encoding() != static_cast<unsigned>(dayName))
        return fail("names the wrong day of the week for its date");
    // A leap second reads as the last second of its minute; Japan is nine hours ahead of GMT.
    return LocalDateTime(local_days(ymd)) + hours(hour + 9) + minutes(minute) + seconds(std::min(second, 59));
}

std::string NtpUtil::Url(const Options& options) {
    return usableHost(options.host) && usablePath(options.path) ? "https://" + options.host + options.path
                                                                : "";
}

// The address must be usable in either case; the loopback condition applies only on the fake
// clock.
bool NtpUtil::WillAsk(const Options& options) {
    return !Url(options).empty() && (!onFakeClock() || loopback(options.host));
}

void NtpUtil::SetOptions(std::optional<Options> options) { g_override = std::move(options); }

namespace {
/// Lays the settings of one file over o; a relative "caFile" is taken from that file's folder. False
/// (logged, o unchanged) when the file is broken.
bool readOptions(const std::filesystem::path& file, NtpUtil::Options& o) {
    // Values go into a copy because an exception may come after some keys were taken; o is
    // assigned only when the whole file has been read.
    NtpUtil::Options read = o;
    try {
        auto j = eng::ParseJson(eng::Device::ReadFile(file).value_or(""));
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        // An absent key keeps the value from the layer below. A value of the wrong type throws,
        // which rejects the whole file and not just that key.
        if (j.contains("host")) read.host = j.at("host").get<std::string>();
        if (j.contains("path")) read.path = j.at("path").get<std::string>();
        if (j.contains("timeoutMs")) {
            const auto& t = j.at("timeoutMs");
            if (!t.is_number()) throw std::runtime_error("\"timeoutMs\" is not a number");
            // Clamping is done on the double, before the conversion to long, so a huge number
            // cannot overflow. 0 becomes 1, 500000 becomes 120000, and 1500.5 is in range and
            // rounds to 1501 without a warning.
            const double ms = t.get<double>();
            const double kept = std::clamp(ms, static_cast<double>(NtpUtil::kMinTimeoutMs),
                                           static_cast<double>(NtpUtil::kMaxTimeoutMs));
            if (kept != ms)
                eng::LogWarning("network time settings ", file.string(), ": \"timeoutMs\" ", t.dump(),
                                " is outside ", NtpUtil::kMinTimeoutMs, " to ", NtpUtil::kMaxTimeoutMs,
                                " ms; ", kept, " is used");
            read.timeoutMs = std::lround(kept);
        }
        if (j.contains("caFile")) {
            std::filesystem::path ca = j.at("caFile").get<std::string>();
            // An empty value stays empty, meaning the system's authorities; joined to the folder
            // it would name the folder instead.
            read.caFile = ca.empty() || ca.is_absolute() ? ca.string() : (file.parent_path() / ca).string();
        }
    } catch (const std::exception& e) {
        eng::LogError("network time settings ", file.string(), ": ", e.what(), "; they are not used");
        return false;
    }
    o = std::move(read);
    return true;
}
}  // namespace

NtpUtil::Options NtpUtil::CurrentOptions() {
    if (g_override) return *g_override;
    Options o;
    auto file = eng::Resources::FindFile("Settings/NetworkTime", {".json"});
    // A broken resources file gives the defaults, whose empty host switches the service off, and
    // the overlay is not read.
    if (file && !readOptions(*file, o)) return Options{};
    const std::filesystem::path overlay = eng::Device::DataFolder() / kDataFolderSettings;
    // The result is ignored on purpose: a broken overlay leaves o as the resources' file set it.
    if (eng::Device::FileExists(overlay)) readOptions(overlay, o);
    return o;
}

eng::Routine NtpUtil::GetTimeStamp(std::function<void(LocalDateTime)> callback) {
    Options options = CurrentOptions();
    std::string url = Url(options);
    // Tested before the URL, since an empty host also makes the URL empty and would be logged as
    // invalid rather than as switched off.
    if (options.host.empty()) {
        eng::LogInfo("network time: no host is configured; no time is asked for");
        co_return;
    }
    if (url.empty()) {
        eng::LogWarning("network time: invalid host '", shown(options.host), "' or path '",
                        shown(options.path), "'; no time is asked for");
        co_return;
    }
    // The URL is known to be usable here, so a refusal can only come from the fake clock.
    if (!WillAsk(options)) {
        eng::LogInfo("network time: a run on the fake clock asks no host but one on this machine; ",
                     options.host, " is not asked");
        co_return;
    }
    // Only a warning: the request still goes out with this path.
    if (!options.caFile.empty() && !eng::Device::FileExists(options.caFile))
        eng::LogWarning("network time: the certificate file ", options.caFile, " does not exist");
    eng::Platform::Record("networkTime", options.host, "request", {url});
    // The request is owned by the routine's frame and so outlives the wait; the lambda below
    // borrows it through r.
    auto request = std::make_unique<HttpsGet>(url, options.timeoutMs, options.caFile, kMaxAnswerBytes);
    HttpsGet* r = request.get();
    co_await eng::Wait::Until([r] { return r->Poll(); });
    eng::Platform::Record("networkTime", options.host, "answer",
                          {r->networkError() ? r->error() : "status " + std::to_string(r->status())});

    // A web page longer than a time line is cut off unread; its Date header, read before it, still serves.
    const bool page = r->cutOff() && r->status() == 200 && !r->date().empty();
    // No callback runs on this path, so a caller can tell silence from an answer without a usable
    // time, which brings the minimum date-time.
    if (r->networkError() && !page) {
        // A refused certificate waits on someone mending the settings: worth a warning, unlike a network
        // that is down.
        if (r->certificateError())
            eng::LogWarning("network time: ", url, ": certificate refused: ", r->error());
        else
            eng::LogInfo("network time: ", url, ": ", r->error());
        co_return;
    }
    if (r->status() != 200) {
        eng::LogInfo("network time: ", url, ": status ", r->status());
        if (callback) callback(MinLocalDateTime());
        co_return;
    }
    // Preset for the cut-off page, for which ParseTime is not run; otherwise ParseTime replaces it
    // when it fails. It is logged only if the Date header fails too.
    std::string error = "the answer is longer than a time line";
    auto time = page ? std::nullopt : ParseTime(r->body(), error);
    if (!time) {
        // Not a time service's line: the answer's own Date header tells the time as well, to the second.
        std::string dateError;
        time = ParseHttpDate(r->date(), dateError);
        if (!time) {
            eng::LogError("network time: ", error, "; ", r->date().empty() ? "no Date header" : dateError);
            if (callback) callback(MinLocalDateTime());
            co_return;
        }
        eng::LogDebug("network time: the body is not a time line; the Date header is used");
    }
    eng::LogDebug("network time: ", FormatReadable(*time));
    if (callback) callback(*time);
}
