#pragma once
// A tiny HTTPS server on 127.0.0.1 for the network time tests. At start it makes a certificate authority and
// a server certificate for 127.0.0.1 signed by it (both new keys), writes the authority's certificate to a
// PEM file for the client to trust, and then answers every request with the reply set last.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct ssl_ctx_st;

class TlsTestServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;   ///< wait this long before answering
        std::string date;  ///< the Date header's value; none when empty

        Reply(int status = 200, std::string body = "", int delayMs = 0, std::string date = "")
            : status(status), body(std::move(body)), delayMs(delayMs), date(std::move(date)) {}
    };

    explicit TlsTestServer(const std::filesystem::path& folder);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    int port() const { return port_; }
    const std::filesystem::path& caFile() const { return caFile_; }
    void SetReply(Reply r);
    int requests() const { return requests_.load(); }
    /// The path of the last request line ("/cgi-bin/time").
    std::string lastPath() const;

    /// A port on 127.0.0.1 where nothing listens.
    static int ClosedPort();

private:
    void acceptLoop();
    void serve(int fd);

    std::filesystem::path caFile_;
    ssl_ctx_st* ctx_ = nullptr;
    int listenFd_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopWake_;
    Reply reply_;
    std::string lastPath_;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread acceptThread_;
    std::vector<std::thread> workers_;
};
