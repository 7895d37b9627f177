#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class HttpMethod { Get, Post };

enum class HttpOutcome {
    Complete,       // the server answered with a 2xx status
    IoError,        // connect failure, time-out, broken transfer, a non-2xx status or an answer too large
    SecurityError,  // TLS handshake or certificate failure
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::IoError;
    int status = 0;     // the HTTP status when the server answered, else 0
    std::string body;   // the answer's bytes as received (also for an error status)
    std::string error;  // the transport's own text for a failure, empty on success

    bool complete() const { return outcome == HttpOutcome::Complete; }
};

using HttpId = std::uint64_t;  // 0 names no request
using HttpCallback = std::function<void(const HttpResult&)>;

struct HttpTimeouts {
    std::chrono::milliseconds connect{10000};
    std::chrono::milliseconds total{45000};
};

// An HTTP client polled from the frame loop: sending never blocks, and every completion is
// delivered from poll(), in the order the exchanges finished. Bodies and query strings are sent
// exactly as given (callers do their own encoding). Certificates are always verified. A request
// goes out once: a connection that fails after sending it is an I/O error, never a second sending.
// An answer is complete only with its whole header block, and holds at most kMaxAnswerBytes.
class HttpClient {
public:
    // The largest answer taken: a larger one is an I/O error, so that no answer can exhaust memory.
    // The game's largest answers (the server's copies of the data tables) are a fraction of it.
    static constexpr std::size_t kMaxAnswerBytes = std::size_t{4} << 20;

    virtual ~HttpClient() = default;

    // GET url?query (no "?" when the query is empty).
    HttpId get(const std::string& url, std::string query, HttpCallback done) {
        return send(HttpMethod::Get, url, std::move(query), std::move(done));
    }
    // POST with an application/x-www-form-urlencoded body.
    HttpId post(const std::string& url, std::string body, HttpCallback done) {
        return send(HttpMethod::Post, url, std::move(body), std::move(done));
    }

    // For GET, `body` is the query string.
    virtual HttpId send(HttpMethod method, const std::string& url, std::string body, HttpCallback done) = 0;
    // Drops an exchange that has not been delivered yet; its callback is never called.
    virtual bool cancel(HttpId id) = 0;
    // Advances the transfers and calls the callbacks of those that finished. Call once a frame.
    virtual void poll() = 0;
    // Exchanges sent whose callback has not run and that were not cancelled.
    virtual std::size_t inFlight() const = 0;

    // Applies to requests sent afterwards.
    void setTimeouts(HttpTimeouts timeouts) { timeouts_ = timeouts; }
    HttpTimeouts timeouts() const { return timeouts_; }

    // The address a GET goes to.
    static std::string withQuery(const std::string& url, std::string_view query) {
        return query.empty() ? url : url + "?" + std::string(query);
    }

protected:
    HttpTimeouts timeouts_;
};

}  // namespace engine
