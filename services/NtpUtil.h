#pragma once
// The current time from the network time service: one HTTPS GET of the configured path (by default
// "/cgi-bin/time") on the configured host, answered with one line of Japan time such as
// "Thu Dec 17 09:05:03 2026 JST"; an answer longer than kMaxAnswerBytes is cut off unread and counts as a
// network error, unless it is a status-200 page with a Date header (below). Settings: resources
// Settings/NetworkTime.json {"host", "path", "timeoutMs", "caFile"}, with the data folder's networktime.json
// laid over it key by key (a "host" of "" switches the service off); a relative "caFile" (a PEM file of the
// authorities to trust instead of the system's) is found beside the file that names it. The request is a step
// routine that the caller runs on one of its components; the transfer goes on in the background and is polled
// once per frame, and the callback runs on the main thread, at most once per run:
//   - the parsed time, for status 200 and a line of exactly that form (the day name must fit the date);
//   - for status 200 and a body not in that form, the answer's HTTP Date header taken to Japan time, so any
//     HTTPS host can serve as the clock; without a usable Date header the minimum date-time (logged);
//   - the minimum date-time for another status;
//   - nothing at all, for a network error (no connection, TLS failure, time-out, no host configured).
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/routine/Routine.h"
#include "services/LocalDateTime.h"

class NtpUtil {
public:
    static constexpr size_t kMaxAnswerBytes = 512;
    /// The data folder's file laid over the resources' settings.
    static constexpr const char* kDataFolderSettings = "networktime.json";
    /// A settings file's "timeoutMs" is held within these (0 would mean no time-out at all).
    static constexpr long kMinTimeoutMs = 1;
    static constexpr long kMaxTimeoutMs = 120000;

    static constexpr const char* kDefaultPath = "/cgi-bin/time";

    struct Options {
        std::string host;        ///< host name or address, optionally with ":port"; "" for no service
        long timeoutMs = 10000;  ///< read within kMinTimeoutMs..kMaxTimeoutMs
        std::string caFile;      ///< trusted authorities (PEM) instead of the system's; "" for the system's
        std::string path;        ///< starts with '/'; letters, digits and "/._-~" only

        Options(std::string host = "", long timeoutMs = 10000, std::string caFile = "",
                std::string path = kDefaultPath)
            : host(std::move(host)), timeoutMs(timeoutMs), caFile(std::move(caFile)), path(std::move(path)) {}
    };

    /// One request; nothing is sent until the routine is started.
    static eng::Routine GetTimeStamp(std::function<void(LocalDateTime)> callback);

    /// The line in the form "ddd MMM dd HH:mm:ss yyyy JST" (white space around it ignored); nullopt with
    /// the reason in error when it does not fit.
    static std::optional<LocalDateTime> ParseTime(const std::string& text, std::string& error);

    /// An HTTP Date header ("Sun, 06 Nov 1994 08:49:37 GMT") as Japan time (UTC+9); nullopt with the
    /// reason in error when it is not in that form.
    static std::optional<LocalDateTime> ParseHttpDate(const std::string& text, std::string& error);

    /// The service address for options: "https://" + host + path; "" when the host or path is unusable.
    static std::string Url(const Options& options);
    /// Whether a request with these options goes out in this run: a usable address, and while the game runs
    /// on the fake clock (tests, headless runs) only to a peer on this machine, so those runs never depend
    /// on the network.
    static bool WillAsk(const Options& options);
    /// The options in force: those set with SetOptions, else the settings file's.
    static Options CurrentOptions();
    /// Replaces the settings file's options (nullopt: back to the file).
    static void SetOptions(std::optional<Options> options);
};
