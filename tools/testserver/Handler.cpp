/*
 * Gives handlers typed access to the request's parameters and builds their replies. JSON replies
 * pass through one function that writes the body and notes its `ret`, so the logged code agrees
 * with the text sent.
 */
#include "testserver/Handler.h"

#include <charconv>

namespace testserver {

// The first pair of that name wins. The pointer leads into `params` and holds only while that is
// unchanged.
const std::string* GameRequest::find(std::string_view name) const {
    for (const auto& [n, v] : params)
        if (n == name) return &v;
    return nullptr;
}

std::string GameRequest::str(std::string_view name, std::string_view def) const {
    const std::string* v = find(name);
    return v ? *v : std::string(def);
}

std::int64_t GameRequest::integer(std::string_view name, std::int64_t def) const {
    const std::string* v = find(name);
    if (!v) return def;
    std::int64_t out = 0;
    const auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    // The whole value must be a number in range: "12" gives 12, while "", "12x" and "+5" give
    // `def`.
    return ec == std::errc() && ptr == v->data() + v->size() ? out : def;
}

Reply Reply::ok(const engine::Json& fields) {
    engine::Json answer{{"ret", ret::kOk}};
    if (fields.is_object())
        for (const auto& [key, value] : fields.items())
            if (key != "ret") answer[key] = value;
    return json(answer);
}

Reply Reply::fail(int code, std::string_view msg) { return json(engine::Json{{"ret", code}, {"msg", msg}}); }

Reply Reply::json(const engine::Json& answer) {
    Reply r;
    r.body = engine::toJsonText(answer);
    if (engine::jget(answer, "ret").is_number()) r.ret = static_cast<int>(engine::jint(answer, "ret"));
    return r;
}

Reply Reply::xml(std::string text) {
    Reply r;
    r.body = std::move(text);
    r.contentType = "text/xml; charset=utf-8";
    return r;
}

Reply Reply::with(const engine::Json& fields) const {
    auto answer = engine::parseJson(body);
    // The body is parsed again to add to it; one that is no JSON object, such as XML, comes back
    // unchanged.
    if (!answer || !answer->is_object() || !fields.is_object()) return *this;
    for (const auto& [key, value] : fields.items())
        if (key != "ret" && key != "msg") (*answer)[key] = value;
    Reply r = json(*answer);
    r.contentType = contentType;
    return r;
}

engine::Json* HandlerContext::player() { return session_ ? world.player(session_->playerId) : nullptr; }

void HandlerContext::closeSession() {
    if (!session_) return;
    // Copied before the close, which may destroy the session that holds the token.
    const std::string token = session_->token;
    session_ = nullptr;
    sessions_.close(token);
}

}  // namespace testserver
