#include "testserver/TestServer.h"

#include "engine/Base64.h"
#include "engine/ProgramFolder.h"
#include "testserver/Connections.h"
#include "testserver/DeadlineStream.h"

#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>


namespace testserver {

using engine::Json;

namespace {

constexpr const char* kHost = "127.0.0.1";
// Connections that stall (held requests, clients that never finish their requests) must not make
// the others wait: the pool grows to this many workers, and a stalled client is hung up after
// the time-outs below (the game's requests arrive in one piece, on loopback, at once).
constexpr std::size_t kMaxWorkerThreads = 128;
constexpr std::chrono::seconds kReadTimeout{2};
constexpr std::chrono::seconds kWriteTimeout{5};
// A new connection's first request may start late: on a loaded machine a client can be kept off the
// processor for seconds between its connect and its send. Counted from the accept.
constexpr std::chrono::seconds kFirstRequestWait{10};
// No game request comes near this; a larger body is refused (413) before it is read into memory.
constexpr std::size_t kMaxBodyBytes = 1u << 20;

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

std::string rawQuery(const std::string& target) {
    const size_t q = target.find('?');
    return q == std::string::npos ? std::string() : target.substr(q + 1);
}

const std::string* findSent(const Params& sent, std::string_view name) {
    for (const auto& [n, v] : sent)
        if (n == name) return &v;
    return nullptr;
}

bool methodAllowed(Method m, const std::string& method) {
    return m == Method::Any || (m == Method::Get && method == "GET") || (m == Method::Post && method == "POST");
}

std::string defaultMalformedBody(const std::string& path) {
    // Cut off in the middle, so that neither a JSON nor an XML reader can make sense of it.
    return path == "xml" ? "<data><client update=\"0\">0.9" : "{\"ret\":0,\"msg\":";
}

bool plainName(const std::string& s) {
    if (s.empty()) return false;
    for (const char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

// A text member of a small JSON settings file; empty when the file or the member is missing.
std::string readSetting(const std::string& file, const char* name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    const auto doc = engine::parseJson(text.str());
    return doc ? engine::jstr(*doc, name) : std::string();
}

// The library listens with a backlog of 5, so a burst of connections beyond it waits a second for
// the clients' SYN retries, behind connections that may never send a byte. Linux takes a second
// listen() on the bound socket as a new backlog.
class Server : public httplib::Server {
public:
    explicit Server(std::chrono::milliseconds requestDeadline)
        : requestDeadline_(requestDeadline),
          gate_(kMaxWorkerThreads, kFirstRequestWait, [this](int sock) { serve(sock); }) {
        // The library hands each accepted socket to its task queue at once; the gate keeps it
        // off the workers until it has something to read.
        new_task_queue = [this] { return new GateQueue(gate_); };
    }
    ~Server() override { gate_.shutdown(); }
    void widenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

private:
    // Runs the library's job for a new connection in place, on its accepting thread: the job
    // only admits the socket to the gate. The library shuts its queue down once it stops
    // listening.
    class GateQueue : public httplib::TaskQueue {
    public:
        explicit GateQueue(ConnectionGate& gate) : gate_(gate) {}
        void enqueue(std::function<void()> job) override { job(); }
        void shutdown() override { gate_.shutdown(); }

    private:
        ConnectionGate& gate_;
    };

    bool process_and_close_socket(socket_t sock) override {
        gate_.admit(sock);
        return true;
    }

    // The library's own loop gives every read the whole read time-out, so a client that sends a
    // byte now and then holds its worker for ever; here each request, head and body, has a
    // deadline of its own.
    void serve(int sock) {
        DeadlineStream stream(sock, kReadTimeout, kWriteTimeout);
        for (std::size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
            // The gate hands over a connection whose first request has begun.
            const bool first = left == keep_alive_max_count_;
            if (!first && !stream.waitForRequest(std::chrono::seconds(keep_alive_timeout_sec_))) break;
            stream.beginRequest(DeadlineStream::Clock::now() + requestDeadline_);
            bool closed = false;
            const bool ok = process_request(stream, left == 1, closed, nullptr);
            if (!ok || closed || stream.expired()) break;
            stream.endRequest();
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
    }

    std::chrono::milliseconds requestDeadline_;
    ConnectionGate gate_;
};

// A write cut short (a kill -9) leaves its temporary file, "<state file>.tmp." and six letters or
// digits, beside the state file.
void removeStaleTemporaries(const std::string& stateFile) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target = fs::absolute(stateFile, ec);
    if (ec) return;
    const std::string prefix = target.filename().string() + ".tmp.";
    constexpr std::size_t kSuffix = 6;
    fs::directory_iterator it(target.parent_path(), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + kSuffix || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                         [](unsigned char c) { return std::isalnum(c) != 0; }))
            continue;
        std::error_code typeError;
        if (it->symlink_status(typeError).type() != fs::file_type::regular) continue;
        std::error_code removeError;
        fs::remove(it->path(), removeError);
    }
}

void controlAnswer(httplib::Response& res, const Json& body, int status = 200) {
    res.status = status;
    res.set_content(engine::toJsonText(body), "application/json; charset=utf-8");
}

void controlRefusal(httplib::Response& res, const std::string& why, int status = 400) {
    controlAnswer(res, Json{{"ret", 1}, {"msg", why}}, status);
}

}  // namespace

TestServer::TestServer(ServerOptions options)
    : options_(std::move(options)), handlers_(HandlerRegistry::withRegisteredHandlers()) {}

TestServer::~TestServer() { stop(); }

std::string TestServer::defaultFixturesDir() {
    static const std::string dir = engine::dataFolder("fixtures").string();
    return dir;
}
std::string TestServer::defaultAssetsDir() {
    static const std::string dir = engine::dataFolder("assets").string();
    return dir;
}

std::string TestServer::baseUrl() const { return "http://" + std::string(kHost) + ":" + std::to_string(port_) + "/"; }

std::string TestServer::fixturePath(const std::string& name, std::string* error) const {
    // Fixture names come from tests over the control interface: a plain name, never a path.
    if (!plainName(name)) {
        fail(error, "a fixture is named by letters, digits, \"_\" and \"-\": \"" + name + "\"");
        return {};
    }
    return (std::filesystem::path(fixturesDir_) / (name + ".json")).string();
}

bool TestServer::start(std::string* error) {
    if (server_) return fail(error, "already running");
    fixturesDir_ = options_.fixturesDir.empty() ? defaultFixturesDir() : options_.fixturesDir;

    if (options_.key) {
        defaultKey_ = *options_.key;
    } else {
        const std::string file = (std::filesystem::path(fixturesDir_) / "server.json").string();
        defaultKey_ = readSetting(file, "md5_key");
        if (defaultKey_.empty())
            return fail(error, "no default signing key: give --key or set md5_key in " + file);
    }
    if (defaultKey_.empty()) return fail(error, "the default signing key is empty");

    if (!options_.stateFile.empty()) removeStaleTemporaries(options_.stateFile);
    std::optional<World> world;
    std::string why;
    const bool resumed = !options_.stateFile.empty() && std::filesystem::exists(options_.stateFile);
    if (resumed) {
        world = World::load(options_.stateFile, &why);
    } else {
        const std::string file = fixturePath(options_.fixture, &why);
        if (!file.empty()) world = World::load(file, &why);
    }
    if (!world) return fail(error, why);
    resetState(std::move(*world));
    if (resumed) {
        std::lock_guard lock(worldMutex_);
        lastQueued_ = world_.doc();
    }

    // A client that hangs up while an answer is written must not end the process.
    std::signal(SIGPIPE, SIG_IGN);

    server_ = std::make_unique<Server>(options_.requestDeadline);
    server_->set_tcp_nodelay(true);
    server_->set_read_timeout(kReadTimeout);
    server_->set_keep_alive_timeout(kReadTimeout.count());
    server_->set_payload_max_length(kMaxBodyBytes);
    // The library's default lets a second server share the port (SO_REUSEPORT); a taken port
    // must be refused.
    server_->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    installRoutes();

    if (options_.port > 0) {
        if (!server_->bind_to_port(kHost, options_.port)) {
            server_.reset();
            return fail(error, "cannot listen on " + std::string(kHost) + ":" + std::to_string(options_.port));
        }
        port_ = options_.port;
    } else {
        port_ = server_->bind_to_any_port(kHost);
        if (port_ <= 0) {
            server_.reset();
            port_ = 0;
            return fail(error, "cannot listen on a free port of " + std::string(kHost));
        }
    }
    static_cast<Server&>(*server_).widenBacklog();
    {
        std::lock_guard lock(faultMutex_);
        stopping_ = false;
    }
    listenReturned_ = false;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        listenReturned_ = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_->is_running() && !listenReturned_ && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server_->is_running()) {
        server_->stop();
        thread_.join();
        server_.reset();
        return fail(error, "the server did not start");
    }
    return true;
}

void TestServer::stop() {
    if (!server_) return;
    {
        std::lock_guard lock(faultMutex_);
        stopping_ = true;
        ++releaseGeneration_;
    }
    faultChanged_.notify_all();
    server_->stop();
    // Idle kept-alive connections would hold their worker for seconds: hang them up.
    while (!listenReturned_) {
        shutdownConnections(port_);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    thread_.join();
    server_.reset();
    if (!options_.stateFile.empty()) {
        std::string why;
        if (!saveState(&why)) std::cerr << "testserver: " << why << std::endl;
    }
}

void TestServer::resetState(World world) {
    {
        std::lock_guard lock(worldMutex_);
        world_ = std::move(world);
        sessions_.clear();
        lastQueued_.reset();
    }
    clearFaults();
    log_.clear();
}

bool TestServer::reset(const std::string& fixture, std::string* error) {
    const std::string file = fixturePath(fixture, error);
    if (file.empty()) return false;
    auto world = World::load(file, error);
    if (!world) return false;
    resetState(std::move(*world));
    return true;
}

bool TestServer::reset(Json world, std::string* error) {
    auto w = World::fromJson(std::move(world), error);
    if (!w) return false;
    resetState(std::move(*w));
    return true;
}

Json TestServer::world() const {
    std::lock_guard lock(worldMutex_);
    return world_.doc();
}

void TestServer::editWorld(const std::function<void(World&)>& edit) {
    std::lock_guard lock(worldMutex_);
    edit(world_);
}

bool TestServer::saveState(std::string* error) {
    if (options_.stateFile.empty()) return fail(error, "no state file was given");
    std::uint64_t write = 0;
    {
        std::lock_guard lock(worldMutex_);
        write = queueWrite(true);
    }
    return waitWritten(write, error);
}

std::uint64_t TestServer::queueWrite(bool evenUnchanged) {
    if (options_.stateFile.empty()) return 0;
    std::lock_guard lock(writeMutex_);
    // After a failed write the file lacks changes already answered: every request tries again.
    const bool fileBehind = writtenWrite_ < doneWrite_;
    if (!evenUnchanged && !fileBehind && lastQueued_ && *lastQueued_ == world_.doc()) return 0;
    lastQueued_ = world_.doc();
    pendingWorld_ = world_;
    return ++queuedWrite_;
}

bool TestServer::waitWritten(std::uint64_t write, std::string* error) {
    std::unique_lock lock(writeMutex_);
    while (doneWrite_ < write) {
        if (writing_) {
            written_.wait(lock);
            continue;
        }
        if (!pendingWorld_) break;
        // This request writes, for itself and for every one queued meanwhile.
        writing_ = true;
        World world = std::move(*pendingWorld_);
        pendingWorld_.reset();
        const std::uint64_t covers = queuedWrite_;
        lock.unlock();
        std::string why;
        const bool ok = world.save(options_.stateFile, &why);
        lock.lock();
        writing_ = false;
        doneWrite_ = covers;
        if (ok) {
            writtenWrite_ = covers;
        } else {
            lastWriteError_ = why;
            std::cerr << "testserver: " << logText(why) << std::endl;
        }
        written_.notify_all();
    }
    if (writtenWrite_ < write) return fail(error, lastWriteError_);
    return true;
}

void TestServer::addFault(Fault fault) {
    std::lock_guard lock(faultMutex_);
    faults_.push_back(std::move(fault));
}

void TestServer::clearFaults() {
    {
        std::lock_guard lock(faultMutex_);
        faults_.clear();
        ++releaseGeneration_;
    }
    faultChanged_.notify_all();
}

std::vector<Fault> TestServer::faults() const {
    std::lock_guard lock(faultMutex_);
    return faults_;
}

std::optional<Fault> TestServer::takeFault(const GameRequest& request) {
    std::lock_guard lock(faultMutex_);
    // The latest fault wins, so a test can cover an earlier, broader one.
    for (auto it = faults_.rbegin(); it != faults_.rend(); ++it) {
        if (!it->matches(request.path, request.action, request.type)) continue;
        Fault hit = *it;
        if (it->times > 0 && --it->times == 0) faults_.erase(std::next(it).base());
        return hit;
    }
    return std::nullopt;
}

bool TestServer::waitFor(int ms) {
    std::unique_lock lock(faultMutex_);
    return !faultChanged_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

void TestServer::waitUntilReleased() {
    std::unique_lock lock(faultMutex_);
    const std::uint64_t generation = releaseGeneration_;
    faultChanged_.wait(lock, [&] { return stopping_ || releaseGeneration_ != generation; });
}

void TestServer::hangUp(int remotePort) { shutdownConnections(port_, remotePort); }

void TestServer::installRoutes() {
    httplib::Server& s = *server_;
    for (const char* what : {"log", "faults", "world"})
        s.Get(std::string("/__control/") + what,
              [this, what](const httplib::Request& req, httplib::Response& res) { onControl(what, req, res); });
    for (const char* what : {"log/clear", "fault", "faults/clear", "reset", "save"})
        s.Post(std::string("/__control/") + what,
               [this, what](const httplib::Request& req, httplib::Response& res) { onControl(what, req, res); });
    auto unknownControl = [](const httplib::Request& req, httplib::Response& res) {
        controlRefusal(res, "no control call " + req.method + " " + req.path, 404);
    };
    s.Get(R"(/__control/.*)", unknownControl);
    s.Post(R"(/__control/.*)", unknownControl);
    auto game = [this](const httplib::Request& req, httplib::Response& res) { onGameRequest(req, res); };
    s.Get(R"(/.*)", game);
    s.Post(R"(/.*)", game);
}

void TestServer::onControl(const std::string& what, const httplib::Request& req, httplib::Response& res) {
    if (req.remote_addr != kHost) return controlRefusal(res, "the control interface is for loopback only", 403);
    Json body = Json::object();
    if (!req.body.empty()) {
        std::string why;
        auto parsed = engine::parseJson(req.body, &why);
        if (!parsed) return controlRefusal(res, "the body is not JSON: " + why);
        body = std::move(*parsed);
    }
    if (what == "log") {
        Json list = Json::array();
        for (const LoggedRequest& e : log_.entries()) list.push_back(e.toJson());
        return controlAnswer(res, Json{{"ret", 0}, {"requests", list}});
    }
    if (what == "log/clear") {
        log_.clear();
        return controlAnswer(res, Json{{"ret", 0}});
    }
    if (what == "faults") {
        Json list = Json::array();
        for (const Fault& f : faults()) list.push_back(f.toJson());
        return controlAnswer(res, Json{{"ret", 0}, {"faults", list}});
    }
    if (what == "fault") {
        std::string why;
        auto fault = Fault::fromJson(body, &why);
        if (!fault) return controlRefusal(res, why);
        addFault(std::move(*fault));
        return controlAnswer(res, Json{{"ret", 0}});
    }
    if (what == "faults/clear") {
        clearFaults();
        return controlAnswer(res, Json{{"ret", 0}});
    }
    if (what == "world") return controlAnswer(res, Json{{"ret", 0}, {"world", world()}});
    if (what == "reset") {
        std::string why;
        const bool done = engine::jhas(body, "world") ? reset(body["world"], &why)
                                                      : reset(engine::jstr(body, "fixture", "default"), &why);
        if (!done) return controlRefusal(res, why);
        return controlAnswer(res, Json{{"ret", 0}});
    }
    if (what == "save") {
        std::string why;
        if (!saveState(&why)) return controlRefusal(res, why);
        return controlAnswer(res, Json{{"ret", 0}});
    }
    controlRefusal(res, "no control call " + what, 404);
}

void TestServer::onGameRequest(const httplib::Request& req, httplib::Response& res) {
    GameRequest g;
    g.method = req.method;
    g.path = req.path.size() > 1 ? req.path.substr(1) : std::string();
    g.raw = req.method == "GET" ? rawQuery(req.target) : req.body;

    const Params sent = splitParams(g.raw);
    const bool isSigned = g.path != "xml";
    bool decodeFailed = false;
    for (const auto& [name, value] : sent) {
        if (!isSigned || name == "sig") {
            g.params.emplace_back(name, value);
        } else if (auto plain = engine::base64Decode(value)) {
            g.params.emplace_back(name, std::move(*plain));
        } else {
            g.params.emplace_back(name, value);
            decodeFailed = true;
        }
    }
    g.action = g.str("action");
    g.type = g.str("type");

    LoggedRequest entry;
    entry.method = g.method;
    entry.path = g.path;
    entry.action = g.action;
    entry.type = g.type;
    entry.params = g.params;
    entry.raw = g.raw;
    const int seq = log_.add(std::move(entry));

    auto answer = [&](const Reply& reply) {
        res.status = 200;
        res.set_content(reply.body, reply.contentType);
        log_.update(seq, [&](LoggedRequest& e) { e.ret = reply.ret; });
        if (options_.logRequests) {
            LoggedRequest shown;
            shown.method = g.method, shown.path = g.path, shown.action = g.action, shown.type = g.type;
            shown.ret = reply.ret;
            std::cerr << "testserver: " << shown.line() << std::endl;
        }
    };

    bool hangUpAfter = false;
    if (auto fault = takeFault(g)) {
        log_.update(seq, [&](LoggedRequest& e) { e.fault = faultKindName(fault->kind); });
        switch (fault->kind) {
            case Fault::Kind::Delay:
                if (!waitFor(fault->delayMs)) return hangUp(req.remote_port);
                break;
            case Fault::Kind::NoAnswer:
                waitUntilReleased();
                return hangUp(req.remote_port);
            case Fault::Kind::Drop:
                return hangUp(req.remote_port);
            case Fault::Kind::Malformed: {
                Reply r;
                r.body = fault->body.value_or(defaultMalformedBody(g.path));
                r.contentType = g.path == "xml" ? "text/xml; charset=utf-8" : "application/json; charset=utf-8";
                return answer(r);
            }
            case Fault::Kind::Answer: {
                Json a{{"ret", fault->ret}};
                if (fault->msg) a["msg"] = *fault->msg;
                return answer(Reply::json(a));
            }
            case Fault::Kind::DropAfter: hangUpAfter = true; break;
        }
    }

    std::string signature;
    std::uint64_t write = 0;
    const Reply reply = process(g, sent, decodeFailed, signature, write);
    log_.update(seq, [&](LoggedRequest& e) { e.signature = signature; });
    // What a player was told is kept: the change is on disk before the answer leaves. One that
    // could not be kept stays in memory (a write holds other requests' changes too) and is
    // answered as a server error, which the game reports and recovers from.
    const bool kept = !write || waitWritten(write);
    if (hangUpAfter) {
        // Done as asked, and the answer lost on the way.
        log_.update(seq, [&](LoggedRequest& e) { e.ret = reply.ret; });
        return hangUp(req.remote_port);
    }
    answer(kept ? reply : Reply::fail(ret::kWarning, "error_server"));
}

Reply TestServer::process(GameRequest& g, const Params& sent, bool decodeFailed, std::string& signature,
                          std::uint64_t& write) {
    const bool isSigned = g.path != "xml";
    if (decodeFailed || repeatedName(sent)) return Reply::fail(ret::kRefused, "error_para");
    for (const auto& [name, value] : sent)
        if (name.empty()) return Reply::fail(ret::kRefused, "error_para");
    if (!g.has("format") || !g.has("token") || g.str("format") != (isSigned ? "json" : "xml"))
        return Reply::fail(ret::kRefused, "error_para");

    std::lock_guard lock(worldMutex_);
    const Session* session = nullptr;
    if (isSigned) {
        const std::string token = g.str("token");
        std::string key = defaultKey_;
        if (!token.empty()) {
            session = sessions_.find(token);
            if (!session) {
                signature = "unknown_token";
                return Reply::fail(ret::kAccountNotice, "no_login");
            }
            key = session->key;
        }
        const std::string* sig = findSent(sent, "sig");
        if (!sig) {
            signature = "missing";
            return Reply::fail(ret::kRefused, "error_sig");
        }
        if (*sig != requestSignature(sent, key)) {
            signature = "wrong";
            return Reply::fail(ret::kRefused, "error_sig");
        }
        signature = "ok";
    } else {
        signature = "unsigned";
    }

    const HandlerEntry* entry = handlers_.find(g.path, g.action, g.type);
    if (!entry) return Reply::fail(ret::kRefused, "unknown_action");
    if (!methodAllowed(entry->method, g.method)) return Reply::fail(ret::kRefused, "method_error");
    if (entry->access == Access::Player && !(session && world_.player(session->playerId)))
        return Reply::fail(ret::kAccountNotice, "no_login");

    HandlerContext context(g, world_, sessions_, session, defaultKey_);
    Reply reply;
    try {
        reply = entry->handler(context);
    } catch (const std::exception& e) {
        std::cerr << "testserver: handler of /" << logText(g.path) << " " << logText(g.action)
                  << " failed: " << logText(e.what()) << std::endl;
        reply = Reply::fail(ret::kRefused, "error_server");
    }
    write = queueWrite();
    return reply;
}

}  // namespace testserver
