/*
 * Keeps requests in a deque behind one mutex and renders them as JSON or as a single line of text.
 * add numbers an entry and returns its seq, which the caller hands to update as the answer takes
 * shape. bytes_ stays the sum of bytes() over entries_; dropOldest relies on that sum, so it runs
 * after each growth, with the lock already held.
 */
#include "testserver/RequestLog.h"

namespace testserver {

// For a repeated name the first value is found, while toJson keeps the last.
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

std::string LoggedRequest::line() const {
    std::string out = logText(method) + " /" + logText(path) + " " + logText(action);
    if (!type.empty()) out += " type=" + logText(type);
    out += " -> ";
    if (ret) out += std::to_string(*ret);
    else out += !fault.empty() ? fault : path == "xml" ? "xml" : "-";
    return out;
}

std::size_t LoggedRequest::bytes() const {
    std::size_t n = method.size() + path.size() + action.size() + type.size() + raw.size() + signature.size() +
                    fault.size();
    for (const auto& [name, value] : params) n += name.size() + value.size();
    return n;
}

std::string logText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 up pass unchanged instead of comparing below
        // 0x20; 0x7f gives digits 7 and 15, "\x7f".
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

int RequestLog::add(LoggedRequest entry) {
    std::lock_guard lock(mutex_);
    entry.seq = nextSeq_++;
    bytes_ += entry.bytes();
    entries_.push_back(std::move(entry));
    const int seq = entries_.back().seq;
    dropOldest();
    return seq;
}

// A seq already dropped or cleared is passed over. The change runs under the lock, so it must not
// call the log.
void RequestLog::update(int seq, const std::function<void(LoggedRequest&)>& change) {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->seq == seq) {
            // The old size must come off before the change alters it.
            bytes_ -= it->bytes();
            change(*it);
            bytes_ += it->bytes();
            dropOldest();
            return;
        }
}

std::vector<LoggedRequest> RequestLog::entries() const {
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

// nextSeq_ goes on, so a late update for a cleared request cannot hit a newer entry.
void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    bytes_ = 0;
}

void RequestLog::dropOldest() {
    // A single entry above maxBytes stays until the next one arrives.
    while (entries_.size() > 1 && (entries_.size() > limits_.maxEntries || bytes_ > limits_.maxBytes)) {
        bytes_ -= entries_.front().bytes();
        entries_.pop_front();
    }
}

}  // namespace testserver
