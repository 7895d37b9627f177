#pragma once
#include "engine/Json.h"
#include "testserver/Fault.h"
#include "testserver/RequestLog.h"
#include "testserver/TestServer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The game's test server, started in this process on a free loopback port for the life of one
// fixture, seeded from the default fixture unless told otherwise. Throws when it cannot start.
//
//   testsupport::LocalServer server;
//   config.APIUrl = server.baseUrl();
//   server.injectFault(testserver::Fault::drop("user_hero"));
//   ... run the game ...
//   EXPECT_EQ(server.requests("login").size(), 1u);
class LocalServer {
public:
    explicit LocalServer(testserver::ServerOptions options = {});
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int port() const { return server_.port(); }
    // "http://127.0.0.1:PORT/": the game's base address; a request goes to it followed by its path.
    std::string baseUrl() const { return server_.baseUrl(); }
    // The key requests are signed with before login (the game's default key must equal it).
    const std::string& defaultKey() const { return server_.defaultKey(); }
    testserver::TestServer& server() { return server_; }

    void injectFault(testserver::Fault fault) { server_.addFault(std::move(fault)); }
    void clearFaults() { server_.clearFaults(); }

    // Requests received, oldest first; optionally only those with this `action` (or, for requests
    // without one, this `type`).
    std::vector<testserver::LoggedRequest> requests() const { return server_.requestLog(); }
    std::vector<testserver::LoggedRequest> requests(std::string_view actionOrType) const;
    void clearLog() { server_.clearLog(); }

    // A fresh world from a fixture of tools/testserver/fixtures or from a document; sessions,
    // faults and the log start empty.
    void reset(const std::string& fixture = "default");
    void reset(engine::Json world);
    engine::Json world() const { return server_.world(); }
    void editWorld(const std::function<void(testserver::World&)>& edit) { server_.editWorld(edit); }

    // The default fixture's ready account: name and password as typed, and its ids.
    static constexpr const char* kUserName = "tester";
    static constexpr const char* kPassword = "tester123";
    static constexpr int kAccountId = 10001;
    static constexpr int kPlayerId = 1;
    // An account of the default fixture that has no player yet.
    static constexpr const char* kNewUserName = "newbie";
    static constexpr const char* kNewPassword = "newbie123";
    static constexpr int kNewAccountId = 10002;

private:
    testserver::TestServer server_;
};

}  // namespace testsupport
