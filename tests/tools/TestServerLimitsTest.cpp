// The server holds up against clients that send too much, too slowly, or text meant for its log.

#include "RawClient.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

using namespace servertest;
using testsupport::LocalServer;

namespace {

// A TCP connection that sends what it is given and then nothing more.
class StalledClient {
public:
    StalledClient(int port, const std::string& sent) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        if (connected_ && !sent.empty()) connected_ = ::send(fd_, sent.data(), sent.size(), MSG_NOSIGNAL) > 0;
    }
    ~StalledClient() { ::close(fd_); }
    StalledClient(const StalledClient&) = delete;
    StalledClient& operator=(const StalledClient&) = delete;

    bool connected() const { return connected_; }
    // Sends more; false once the server has hung up.
    bool send(const std::string& more) { return ::send(fd_, more.data(), more.size(), MSG_NOSIGNAL) > 0; }
    // What the server sent back, without waiting; false once it hung up.
    bool readWhatCame(std::string& out) {
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0) return true;
            char buf[256];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) return false;
            out.append(buf, static_cast<size_t>(n));
        }
    }
    // True when the server hangs up (end of stream or reset) within the time (0: has hung up).
    bool hungUpWithin(std::chrono::milliseconds ms) const {
        const auto deadline = std::chrono::steady_clock::now() + ms;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0))) <= 0) return false;
            char buf[256];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) return true;  // an answer (an error page) may come first; the hang-up follows
        }
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

}  // namespace

TEST(TestServerLimits, RefusesABodyBeyondItsBoundWithoutHoldingIt) {
    LocalServer server;
    RawClient client(server.port());
    const auto bodyOf = [&](size_t padding) {
        return testserver::signedBody(with(common("login"), {{"name", "tester"}, {"pwd", std::string(padding, 'p')}}),
                                      server.defaultKey());
    };
    // The library refuses a form body beyond 8 kB itself, but only after reading it, and a body
    // of any other type not at all.
    const Answer large = client.post("platform", bodyOf(2u << 20), "text/plain");
    EXPECT_EQ(large.status, 413) << large.body.substr(0, 200);
    EXPECT_TRUE(server.requests().empty());

    // A body well above anything the game sends is still read and answered.
    RawClient next(server.port());
    const Answer fair = next.post("platform", bodyOf(256u << 10), "text/plain");
    EXPECT_EQ(fair.status, 200);
    EXPECT_EQ(fair.msg(), "not_register") << fair.body.substr(0, 200);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(TestServerLimits, StalledConnectionsMakeNoOneWait) {
    LocalServer server;
    std::vector<std::unique_ptr<StalledClient>> stalled;
    for (int i = 0; i < 40; ++i) {
        // Half send a request line and a header and never end the header block; half send nothing.
        const std::string sent = i % 2 ? "GET /user?format=anNvbg== HTTP/1.1\r\nHost: 127.0.0.1\r\n" : "";
        stalled.push_back(std::make_unique<StalledClient>(server.port(), sent));
        ASSERT_TRUE(stalled.back()->connected()) << i;
    }
    // Well below the seconds the stalled connections would hold every worker without a bound.
    RawClient client(server.port(), std::chrono::seconds(3));
    const Answer a = client.getSigned("user", common("online"), server.defaultKey());
    EXPECT_TRUE(a.received);
    EXPECT_EQ(a.ret(), 0) << a.body;

    // And the stalled connections are hung up soon, so they hold nothing for long: a head begun at
    // its deadline of 2 s, a connection that never sent a byte after the 10 s a first request may take.
    for (size_t i = 0; i < stalled.size(); ++i)
        EXPECT_TRUE(stalled[i]->hungUpWithin(std::chrono::seconds(i % 2 ? 4 : 14))) << i;
}

TEST(TestServerLimits, ClientsThatTrickleTheirHeadsMakeNoOneWait) {
    LocalServer server;
    // More than there are workers, each sending a byte of a head that never ends well within the
    // read time-out.
    std::vector<std::unique_ptr<StalledClient>> trickling;
    for (int i = 0; i < 140; ++i) {
        trickling.push_back(std::make_unique<StalledClient>(server.port(), "GET /user?format=anNvbg== HTTP/1.1\r\nX-Slow: "));
        ASSERT_TRUE(trickling.back()->connected()) << i;
    }
    std::atomic<bool> answered{false};
    std::thread trickle([&] {
        // Bounded: a run that hangs ends after a minute or so.
        for (int round = 0; round < 600 && !answered; ++round) {
            for (auto& c : trickling) c->send("a");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // The guard only ends a hung run: the answer comes once the deadline of the heads ahead passes.
    RawClient client(server.port(), std::chrono::seconds(60));
    const Answer a = client.getSigned("user", common("online"), server.defaultKey());
    answered = true;
    trickle.join();
    EXPECT_TRUE(a.received);
    EXPECT_EQ(a.ret(), 0) << a.body;
}

TEST(TestServerLimits, ARequestStillArrivingAtItsDeadlineIsHungUpUnanswered) {
    testserver::ServerOptions options;
    options.requestDeadline = std::chrono::milliseconds(300);
    LocalServer server(options);
    struct Case {
        const char* name;
        std::string begun;  // sent at once
        std::string more;   // then sent again and again
    };
    const std::string body = testserver::signedBody(common("online"), server.defaultKey());
    const Case cases[] = {
        {"head", "GET /user?format=anNvbg== HTTP/1.1\r\n", "X"},
        {"body",
         "POST /user HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n\r\n" + body,
         "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StalledClient slow(server.port(), c.begun);
        ASSERT_TRUE(slow.connected());
        const auto began = std::chrono::steady_clock::now();
        std::string came;
        bool open = true;
        // A byte every 20 ms, far inside the read time-out; bounded at 20 s.
        for (int i = 0; i < 1000 && open; ++i) {
            open = slow.send(c.more) && slow.readWhatCame(came);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_FALSE(open) << "still open after 20 s";
        EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(300));
        EXPECT_EQ(came, "") << "no answer to a request that never arrived";
        EXPECT_TRUE(server.requests().empty());
    }

    // A request that comes at once is served as before, and again on the same connection.
    RawClient client(server.port());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(client.getSigned("user", common("online"), server.defaultKey()).ret(), 0) << i;
}

TEST(TestServerLimits, SilentConnectionsHoldNoWorkerAndEachIsHungUpAfterItsOwnWait) {
    LocalServer server;
    // Far more than there are workers.
    std::vector<std::unique_ptr<StalledClient>> silent;
    for (int i = 0; i < 500; ++i) {
        silent.push_back(std::make_unique<StalledClient>(server.port(), ""));
        ASSERT_TRUE(silent.back()->connected()) << i;
    }
    const auto opened = std::chrono::steady_clock::now();
    // The guard only ends a hung run.
    RawClient client(server.port(), std::chrono::seconds(60));
    const Answer a = client.getSigned("user", common("online"), server.defaultKey());
    EXPECT_TRUE(a.received);
    EXPECT_EQ(a.ret(), 0) << a.body;
    // Answered before the silent ones' 10 s were up: it waited behind none of them.
    int hungUp = 0;
    for (auto& c : silent) hungUp += c->hungUpWithin(std::chrono::milliseconds(0));
    EXPECT_EQ(hungUp, 0);

    // Every one of them is hung up once its own wait from its accept is over, all at about the
    // same time, not a pool's worth after another.
    const auto guard = opened + std::chrono::seconds(16);
    for (size_t i = 0; i < silent.size(); ++i) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(guard - std::chrono::steady_clock::now());
        EXPECT_TRUE(silent[i]->hungUpWithin(std::max(left, std::chrono::milliseconds(0)))) << i;
    }
}

TEST(TestServerLimits, LogLinesCannotBeForged) {
    testserver::ServerOptions options;
    options.logRequests = true;
    LocalServer server(options);
    RawClient client(server.port());
    ::testing::internal::CaptureStderr();
    client.getSigned("user", common("online\ntestserver: GET /user login -> 0"), server.defaultKey());
    client.getSigned("user", with(common(""), {{"type", "x\r\ntestserver: GET /user login -> 0"}}), server.defaultKey());
    client.getSigned("user", common("online"), server.defaultKey());
    const std::string printed = ::testing::internal::GetCapturedStderr();

    std::vector<std::string> lines;
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << printed;
    EXPECT_EQ(lines[0], R"(testserver: GET /user online\ntestserver: GET /user login -> 0 -> 2)");
    EXPECT_EQ(lines[1], R"(testserver: GET /user  type=x\r\ntestserver: GET /user login -> 0 -> 2)");
    EXPECT_EQ(lines[2], "testserver: GET /user online -> 0");
}
