#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// How a request ended (or that it has not yet).
enum class HttpOutcome {
    Running,         ///< still in flight
    Success,         ///< a reply with a 2xx status arrived in full, within the size limit
    ConnectionError, ///< no reply: refused, unreachable, reset, TLS failure, the request's own time-out
    ProtocolError,   ///< a reply that is not a 2xx (redirects included: none is followed) or is too long
};

/// Replies longer than this are refused: nothing the game asks for comes near it.
constexpr size_t kMaxReplyBytes = size_t(1) << 20;

/// One request in flight. Release it (destroy it) to drop the transfer and its body.
class HttpRequest {
public:
    using Clock = std::chrono::steady_clock;
    virtual ~HttpRequest() = default;

    /// Moves the transfer on without blocking; true once it has ended.
    virtual bool IsDone() = 0;
    /// Sleeps (never spins) until the transfer ends or the deadline passes; true when it ended.
    /// Platforms that cannot block their main thread return IsDone() at once (see CanBlock).
    virtual bool WaitUntil(Clock::time_point deadline) = 0;
    /// False where the caller must wait by frames instead (the browser).
    virtual bool CanBlock() const { return true; }

    virtual HttpOutcome Outcome() const = 0;
    /// Status code of the reply (0 before headers arrived).
    virtual long StatusCode() const = 0;
    /// The body received so far.
    virtual const std::string& Body() const = 0;
    /// Why it failed, for the log (empty on success).
    virtual std::string ErrorText() const = 0;
    /// True when the request's own time-out ended it.
    virtual bool TimedOut() const = 0;
};

/// The error text of a reply that did not fit in kMaxReplyBytes.
std::string ReplyTooLongText();
/// The error text of a 3xx reply: a failure that names the status.
std::string RedirectRefusedText(long status);

/// The state every request keeps, and its accessors; a platform request fills it in.
class BasicHttpRequest : public HttpRequest {
public:
    HttpOutcome Outcome() const override { return outcome_; }
    long StatusCode() const override { return status_; }
    const std::string& Body() const override { return body_; }
    std::string ErrorText() const override { return error_; }
    bool TimedOut() const override { return timedOut_; }

protected:
    std::string body_;
    std::string error_;
    long status_ = 0;
    bool timedOut_ = false;
    HttpOutcome outcome_ = HttpOutcome::Running;
};

/// Form fields in order, for a form-encoded POST.
using HttpFormFields = std::vector<std::pair<std::string, std::string>>;

/// Sends web requests. Only http and https addresses are fetched; redirects are not followed (a 3xx is a failed
/// request); replies are cut off at kMaxReplyBytes and then count as failed.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    /// Starts a GET; `timeoutSeconds` bounds the whole transfer (0: no bound).
    virtual std::unique_ptr<HttpRequest> Get(const std::string& url, int timeoutSeconds) = 0;
    /// Starts a POST of `fields` as application/x-www-form-urlencoded.
    virtual std::unique_ptr<HttpRequest> PostForm(const std::string& url, const HttpFormFields& fields,
                                                  int timeoutSeconds) = 0;

    /// False where requests must be waited on by frames, not by blocking (the browser's main thread).
    virtual bool CanBlock() const { return true; }
    /// The running engine's client (Engine::Http): the platform's own unless the engine was given another.
    static HttpClient& Default();
    /// This build's own client (libcurl natively, the browser's fetch on the web), for an engine whose platform
    /// gave none; defined once per build, in engine/platform/native/ or engine/platform/web/.
    static std::unique_ptr<HttpClient> MakePlatformClient();

    /// Percent-encodes a text for a query or form value (RFC 3986 unreserved characters stay).
    static std::string UrlEncode(std::string_view text);
    /// "a=1&b=2", names and values encoded.
    static std::string FormEncode(const HttpFormFields& fields);
};

/// A client whose requests are made as R(url, timeoutSeconds, body), body null for a GET.
template <class R> class RequestMakingClient : public HttpClient {
public:
    std::unique_ptr<HttpRequest> Get(const std::string& url, int timeoutSeconds) override {
        return std::make_unique<R>(url, timeoutSeconds, nullptr);
    }
    std::unique_ptr<HttpRequest> PostForm(const std::string& url, const HttpFormFields& fields,
                                          int timeoutSeconds) override {
        std::string body = FormEncode(fields);
        return std::make_unique<R>(url, timeoutSeconds, &body);
    }
};

} // namespace engine
