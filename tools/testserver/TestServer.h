#pragma once
#include "engine/Json.h"
#include "testserver/Fault.h"
#include "testserver/HandlerRegistry.h"
#include "testserver/RequestLog.h"
#include "testserver/Sessions.h"
#include "testserver/World.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace testserver {

struct ServerOptions {
    int port = 0;                     // 0: a free port chosen by the system
    std::optional<std::string> key;   // default signing key; else md5_key of <fixturesDir>/server.json
    std::string stateFile;            // loaded at start when it exists, written after every change
    std::string fixturesDir;          // "" = the installed fixtures (the source tree's in a build tree)
    std::string fixture = "default";  // <fixturesDir>/<fixture>.json seeds the world
    bool logRequests = false;         // one line per request on stderr (never a value)
    // A request (request line, headers and body) that has not arrived whole this long after its
    // first byte is hung up unanswered, however steadily it trickles. Room for a body of the
    // largest size taken on a loaded machine.
    std::chrono::milliseconds requestDeadline{10000};
};

// The game's server on 127.0.0.1, in this process. Game requests go to /<path> (the game's base
// address is baseUrl()); tests steer it through the methods below or over HTTP under /__control/.
class TestServer {
public:
    explicit TestServer(ServerOptions options = {});
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Reads the key and the world, binds and returns once connections are accepted.
    bool start(std::string* error = nullptr);
    // Releases held requests, hangs up open connections, stops, and writes the state file if any.
    // With a state file the world is also written after every game request that changed it, before
    // its answer goes out.
    void stop();
    bool running() const { return server_ != nullptr; }

    int port() const { return port_; }
    std::string baseUrl() const;  // "http://127.0.0.1:<port>/"
    const std::string& defaultKey() const { return defaultKey_; }

    // Add or replace handlers before start().
    HandlerRegistry& handlers() { return handlers_; }

    void addFault(Fault fault);
    void clearFaults();  // also releases requests held by a no-answer fault
    std::vector<Fault> faults() const;

    std::vector<LoggedRequest> requestLog() const { return log_.entries(); }
    void clearLog() { log_.clear(); }

    // A fresh world (from a fixture of the fixtures folder, or the document given) with no
    // sessions, faults or logged requests, as if just started.
    bool reset(const std::string& fixture = "default", std::string* error = nullptr);
    bool reset(engine::Json world, std::string* error = nullptr);
    engine::Json world() const;
    void editWorld(const std::function<void(World&)>& edit);
    // Writes the world to the state file now (after any write under way).
    bool saveState(std::string* error = nullptr);

    static std::string defaultFixturesDir();
    // The game's assets folder, whose tables the server hands out.
    static std::string defaultAssetsDir();

private:
    void installRoutes();
    void onGameRequest(const httplib::Request& req, httplib::Response& res);
    void onControl(const std::string& what, const httplib::Request& req, httplib::Response& res);
    // `write`: the state file's write to wait for before answering (0: none).
    Reply process(GameRequest& request, const Params& sent, bool decodeFailed, std::string& signature,
                  std::uint64_t& write);
    std::optional<Fault> takeFault(const GameRequest& request);
    // False when the server began to stop while waiting.
    bool waitFor(int ms);
    void waitUntilReleased();
    void hangUp(int remotePort);
    void resetState(World world);
    // With a state file: hands the world as it is now (the world's lock held) to the writer.
    // Gives the number of that write, for waitWritten; 0 when the world is as last written.
    std::uint64_t queueWrite(bool evenUnchanged = false);
    // Returns once the world of that write (or a later one) is on disk; false when it failed.
    bool waitWritten(std::uint64_t write, std::string* error = nullptr);
    std::string fixturePath(const std::string& name, std::string* error) const;

    ServerOptions options_;
    std::string fixturesDir_;
    std::string defaultKey_;
    HandlerRegistry handlers_;

    mutable std::mutex worldMutex_;  // the world and the sessions
    World world_;
    Sessions sessions_;
    std::optional<engine::Json> lastQueued_;  // the world as last handed to the writer

    mutable std::mutex faultMutex_;
    std::condition_variable faultChanged_;
    std::vector<Fault> faults_;
    std::uint64_t releaseGeneration_ = 0;
    bool stopping_ = false;

    RequestLog log_;

    // The state file's writer: requests that change the world while a write is under way share
    // the next write, of the latest world.
    std::mutex writeMutex_;
    std::condition_variable written_;
    std::optional<World> pendingWorld_;
    // Numbers of writes: the last queued, the last tried, the last that reached the disk.
    std::uint64_t queuedWrite_ = 0, doneWrite_ = 0, writtenWrite_ = 0;
    bool writing_ = false;
    std::string lastWriteError_;

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listenReturned_{false};
    int port_ = 0;
};

}  // namespace testserver
