/*
 * Issues random tokens and keys and looks sessions up by token. There is no lock here: TestServer
 * calls in under its world lock. A session returned by open or find stays valid until it is closed
 * or cleared.
 */
#include "testserver/Sessions.h"

namespace testserver {

Sessions::Sessions() : random_(std::random_device{}()) {}

std::string Sessions::randomHex(size_t digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    while (out.size() < digits) {
        std::uint64_t bits = random_();
        // One draw gives 16 digits, lowest four bits first, so 32 take two.
        for (int i = 0; i < 16 && out.size() < digits; ++i, bits >>= 4) out += kHex[bits & 15];
    }
    return out;
}

const Session& Sessions::open(std::int64_t playerId) {
    std::string token;
    do token = randomHex(32);
    while (byToken_.count(token));
    Session s{token, randomHex(32), playerId};
    return byToken_[token] = std::move(s);
}

const Session* Sessions::find(const std::string& token) const {
    const auto it = byToken_.find(token);
    return it == byToken_.end() ? nullptr : &it->second;
}

void Sessions::close(const std::string& token) { byToken_.erase(token); }

void Sessions::clear() { byToken_.clear(); }

}  // namespace testserver
