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
    HttpsGet(const std::string& url, long timeoutMs, const std::string& caFile = "");
    ~HttpsGet();
    HttpsGet(const HttpsGet&) = delete;
    HttpsGet& operator=(const HttpsGet&) = delete;

    /// Advances the transfer without waiting; true once it has finished (then it stays finished).
    bool Poll();
    bool done() const { return done_; }
    /// No answer: no connection, name resolution, TLS or transport failure, or the time-out.
    bool networkError() const { return networkError_; }
    const std::string& error() const { return error_; }
    long status() const { return status_; }
    const std::string& body() const { return body_; }

private:
    struct Curl;
    std::unique_ptr<Curl> curl_;
    bool done_ = false;
    bool networkError_ = false;
    std::string error_;
    long status_ = 0;
    std::string body_;
};
