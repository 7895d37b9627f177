#pragma once
#include "engine/HttpClient.h"

#include <deque>
#include <optional>
#include <vector>

namespace engine {

// A scripted transport for tests: records every request and delivers the answers a test gives
// (or a responder picks) from poll(), in the order they were given.
class HttpFakeClient final : public HttpClient {
public:
    struct Request {
        HttpId id = 0;
        HttpMethod method = HttpMethod::Get;
        std::string url;   // the address requested, with "?query" for a GET
        std::string body;  // the query string of a GET or the form body of a POST
        bool open = true;  // not yet answered or cancelled
    };
    // Consulted at each send; an answer it gives is queued at once.
    using Responder = std::function<std::optional<HttpResult>(const Request&)>;

    HttpId send(HttpMethod method, const std::string& url, std::string body, HttpCallback done) override;
    bool cancel(HttpId id) override;
    void poll() override;
    std::size_t inFlight() const override;

    void setResponder(Responder responder) { responder_ = std::move(responder); }

    // Queues an answer for an open request; false when the request is not open.
    bool respond(HttpId id, HttpResult result);
    bool complete(HttpId id, std::string body, int status = 200);
    bool fail(HttpId id, HttpOutcome outcome, std::string error);

    const std::vector<Request>& requests() const { return requests_; }
    const Request* last() const { return requests_.empty() ? nullptr : &requests_.back(); }
    std::vector<HttpId> openIds() const;

    static HttpResult answer(std::string body, int status = 200);

private:
    Request* find(HttpId id);

    struct Entry {
        HttpId id;
        HttpCallback done;
    };
    HttpId nextId_ = 1;
    Responder responder_;
    std::vector<Request> requests_;
    std::vector<Entry> callbacks_;
    std::deque<std::pair<HttpId, HttpResult>> queued_;
};

}  // namespace engine
