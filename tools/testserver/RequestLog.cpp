#include "testserver/RequestLog.h"

namespace testserver {

const std::string* LoggedRequest::param(std::string_view name) const {
    for (const auto& [n, v] : params)
        if (n == name) return &v;
    return nullptr;
}

engine::Json LoggedRequest::toJson() const {
    engine::Json p = engine::Json::object();
    for (const auto& [n, v] : params) p[n] = v;
    engine::Json j{{"seq", seq},   {"method", method}, {"path", path},           {"action", action},
                   {"type", type}, {"params", p},      {"raw", raw},             {"signature", signature},
                   {"fault", fault}};
    j["ret"] = ret ? engine::Json(*ret) : engine::Json();
    return j;
}

int RequestLog::add(LoggedRequest entry) {
    std::lock_guard lock(mutex_);
    entry.seq = nextSeq_++;
    entries_.push_back(std::move(entry));
    return entries_.back().seq;
}

void RequestLog::update(int seq, const std::function<void(LoggedRequest&)>& change) {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->seq == seq) {
            change(*it);
            return;
        }
}

std::vector<LoggedRequest> RequestLog::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace testserver
