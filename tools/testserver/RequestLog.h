#pragma once
#include "engine/Json.h"
#include "testserver/Envelope.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testserver {

// One game request as the server received it and what it made of it.
struct LoggedRequest {
    int seq = 0;         // 1, 2, ... in arrival order
    std::string method;  // "GET" or "POST"
    std::string path;
    std::string action;
    std::string type;
    Params params;  // decoded values (a value that could not be decoded as sent); `sig` as sent
    std::string raw;
    // "ok", "missing", "wrong", "unknown_token" (no session to check against), "unsigned" (xml
    // path), or "" when it was not checked (refused earlier, or a fault answered instead).
    std::string signature;
    std::string fault;       // the kind of fault that hit it, "" for none
    std::optional<int> ret;  // the `ret` of a JSON answer; none for XML, a hang-up or no answer

    const std::string* param(std::string_view name) const;
    engine::Json toJson() const;
};

class RequestLog {
public:
    int add(LoggedRequest entry);  // gives its seq
    void update(int seq, const std::function<void(LoggedRequest&)>& change);
    std::vector<LoggedRequest> entries() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LoggedRequest> entries_;
    int nextSeq_ = 1;
};

}  // namespace testserver
