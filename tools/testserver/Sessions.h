#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>

namespace testserver {

// A signed-in player: the token the login answer gave and the key that signs the requests that
// carry it.
struct Session {
    std::string token;
    std::string key;
    std::int64_t playerId = 0;
};

// Sessions live in memory only: after a restart the game has to sign in again.
class Sessions {
public:
    Sessions();

    const Session& open(std::int64_t playerId);
    // Null for an unknown token.
    const Session* find(const std::string& token) const;
    void close(const std::string& token);
    void clear();

private:
    std::string randomHex(size_t digits);

    std::map<std::string, Session> byToken_;
    std::mt19937_64 random_;
};

}  // namespace testserver
