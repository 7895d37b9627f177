#pragma once
#include "testserver/Handler.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testserver {

// Which requests a handler answers: the path and the decoded `action` and `type` values, each ""
// when the request carries none. A request is matched on all three exactly.
struct Route {
    std::string path;
    std::string action;
    std::string type;
};

enum class Method { Get, Post, Any };

enum class Access {
    Open,    // answered with or without a signed-in player
    Player,  // needs the token of a signed-in player, else "no_login"
};

struct HandlerEntry {
    Route route;
    Method method = Method::Get;
    Access access = Access::Player;
    Handler handler;
};

class HandlerRegistry {
public:
    // A second handler for the same route replaces the first (tests use this to stand in).
    void add(HandlerEntry entry);
    void add(Route route, Method method, Access access, Handler handler) {
        add(HandlerEntry{std::move(route), method, access, std::move(handler)});
    }
    const HandlerEntry* find(std::string_view path, std::string_view action, std::string_view type) const;
    size_t size() const { return entries_.size(); }

    // Every handler registered by a HandlerRegistrar, in a fresh registry (one per server).
    static HandlerRegistry withRegisteredHandlers();

private:
    std::vector<HandlerEntry> entries_;
};

// Registers handlers from a source file of their own, at program start (named after its file: files
// compiled in one batch must not share a local name):
//
//   namespace {
//   const testserver::HandlerRegistrar heroHandlers([](testserver::HandlerRegistry& r) {
//       r.add({"user", "user_hero", ""}, Method::Get, Access::Player, userHero);
//   });
//   }
class HandlerRegistrar {
public:
    using Fill = std::function<void(HandlerRegistry&)>;
    explicit HandlerRegistrar(Fill fill);
};

}  // namespace testserver
