#include "engine/HttpCurlClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace engine;
using namespace std::chrono_literals;

namespace {

// A loopback server that echoes what it received, with a slow and a failing route.
class LocalServer {
public:
    LocalServer() {
        server_.set_tcp_nodelay(true);
        server_.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("GET " + req.target, "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("POST " + req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 300 && !stopping_; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LocalServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

private:
    httplib::Server server_;
    std::atomic<bool> stopping_{false};
    int port_ = 0;
    std::thread thread_;
};

// Polls like the frame loop until the request is delivered (or a generous deadline passes).
std::optional<HttpResult> run(HttpClient& http, HttpMethod method, const std::string& url, std::string body) {
    std::optional<HttpResult> got;
    http.send(method, url, std::move(body), [&](const HttpResult& r) { got = r; });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!got && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        std::this_thread::sleep_for(1ms);
    }
    return got;
}

int unusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);  // nothing listens there now
    return ntohs(addr.sin_port);
}

}  // namespace

TEST(HttpCurlClient, GetSendsTheQueryAsGiven) {
    LocalServer server;
    HttpCurlClient http;
    const auto r = run(http, HttpMethod::Get, server.url("/echo"), "b=Zm9v+/==&a=&c=x%20y");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outcome, HttpOutcome::Complete) << r->error;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "GET /echo?b=Zm9v+/==&a=&c=x%20y");
    EXPECT_TRUE(r->error.empty());
    EXPECT_EQ(http.inFlight(), 0u);

    const auto plain = run(http, HttpMethod::Get, server.url("/echo"), "");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->body, "GET /echo");
}

TEST(HttpCurlClient, PostSendsTheFormBodyAsGiven) {
    LocalServer server;
    HttpCurlClient http;
    const std::string body = "name=5a2Z5oKf56m6&sig=0f+/=&x=a b";
    const auto r = run(http, HttpMethod::Post, server.url("/echo"), body);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outcome, HttpOutcome::Complete) << r->error;
    EXPECT_EQ(r->body, "POST application/x-www-form-urlencoded|" + body);
}

TEST(HttpCurlClient, FailuresAreIoErrorsWithTheTransportText) {
    LocalServer server;
    HttpCurlClient http;

    http.setTimeouts({2000ms, 200ms});
    const auto timedOut = run(http, HttpMethod::Get, server.url("/slow"), "");
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(timedOut->outcome, HttpOutcome::IoError);
    EXPECT_NE(timedOut->error.find("imed out"), std::string::npos) << timedOut->error;

    http.setTimeouts({});
    const auto refused = run(http, HttpMethod::Get, "http://127.0.0.1:" + std::to_string(unusedPort()) + "/", "");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->outcome, HttpOutcome::IoError);
    EXPECT_FALSE(refused->error.empty());
    EXPECT_EQ(refused->status, 0);

    const auto broken = run(http, HttpMethod::Get, server.url("/broken"), "");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->outcome, HttpOutcome::IoError);
    EXPECT_EQ(broken->status, 500);
    EXPECT_EQ(broken->body, "oops");
    EXPECT_EQ(broken->error, "HTTP status 500");

    const auto scheme = run(http, HttpMethod::Get, "file:///etc/passwd", "");
    ASSERT_TRUE(scheme);
    EXPECT_EQ(scheme->outcome, HttpOutcome::IoError);
    EXPECT_TRUE(scheme->body.empty());
}

TEST(HttpCurlClient, TlsFailureIsASecurityError) {
    LocalServer server;  // speaks plain HTTP, so the TLS handshake fails
    HttpCurlClient http;
    const auto r = run(http, HttpMethod::Get, "https://127.0.0.1:" + std::to_string(server.port()) + "/echo", "");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outcome, HttpOutcome::SecurityError);
    EXPECT_FALSE(r->error.empty());
}

TEST(HttpCurlClient, CancelledRequestNeverCallsBack) {
    LocalServer server;
    HttpCurlClient http;
    bool called = false;
    const HttpId slow = http.get(server.url("/slow"), "", [&](const HttpResult&) { called = true; });
    std::optional<HttpResult> second;
    http.get(server.url("/echo"), "n=2", [&](const HttpResult& r) { second = r; });
    EXPECT_EQ(http.inFlight(), 2u);
    http.poll();
    EXPECT_TRUE(http.cancel(slow));
    EXPECT_FALSE(http.cancel(slow));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!second && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(second);
    EXPECT_EQ(second->body, "GET /echo?n=2");
    EXPECT_FALSE(called);
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST(HttpCurlClient, CallbackMaySendTheNextRequest) {
    LocalServer server;
    HttpCurlClient http;
    std::vector<std::string> bodies;
    http.get(server.url("/echo"), "step=1", [&](const HttpResult& r) {
        bodies.push_back(r.body);
        http.get(server.url("/echo"), "step=2", [&](const HttpResult& r2) { bodies.push_back(r2.body); });
    });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (bodies.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{"GET /echo?step=1", "GET /echo?step=2"}));
}
