#pragma once
// A plain HTTP client for the server's tests: sends bodies exactly as given (no percent-encoding)
// and signs like the game's request layer when asked.

#include "engine/Json.h"
#include "testserver/Envelope.h"

#include <httplib.h>

#include <chrono>
#include <string>

namespace servertest {

struct Answer {
    bool received = false;  // an HTTP answer came (false: hung up or timed out)
    int status = 0;
    std::string body;
    engine::Json json;  // null when the body is not JSON

    std::int64_t ret() const { return engine::jint(json, "ret", -999); }
    std::string msg() const { return engine::jtext(json, "msg"); }
};

class RawClient {
public:
    explicit RawClient(int port, std::chrono::milliseconds readTimeout = std::chrono::seconds(10))
        : client_("127.0.0.1", port) {
        client_.set_url_encode(false);
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);
        client_.set_read_timeout(readTimeout);
    }

    Answer get(const std::string& path, const std::string& query) {
        return wrap(client_.Get(query.empty() ? "/" + path : "/" + path + "?" + query));
    }
    Answer post(const std::string& path, const std::string& body,
                const char* contentType = "application/x-www-form-urlencoded") {
        return wrap(client_.Post("/" + path, body, contentType));
    }
    Answer getSigned(const std::string& path, const testserver::Params& plain, const std::string& key) {
        return get(path, testserver::signedBody(plain, key));
    }
    Answer postSigned(const std::string& path, const testserver::Params& plain, const std::string& key) {
        return post(path, testserver::signedBody(plain, key));
    }

private:
    static Answer wrap(const httplib::Result& r) {
        Answer a;
        if (!r) return a;
        a.received = true;
        a.status = r->status;
        a.body = r->body;
        if (auto j = engine::parseJson(a.body)) a.json = std::move(*j);
        return a;
    }

    httplib::Client client_;
};

// What the game's catalogue starts every request with, plus the action.
inline testserver::Params common(const std::string& action, const std::string& token = "") {
    return {{"format", "json"}, {"token", token}, {"action", action}};
}

inline testserver::Params with(testserver::Params params, const testserver::Params& more) {
    params.insert(params.end(), more.begin(), more.end());
    return params;
}

// The fixture player's login: the session's token and signing key, empty when it was refused.
struct Session {
    std::string token, key;
    Answer answer;
};
inline Session signInPlayer(RawClient& client, const std::string& defaultKey, const std::string& partnerUserId) {
    Session s;
    s.answer = client.getSigned("user",
                                with(common("login"), {{"partner_id", "2"},
                                                       {"partner_user_id", partnerUserId},
                                                       {"time", "1700000000000"}}),
                                defaultKey);
    if (s.answer.ret() == 0) {
        s.token = engine::jstr(s.answer.json, "token");
        s.key = engine::jstr(s.answer.json, "sig");
    }
    return s;
}
inline Session signInFixturePlayer(RawClient& client, const std::string& defaultKey) {
    return signInPlayer(client, defaultKey, "10001");
}

}  // namespace servertest
