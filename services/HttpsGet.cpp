/*
 * Runs a GET on a libcurl easy handle inside a multi handle, which lets it advance without
 * blocking. The constructor sets the options and polls once; each Poll then lets curl call collect
 * and header, which fill the body and the date. When curl reports the end, Poll sorts the result
 * into cut off, network error or an answer with its status. An HTTP error status such as 404 is
 * still an answer, not a network error.
 */
#include "services/HttpsGet.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>
#include <string_view>

namespace {
std::once_flag g_curlInit;

}  // namespace

size_t HttpsGet::collect(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<HttpsGet*>(user);
    size_t n = size * count;
    // Checked before appending, so the body never grows past the limit: with a limit of 100 and 90
    // bytes held, a chunk of 20 is refused whole and the body stays at 90.
    if (self->maxBytes_ > 0 && self->body_.size() + n > self->maxBytes_) {
        self->tooLong_ = true;
        return 0;  // curl stops the transfer
    }
    self->body_.append(data, n);
    return n;
}

size_t HttpsGet::header(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<HttpsGet*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    constexpr std::string_view name = "date:";
    if (line.size() > name.size()) {
        bool match = true;
        // Header names are case-insensitive, so the line is lowered before it is compared with the
        // lower-case name.
        for (size_t i = 0; i < name.size() && match; ++i)
            match = std::tolower(static_cast<unsigned char>(line[i])) == name[i];
        if (match) {
            std::string_view value = line.substr(name.size());
            const char* ws = " \t\r\n";
            const size_t b = value.find_first_not_of(ws);
            const size_t e = value.find_last_not_of(ws);
            // Both ends are inclusive, hence the + 1: for " ab\r\n" b is 1 and e is 2, giving the
            // two characters "ab". A value of white space alone becomes empty.
            value = b == std::string_view::npos ? std::string_view{} : value.substr(b, e - b + 1);
            self->date_ = std::string(value.substr(0, kMaxDateBytes));
        }
    }
    // The full count goes back for every line, matched or not, because curl aborts the transfer on
    // any other number.
    return n;
}

struct HttpsGet::Curl {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    ~Curl() {
        // The easy handle has to leave the multi handle before either is cleaned up.
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
    }
};

HttpsGet::HttpsGet(const std::string& url, long timeoutMs, const std::string& caFile, size_t maxBytes)
    : curl_(std::make_unique<Curl>()), maxBytes_(maxBytes) {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    auto fail = [this](const std::string& what) {
        done_ = true;
        networkError_ = true;
        error_ = what;
    };
    curl_->multi = curl_multi_init();
    curl_->easy = curl_easy_init();
    if (!curl_->multi || !curl_->easy) {
        fail("cannot start a request");
        return;
    }
    CURL* e = curl_->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str());
    // curl takes a time-out of 0 as no limit, so zero and negative values become 1 ms instead.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs > 0 ? timeoutMs : 1L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, collect);
    // curl keeps this raw pointer for both callbacks, so the object must stay at its address while
    // the transfer lives.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, curl_->errorBuffer);
    if (curl_multi_add_handle(curl_->multi, e) != CURLM_OK) {
        fail("cannot start a request");
        return;
    }
    // Starts the transfer at once; the request may already be done when the constructor returns.
    Poll();
}

// Defined here because unique_ptr needs the complete Curl type to delete it.
HttpsGet::~HttpsGet() = default;

bool HttpsGet::Poll() {
    if (done_) return true;
    int running = 0;
    if (curl_multi_perform(curl_->multi, &running) != CURLM_OK) {
        done_ = networkError_ = true;
        error_ = "transfer failed";
        return true;
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(curl_->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        done_ = true;
        CURLcode rc = msg->data.result;
        // Tested before rc, because the write refused by collect also makes curl report an error;
        // the other order would lose the length message and the status.
        if (tooLong_) {
            networkError_ = true;
            error_ = "the answer is longer than " + std::to_string(maxBytes_) + " bytes; it was cut off";
            curl_easy_getinfo(curl_->easy, CURLINFO_RESPONSE_CODE, &status_);
        } else if (rc != CURLE_OK) {
            networkError_ = true;
            certificateError_ = rc == CURLE_PEER_FAILED_VERIFICATION || rc == CURLE_SSL_CACERT_BADFILE ||
                                rc == CURLE_SSL_CERTPROBLEM;
            error_ = curl_->errorBuffer[0] ? curl_->errorBuffer : curl_easy_strerror(rc);
        } else {
            curl_easy_getinfo(curl_->easy, CURLINFO_RESPONSE_CODE, &status_);
        }
    }
    return done_;
}
