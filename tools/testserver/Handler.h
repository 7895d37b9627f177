#pragma once
#include "engine/Json.h"
#include "testserver/Envelope.h"
#include "testserver/Sessions.h"
#include "testserver/World.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What a request handler sees and gives back. A handler runs with the world locked, one request
// at a time, after the envelope has been checked: values are decoded and the signature is good.

namespace testserver {

// `ret` codes of the game's answers that the server gives.
namespace ret {
inline constexpr int kOk = 0;
inline constexpr int kWarning = 110;        // `msg` is a language key the game shows
inline constexpr int kAccountNotice = 119;  // `msg` is an account notice ("need_create_player", ...)
inline constexpr int kRefused = 2;          // the envelope was refused: bad signature, parameters, action
}  // namespace ret

struct GameRequest {
    std::string method;  // "GET" or "POST"
    std::string path;    // "user", "platform", "xml", ...
    std::string action;  // decoded `action`, "" when the request has none
    std::string type;    // decoded `type`, "" when the request has none
    std::string raw;     // the query string or form body as received
    Params params;       // decoded values in the order received; `sig` as sent

    const std::string* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    std::string str(std::string_view name, std::string_view def = {}) const;
    // A whole number, or `def` when absent or not a number.
    std::int64_t integer(std::string_view name, std::int64_t def = 0) const;
};

struct Reply {
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    std::optional<int> ret;  // the answer's `ret`, for the request log

    // {"ret": 0, ...fields}
    static Reply ok(const engine::Json& fields = engine::Json::object());
    // {"ret": code, "msg": msg}
    static Reply fail(int code, std::string_view msg);
    // The answer as given (its `ret`, if any, is logged).
    static Reply json(const engine::Json& answer);
    static Reply xml(std::string text);
    // The same JSON answer with these members added: a refusal that comes as a success carries
    // what goes with it, as in Reply::fail(ret::kOk, "key").with({{"total", 3}}).
    Reply with(const engine::Json& fields) const;
};

class HandlerContext {
public:
    HandlerContext(const GameRequest& request, World& world, Sessions& sessions, const Session* session,
                   const std::string& defaultKey)
        : request(request), world(world), sessions_(sessions), session_(session), defaultKey_(defaultKey) {}

    const GameRequest& request;
    World& world;

    // The session of the request's token; null when it came without one.
    const Session* session() const { return session_; }
    // The signed-in player in the world, null when there is none.
    engine::Json* player();
    // Signs a player in: a new token and signing key.
    const Session& openSession(std::int64_t playerId) { return sessions_.open(playerId); }
    // Ends the request's own session (later requests with its token are refused).
    void closeSession();
    // The default signing key both sides start with.
    const std::string& defaultKey() const { return defaultKey_; }

private:
    Sessions& sessions_;
    const Session* session_;
    const std::string& defaultKey_;
};

using Handler = std::function<Reply(HandlerContext&)>;

}  // namespace testserver
