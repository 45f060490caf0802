#pragma once
// One HTTPS GET over libcurl, advanced by polling (once per frame) and never blocking: the transfer, name
// resolution and TLS handshake go on in the background between polls. The peer's certificate and host name
// are always verified (against the system's authorities, or the authority file given); only HTTPS is used
// and redirects are not followed. A request that takes longer than its time-out ends as a network error.
#include <memory>
#include <string>

class HttpsGet {
public:
    /// caFile: a PEM file of the authorities to trust instead of the system's ("" for the system's).
    /// maxBytes: a longer answer is cut off at once and ends as a network error (0: no limit).
    HttpsGet(const std::string& url, long timeoutMs, const std::string& caFile = "", size_t maxBytes = 0);
    ~HttpsGet();
    HttpsGet(const HttpsGet&) = delete;
    HttpsGet& operator=(const HttpsGet&) = delete;

    /// Advances the transfer without waiting; true once it has finished (then it stays finished).
    bool Poll();
    bool done() const { return done_; }
    /// No answer: no connection, name resolution, TLS or transport failure, or the time-out.
    bool networkError() const { return networkError_; }
    const std::string& error() const { return error_; }
    /// The network error was the peer's certificate refused, or the authority file missing or unusable.
    bool certificateError() const { return certificateError_; }
    /// The answer was longer than maxBytes and cut off there (a network error; status and Date are kept).
    bool cutOff() const { return tooLong_; }
    long status() const { return status_; }
    const std::string& body() const { return body_; }
    /// The answer's Date header (white space trimmed, at most kMaxDateBytes kept); "" when it had none.
    const std::string& date() const { return date_; }
    static constexpr size_t kMaxDateBytes = 64;

private:
    struct Curl;
    static size_t collect(char* data, size_t size, size_t count, void* user);
    static size_t header(char* data, size_t size, size_t count, void* user);
    std::unique_ptr<Curl> curl_;
    bool done_ = false;
    bool networkError_ = false;
    bool certificateError_ = false;
    std::string error_;
    size_t maxBytes_ = 0;
    bool tooLong_ = false;
    long status_ = 0;
    std::string body_;
    std::string date_;
};
