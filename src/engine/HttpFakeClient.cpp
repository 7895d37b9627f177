/*
 * Stands in for a network with three collections keyed by request id: a log of requests, the
 * callbacks still owed and the answers waiting. Sending fills the first two and may queue an
 * answer at once through the responder; otherwise a test queues one later. No callback runs until
 * poll, which closes the request and then hands over its result. Closed requests stay in the log
 * with open set to false.
 */
#include "engine/HttpFakeClient.h"

#include <algorithm>

namespace engine {

HttpResult HttpFakeClient::answer(std::string body, int status) {
    HttpResult r;
    r.status = status;
    r.body = std::move(body);
    // 404 gives IoError with the text "HTTP status 404"; the body is kept either way.
    if (status >= 200 && status < 300) {
        r.outcome = HttpOutcome::Complete;
    } else {
        r.outcome = HttpOutcome::IoError;
        r.error = "HTTP status " + std::to_string(status);
    }
    return r;
}

HttpId HttpFakeClient::send(HttpMethod method, const std::string& url, std::string body, HttpCallback done) {
    Request req;
    req.id = nextId_++;
    req.method = method;
    // withQuery reads body, so this must come before body is moved into the request.
    req.url = method == HttpMethod::Get ? withQuery(url, body) : url;
    req.body = std::move(body);
    // The log gets a copy, so req stays valid for the responder below even if that sends again and
    // requests_ reallocates.
    requests_.push_back(req);
    callbacks_.push_back({req.id, std::move(done)});
    if (responder_) {
        if (auto r = responder_(req)) queued_.emplace_back(req.id, std::move(*r));
    }
    return req.id;
}

HttpFakeClient::Request* HttpFakeClient::find(HttpId id) {
    const auto it = std::find_if(requests_.begin(), requests_.end(), [id](const Request& r) { return r.id == id; });
    // The pointer leads into requests_, so it holds only until the next send grows the vector.
    return it == requests_.end() ? nullptr : &*it;
}

bool HttpFakeClient::respond(HttpId id, HttpResult result) {
    const Request* req = find(id);
    if (!req || !req->open) return false;
    // One answer per request: a second is refused while the first waits, and after delivery the
    // request is no longer open.
    const bool alreadyQueued =
        std::any_of(queued_.begin(), queued_.end(), [id](const auto& q) { return q.first == id; });
    if (alreadyQueued) return false;
    queued_.emplace_back(id, std::move(result));
    return true;
}

bool HttpFakeClient::complete(HttpId id, std::string body, int status) {
    return respond(id, answer(std::move(body), status));
}

bool HttpFakeClient::fail(HttpId id, HttpOutcome outcome, std::string error) {
    HttpResult r;
    r.outcome = outcome;
    r.error = std::move(error);
    return respond(id, std::move(r));
}

bool HttpFakeClient::cancel(HttpId id) {
    Request* req = find(id);
    if (!req || !req->open) return false;
    // poll may already have taken this answer into its round, out of reach of the erase below; the
    // cleared flag makes it skip that one.
    req->open = false;
    std::erase_if(queued_, [id](const auto& q) { return q.first == id; });
    std::erase_if(callbacks_, [id](const Entry& e) { return e.id == id; });
    return true;
}

void HttpFakeClient::poll() {
    // Only the answers queued before this poll; those queued by callbacks wait for the next one.
    std::deque<std::pair<HttpId, HttpResult>> round;
    round.swap(queued_);
    for (auto& entry : round) {
        const HttpId id = entry.first;
        HttpResult& result = entry.second;
        Request* req = find(id);
        if (!req || !req->open) continue;  // cancelled by an earlier callback of this round
        req->open = false;
        const auto it = std::find_if(callbacks_.begin(), callbacks_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == callbacks_.end()) continue;
        // Moved out and erased before the call, since the callback may send or cancel and so
        // change callbacks_ under the iterator.
        HttpCallback done = std::move(it->done);
        callbacks_.erase(it);
        if (done) done(result);
    }
}

std::size_t HttpFakeClient::inFlight() const {
    return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(), [](const Request& r) { return r.open; }));
}

std::vector<HttpId> HttpFakeClient::openIds() const {
    std::vector<HttpId> ids;
    for (const Request& r : requests_) {
        if (r.open) ids.push_back(r.id);
    }
    return ids;
}

}  // namespace engine
