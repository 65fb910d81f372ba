// The browser's HTTP client: Emscripten's fetch API (an asynchronous XMLHttpRequest). The main thread of a page
// cannot block, so WaitUntil only reports; callers wait by frames (see HttpRequest::CanBlock).
#include "engine/services/HttpClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>

// clang-format off
// Closing a transfer in flight frees it but leaves its request running; abort the request first so its handlers
// never write into freed memory.
EM_JS(void, frosting_fetch_abort, (unsigned id), {
    if (typeof Fetch !== 'undefined' && Fetch.xhrs && Fetch.xhrs[id - 1]) Fetch.xhrs[id - 1].abort();
});
// The browser follows redirects by itself; the address the reply came from tells whether it did.
EM_JS(int, frosting_fetch_redirected, (unsigned id, const char* url), {
    if (typeof Fetch === 'undefined' || !Fetch.xhrs || !Fetch.xhrs[id - 1]) return 0;
    var got = Fetch.xhrs[id - 1].responseURL;
    return got && got !== UTF8ToString(url) ? 1 : 0;
});
// clang-format on

namespace engine {

namespace {

bool IsHttpAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

class FetchRequest final : public BasicHttpRequest {
public:
    FetchRequest(const std::string& url, int timeoutSeconds, const std::string* postBody) {
        if (!IsHttpAddress(url)) {
            outcome_ = HttpOutcome::ConnectionError;
            error_ = "only http and https addresses are fetched";
            return;
        }
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, postBody ? "POST" : "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = timeoutSeconds > 0 ? unsigned(timeoutSeconds) * 1000u : 0u;
        attr.userData = this;
        attr.onsuccess = &FetchRequest::OnSuccess;
        attr.onerror = &FetchRequest::OnError;
        attr.onprogress = &FetchRequest::OnProgress;
        url_ = url;
        if (postBody) {
            postBody_ = *postBody;
            attr.requestData = postBody_.data();
            attr.requestDataSize = postBody_.size();
            attr.requestHeaders = kFormHeaders;
        }
        start_ = emscripten_get_now();
        timeoutMs_ = double(attr.timeoutMSecs);
        fetch_ = emscripten_fetch(&attr, url.c_str());
        if (!fetch_) {
            outcome_ = HttpOutcome::ConnectionError;
            error_ = "the browser could not start the request";
        }
    }

    ~FetchRequest() override {
        if (!fetch_)
            return;
        // no late calls into this object, which is going away (a refused reply may still be winding down)
        frosting_fetch_abort(fetch_->id);
        fetch_->__attributes.onsuccess = nullptr;
        fetch_->__attributes.onerror = nullptr;
        fetch_->__attributes.onprogress = nullptr;
        fetch_->userData = nullptr;
        emscripten_fetch_close(fetch_);
    }

    bool IsDone() override { return outcome_ != HttpOutcome::Running; }
    bool WaitUntil(Clock::time_point) override { return IsDone(); }
    bool CanBlock() const override { return false; }

private:
    static constexpr const char* kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};

    static void OnSuccess(emscripten_fetch_t* fetch) {
        if (auto* self = static_cast<FetchRequest*>(fetch->userData))
            self->Finish(fetch, true);
    }
    static void OnError(emscripten_fetch_t* fetch) {
        if (auto* self = static_cast<FetchRequest*>(fetch->userData))
            self->Finish(fetch, false);
    }
    // an endless or huge reply is dropped as soon as it passes the cap, as on desktop
    static void OnProgress(emscripten_fetch_t* fetch) {
        auto* self = static_cast<FetchRequest*>(fetch->userData);
        if (!self || self->outcome_ != HttpOutcome::Running)
            return;
        if (fetch->totalBytes > kMaxReplyBytes || fetch->dataOffset + fetch->numBytes > kMaxReplyBytes) {
            self->outcome_ = HttpOutcome::ProtocolError;
            self->error_ = ReplyTooLongText();
            frosting_fetch_abort(fetch->id);
        }
    }

    void Finish(emscripten_fetch_t* fetch, bool ok) {
        if (outcome_ != HttpOutcome::Running)
            return; // already refused (too long)
        status_ = long(fetch->status);
        if (ok && frosting_fetch_redirected(fetch->id, url_.c_str())) {
            // a redirect is a failed request here as on desktop; its body is not the answer asked for
            outcome_ = HttpOutcome::ProtocolError;
            error_ = "HTTP/1.1 3xx (a redirect; redirects are not followed)";
            return;
        }
        if (fetch->data && fetch->numBytes > 0)
            body_.assign(fetch->data, size_t(fetch->numBytes));
        if (ok && status_ >= 200 && status_ < 300) {
            outcome_ = HttpOutcome::Success;
        } else if (status_ >= 400) {
            outcome_ = HttpOutcome::ProtocolError;
            error_ = "HTTP/1.1 " + std::to_string(status_);
        } else {
            // status 0: refused, unreachable, blocked by the page's origin rules, or the request's own time-out
            outcome_ = HttpOutcome::ConnectionError;
            status_ = 0;
            timedOut_ = timeoutMs_ > 0 && emscripten_get_now() - start_ >= timeoutMs_ - 50.0;
            error_ = timedOut_ ? "the request timed out" : "the request failed (no reply)";
        }
    }

    emscripten_fetch_t* fetch_ = nullptr;
    std::string postBody_;
    std::string url_;
    double start_ = 0;
    double timeoutMs_ = 0;
};

class FetchClient final : public RequestMakingClient<FetchRequest> {
public:
    bool CanBlock() const override { return false; }
};

} // namespace

std::unique_ptr<HttpClient> HttpClient::MakePlatformClient() {
    return std::make_unique<FetchClient>();
}

} // namespace engine
