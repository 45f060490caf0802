/*
 * Runs a small HTTPS server on threads inside the test program. The constructor makes the keys and
 * certificates, binds a loopback port and starts the accept thread, which hands every accepted
 * connection to a worker thread of its own. A worker reads one request, notes its path, copies the
 * current reply, waits if the reply asks for it, answers and closes. One mutex guards the reply,
 * the last path and the worker list; the stop flag and the request count are atomic.
 */
#include "tests/services/TlsTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace {
// Throws with the oldest entry of OpenSSL's error queue added to the message, so a failed setup
// step ends the constructor.
void check(bool ok, const char* what) {
    if (!ok) {
        char buf[256];
        ERR_error_string_n(ERR_get_error(), buf, sizeof buf);
        throw std::runtime_error(std::string("test TLS server: ") + what + ": " + buf);
    }
}

// The context tells OpenSSL whose keys to use: "hash" is computed from cert's public key and
// "keyid" is taken from the issuer's key identifier. So cert needs its public key, and the issuer
// its own identifier, before this is called. X509_add_ext stores a copy, which is why ext is freed
// here.
void addExt(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// With a null issuer the certificate is a self-signed authority, otherwise a server certificate
// signed with issuerKey. The caller owns the result.
X509* makeCert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey, long serial) {
    X509* cert = X509_new();
    // Versions count from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Starting an hour in the past keeps the certificate valid for a clock that runs slightly
    // behind.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509_set_issuer_name(cert, X509_get_subject_name(issuer ? issuer : cert));
    X509* signer = issuer ? issuer : cert;
    addExt(cert, signer, NID_subject_key_identifier, "hash");
    if (!issuer) {
        addExt(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExt(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExt(cert, signer, NID_authority_key_identifier, "keyid:always");
        addExt(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExt(cert, signer, NID_key_usage, "critical,digitalSignature");
        addExt(cert, signer, NID_ext_key_usage, "serverAuth");
        // Clients that connect by address match it against an IP entry here, not against the
        // common name.
        addExt(cert, signer, NID_subject_alt_name, "IP:127.0.0.1");
    }
    // Signing comes last because the signature covers every field set above. X509_sign returns the
    // signature's length, 0 on failure.
    check(X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256()) > 0, "sign");
    return cert;
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}
}  // namespace

TlsTestServer::TlsTestServer(const std::filesystem::path& folder) : caFile_(folder / "test-ca.pem") {
    std::signal(SIGPIPE, SIG_IGN);  // a client that hung up must not end the test program
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    EVP_PKEY* key = EVP_EC_gen("P-256");
    check(caKey && key, "key");
    X509* ca = makeCert(caKey, "zombie test authority", nullptr, nullptr, 1);
    X509* leaf = makeCert(key, "127.0.0.1", ca, caKey, 2);

    FILE* f = std::fopen(caFile_.c_str(), "w");
    check(f != nullptr, "authority file");
    PEM_write_X509(f, ca);
    std::fclose(f);

    ctx_ = SSL_CTX_new(TLS_server_method());
    check(ctx_ != nullptr, "context");
    check(SSL_CTX_use_certificate(ctx_, leaf) == 1, "certificate");
    check(SSL_CTX_use_PrivateKey(ctx_, key) == 1, "private key");
    // The context holds its own references to the certificate and key, so the local ones can go.
    X509_free(leaf);
    X509_free(ca);
    EVP_PKEY_free(key);
    EVP_PKEY_free(caKey);

    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then tells which one.
    addr.sin_port = 0;
    check(::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0, "bind");
    check(::listen(listenFd_, 16) == 0, "listen");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, since the loop uses the socket and the context at once.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

// The accept thread is joined first so that workers_ can no longer grow while it is walked. The
// mutex is not held during the joins, because workers need it to finish. The socket and context
// are released once no thread uses them.
TlsTestServer::~TlsTestServer() {
    stop_ = true;
    stopWake_.notify_all();
    acceptThread_.join();
    for (auto& w : workers_) w.join();
    ::close(listenFd_);
    SSL_CTX_free(ctx_);
}

// A worker that has already copied its reply, even one still waiting out its delay, keeps the old
// one.
void TlsTestServer::SetReply(Reply r) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(r);
}

std::string TlsTestServer::lastPath() const {
    std::lock_guard lock(mutex_);
    return lastPath_;
}

int TlsTestServer::ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);  // bound but never listened on: connections are refused
    return ntohs(addr.sin_port);
}

void TlsTestServer::acceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 50 ms timeout bounds how long a stop request goes unnoticed when nobody connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void TlsTestServer::serve(int fd) {
    SSL* ssl = SSL_new(ctx_);
    SSL_set_fd(ssl, fd);
    // A client that rejects the certificate fails the handshake, so it gets no reply and is not
    // counted as a request.
    if (SSL_accept(ssl) == 1) {
        std::string request;
        char buf[1024];
        // Reads up to the blank line that ends the headers, or until about 16 KB have come in; a
        // request body is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            int n = SSL_read(ssl, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, n);
        }
        // Counted before the delay, so a client that gives up waiting still shows in requests().
        ++requests_;
        Reply r;
        {
            std::unique_lock lock(mutex_);
            // For "GET /cgi-bin/time HTTP/1.1" the spaces are at 3 and 17, so the 13 characters
            // from 4 on are the path.
            auto sp = request.find(' ');
            auto sp2 = request.find(' ', sp + 1);
            if (sp != std::string::npos && sp2 != std::string::npos)
                lastPath_ = request.substr(sp + 1, sp2 - sp - 1);
            r = reply_;
            // The wait releases the mutex, so other connections and SetReply carry on meanwhile;
            // stopping the server ends it early.
            if (r.delayMs > 0)
                stopWake_.wait_for(lock, std::chrono::milliseconds(r.delayMs),
                                   [this] { return stop_.load(); });
        }
        std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) +
                          "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(r.body.size()) +
                          (r.date.empty() ? "" : "\r\nDate: " + r.date) + "\r\nConnection: close\r\n\r\n" +
                          r.body;
        if (!stop_) SSL_write(ssl, out.data(), static_cast<int>(out.size()));
        SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    ::close(fd);
}
