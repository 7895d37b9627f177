#pragma once
#include "engine/Json.h"
#include "testserver/Envelope.h"

#include <cstddef>
#include <deque>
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
    // One line for a person: "GET /user login type=T -> 0", every value escaped (see logText).
    std::string line() const;
    // What the entry holds in text, the measure of the log's bound.
    std::size_t bytes() const;
};

// A received text as it may stand in a one-line log: control characters and "\" are written as
// escapes ("\n", "\x1b", "\\"), so that no value can end the line or forge another.
std::string logText(std::string_view text);

struct RequestLogLimits {
    std::size_t maxEntries = 10'000;
    std::size_t maxBytes = 32u << 20;  // of LoggedRequest::bytes
};

// The requests received, oldest first. A long run of requests (or large bodies) must not use up
// the memory of the process: beyond either limit the oldest entries are dropped (the newest is
// always kept), and seq numbers go on rising.
class RequestLog {
public:
    using Limits = RequestLogLimits;
    explicit RequestLog(Limits limits = {}) : limits_(limits) {}

    int add(LoggedRequest entry);  // gives its seq
    void update(int seq, const std::function<void(LoggedRequest&)>& change);
    std::vector<LoggedRequest> entries() const;
    void clear();

private:
    void dropOldest();  // while a limit is passed

    Limits limits_;
    mutable std::mutex mutex_;
    std::deque<LoggedRequest> entries_;
    std::size_t bytes_ = 0;
    int nextSeq_ = 1;
};

}  // namespace testserver
