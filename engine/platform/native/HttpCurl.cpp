// The desktop HTTP client: libcurl's multi interface, driven on the calling thread. Waiting sleeps in
// curl_multi_poll, so a caller that holds its thread for a reply costs no CPU.
#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct BodySink {
    std::string* body;
    bool* tooLong;
};

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    size_t n = size * count;
    if (sink->body->size() + n > kMaxReplyBytes) {
        // an endless or huge reply: stop reading at once instead of growing without bound
        *sink->tooLong = true;
        return CURL_WRITEFUNC_ERROR;
    }
    sink->body->append(data, n);
    return n;
}

class CurlRequest final : public BasicHttpRequest {
public:
    CurlRequest(const std::string& url, int timeoutSeconds, const std::string* postBody) {
        GlobalInit();
        multi_ = curl_multi_init();
        easy_ = curl_easy_init();
        if (!multi_ || !easy_) {
            Fail("libcurl could not be set up");
            return;
        }
        errorBuffer_[0] = '\0';
        curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        // the address may come from the command line: never let it reach files, mail or other schemes
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &AppendBody);
        sink_ = {&body_, &tooLong_};
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &sink_);
        // a reply that announces its size is refused before any of it is read
        curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxReplyBytes));
        // the threaded resolver is dropped, not waited for, when the request goes: a name server that never
        // answers cannot hold the caller past its deadline
        curl_easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
        if (timeoutSeconds > 0)
            curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, long(timeoutSeconds) * 1000L);
        if (postBody) {
            postBody_ = *postBody;
            curl_easy_setopt(easy_, CURLOPT_POST, 1L);
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, postBody_.c_str());
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody_.size()));
            headers_ = curl_slist_append(headers_, "Content-Type: application/x-www-form-urlencoded");
            curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
        }
        if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
            Fail("libcurl could not start the request");
            return;
        }
        added_ = true;
        Drive();
    }

    ~CurlRequest() override {
        if (added_)
            curl_multi_remove_handle(multi_, easy_);
        if (easy_)
            curl_easy_cleanup(easy_);
        if (multi_)
            curl_multi_cleanup(multi_);
        if (headers_)
            curl_slist_free_all(headers_);
    }

    bool IsDone() override {
        if (outcome_ == HttpOutcome::Running)
            Drive();
        return outcome_ != HttpOutcome::Running;
    }

    bool WaitUntil(Clock::time_point deadline) override {
        while (!IsDone()) {
            auto now = Clock::now();
            if (now >= deadline)
                return false;
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
            // curl wakes earlier for its own timers; the cap keeps a wait bounded whatever they say
            int waitMs = int(std::clamp<long long>(left, 1, 1000));
            curl_multi_poll(multi_, nullptr, 0, waitMs, nullptr);
        }
        return true;
    }

private:
    void Fail(std::string why) {
        outcome_ = HttpOutcome::ConnectionError;
        error_ = std::move(why);
    }

    void Drive() {
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE || msg->easy_handle != easy_)
                continue;
            Finish(msg->data.result);
        }
    }

    void Finish(CURLcode code) {
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status_);
        if (tooLong_ || code == CURLE_FILESIZE_EXCEEDED) {
            outcome_ = HttpOutcome::ProtocolError;
            body_.clear();
            body_.shrink_to_fit();
            error_ = ReplyTooLongText();
        } else if (code != CURLE_OK) {
            outcome_ = HttpOutcome::ConnectionError;
            timedOut_ = code == CURLE_OPERATION_TIMEDOUT;
            error_ = errorBuffer_[0] ? std::string(errorBuffer_) : std::string(curl_easy_strerror(code));
        } else if (status_ >= 300 && status_ < 400) {
            outcome_ = HttpOutcome::ProtocolError;
            body_.clear();
            error_ = RedirectRefusedText(status_);
        } else if (status_ < 200 || status_ >= 300) {
            outcome_ = HttpOutcome::ProtocolError;
            error_ = "HTTP/1.1 " + std::to_string(status_);
        } else {
            outcome_ = HttpOutcome::Success;
        }
    }

    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    bool added_ = false;
    bool tooLong_ = false;
    BodySink sink_{};
    std::string postBody_;
    char errorBuffer_[CURL_ERROR_SIZE];
};

using CurlClient = RequestMakingClient<CurlRequest>;

} // namespace

std::unique_ptr<HttpClient> HttpClient::MakePlatformClient() {
    return std::make_unique<CurlClient>();
}

} // namespace engine
