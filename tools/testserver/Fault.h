#pragma once
#include "engine/Json.h"

#include <optional>
#include <string>

namespace testserver {

// A fault the control interface injects into the answers of matching requests.
struct Fault {
    enum class Kind {
        Delay,      // wait `delayMs`, then answer as usual
        NoAnswer,   // hold the request until the faults are cleared or the server stops, then hang up
        Drop,       // hang up at once without answering
        Malformed,  // answer `body` (by default a cut-off JSON or XML text)
        Answer,     // answer {"ret": ret, "msg": msg}; without msg the member is left out
        DropAfter,  // handle the request as usual (the world changes), then hang up without answering
    };

    // Which requests: each field that is not empty must equal the request's.
    std::string path;
    std::string action;
    std::string type;

    Kind kind = Kind::Answer;
    int delayMs = 0;
    int ret = 0;
    std::optional<std::string> msg;
    std::optional<std::string> body;
    int times = -1;  // how many requests it hits; -1 = until cleared

    static Fault delay(std::string action, int ms);
    static Fault noAnswer(std::string action);
    static Fault drop(std::string action);
    static Fault malformed(std::string action, std::optional<std::string> body = std::nullopt);
    static Fault answer(std::string action, int ret, std::optional<std::string> msg);
    static Fault dropAfter(std::string action);
    Fault& onPath(std::string p) { path = std::move(p); return *this; }
    Fault& onType(std::string t) { type = std::move(t); return *this; }
    Fault& hits(int n) { times = n; return *this; }

    bool matches(const std::string& reqPath, const std::string& reqAction, const std::string& reqType) const;

    // The control interface's form: {"path", "action", "type", "kind": "delay" | "no_answer" |
    // "drop" | "malformed" | "answer" | "drop_after", "ms", "ret", "msg", "body", "times"}.
    static std::optional<Fault> fromJson(const engine::Json& j, std::string* error = nullptr);
    engine::Json toJson() const;
};

const char* faultKindName(Fault::Kind kind);

}  // namespace testserver
