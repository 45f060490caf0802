#pragma once
// The current time from the network time service: one HTTPS GET of "/cgi-bin/time" on the configured host,
// answered with one line of Japan time such as "Thu Dec 17 09:05:03 2026 JST"; an answer longer than
// kMaxAnswerBytes is cut off and counts as a network error. Settings: resources Settings/NetworkTime.json
// {"host", "timeoutMs", "caFile"}, with the data folder's networktime.json laid over it key by key; a
// relative "caFile" (a PEM file of the authorities to trust instead of the system's) is found beside the
// file that names it. The request is a step routine that the caller runs on one of
// its components; the transfer goes on in the background and is polled once per frame, and the callback
// runs on the main thread, at most once per run:
//   - the parsed time, for status 200 and a line of exactly that form (the day name must fit the date);
//   - the minimum date-time, for another status or a line that does not fit (logged as an error);
//   - nothing at all, for a network error (no connection, TLS failure, time-out, no host configured).
#include <functional>
#include <optional>
#include <string>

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

    struct Options {
        std::string host;        ///< host name or address, optionally with ":port"
        long timeoutMs = 10000;  ///< read within kMinTimeoutMs..kMaxTimeoutMs
        std::string caFile;      ///< trusted authorities (PEM) instead of the system's; "" for the system's
    };

    /// One request; nothing is sent until the routine is started.
    static eng::Routine GetTimeStamp(std::function<void(LocalDateTime)> callback);

    /// The line in the form "ddd MMM dd HH:mm:ss yyyy JST" (white space around it ignored); nullopt with
    /// the reason in error when it does not fit.
    static std::optional<LocalDateTime> ParseTime(const std::string& text, std::string& error);

    /// The service address for options: "https://" + host + "/cgi-bin/time"; "" when the host is unusable.
    static std::string Url(const Options& options);
    /// The options in force: those set with SetOptions, else the settings file's.
    static Options CurrentOptions();
    /// Replaces the settings file's options (nullopt: back to the file).
    static void SetOptions(std::optional<Options> options);
};
