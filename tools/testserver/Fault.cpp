/*
 * Builds faults, matches them against requests and converts them to and from JSON. One table ties
 * the kinds to their names and serves both directions. Parsing checks that the fields suit the
 * kind and refuses with a reason, while the factory functions take their arguments as given.
 */
#include "testserver/Fault.h"

namespace testserver {

using engine::Json;

namespace {

struct KindName {
    Fault::Kind kind;
    const char* name;
};
// A new kind needs a row here; without one it could not be parsed and would be written as "?".
constexpr KindName kKinds[] = {
    {Fault::Kind::Delay, "delay"},         {Fault::Kind::NoAnswer, "no_answer"}, {Fault::Kind::Drop, "drop"},
    {Fault::Kind::Malformed, "malformed"}, {Fault::Kind::Answer, "answer"},
    {Fault::Kind::DropAfter, "drop_after"},
};

// Fields not set here keep their defaults: any path, any type and no limit on the number of hits.
Fault make(Fault::Kind kind, std::string action) {
    Fault f;
    f.kind = kind;
    f.action = std::move(action);
    return f;
}

}  // namespace

Fault Fault::delay(std::string action, int ms) {
    Fault f = make(Kind::Delay, std::move(action));
    f.delayMs = ms;
    return f;
}
Fault Fault::noAnswer(std::string action) { return make(Kind::NoAnswer, std::move(action)); }
Fault Fault::drop(std::string action) { return make(Kind::Drop, std::move(action)); }
Fault Fault::malformed(std::string action, std::optional<std::string> body) {
    Fault f = make(Kind::Malformed, std::move(action));
    f.body = std::move(body);
    return f;
}
Fault Fault::answer(std::string action, int ret, std::optional<std::string> msg) {
    Fault f = make(Kind::Answer, std::move(action));
    f.ret = ret;
    f.msg = std::move(msg);
    return f;
}

Fault Fault::dropAfter(std::string action) { return make(Kind::DropAfter, std::move(action)); }

// An empty field matches anything, so a fault with only an action hits that action on every path
// and type, and one with all three empty hits every request.
bool Fault::matches(const std::string& reqPath, const std::string& reqAction, const std::string& reqType) const {
    return (path.empty() || path == reqPath) && (action.empty() || action == reqAction) &&
           (type.empty() || type == reqType);
}

const char* faultKindName(Fault::Kind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k.name;
    return "?";
}

std::optional<Fault> Fault::fromJson(const Json& j, std::string* error) {
    // `error` may be null; the empty result alone then tells of the refusal.
    auto refuse = [&](std::string why) -> std::optional<Fault> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!j.is_object()) return refuse("a fault is a JSON object");
    Fault f;
    f.path = engine::jstr(j, "path");
    f.action = engine::jstr(j, "action");
    f.type = engine::jstr(j, "type");
    const std::string kind = engine::jstr(j, "kind");
    bool known = false;
    for (const KindName& k : kKinds)
        if (kind == k.name) {
            f.kind = k.kind;
            known = true;
        }
    if (!known) return refuse("unknown fault kind \"" + kind + "\"");
    f.delayMs = static_cast<int>(engine::jint(j, "ms"));
    // Only a delay needs a positive `ms`. Other kinds carry the number along, and toJson leaves it
    // out.
    if (f.kind == Kind::Delay && f.delayMs <= 0) return refuse("a delay needs \"ms\" above 0");
    // Tested on the JSON itself: once read into the int, an absent `ret` could not be told from a
    // given number.
    if (f.kind == Kind::Answer && !engine::jset(j, "ret")) return refuse("an answer needs \"ret\"");
    f.ret = static_cast<int>(engine::jint(j, "ret"));
    // `msg` and `body` stay unset when absent, which keeps a missing text distinct from an empty
    // one.
    if (engine::jset(j, "msg")) f.msg = engine::jstr(j, "msg");
    if (engine::jset(j, "body")) f.body = engine::jstr(j, "body");
    f.times = static_cast<int>(engine::jint(j, "times", -1));
    if (f.times == 0) return refuse("\"times\" 0 would hit nothing");
    return f;
}

Json Fault::toJson() const {
    Json j{{"path", path}, {"action", action}, {"type", type}, {"kind", faultKindName(kind)}};
    // `ms` and `ret` are written for the kinds that fromJson requires them for, `msg` and `body`
    // whenever they are set, whatever the kind.
    if (kind == Kind::Delay) j["ms"] = delayMs;
    if (kind == Kind::Answer) j["ret"] = ret;
    if (msg) j["msg"] = *msg;
    if (body) j["body"] = *body;
    j["times"] = times;
    return j;
}

}  // namespace testserver
