/*
 * Runs the curl-based HTTP client against servers on the loopback address and checks what each
 * kind of answer or failure is reported as. Two servers do the answering, each on its own thread:
 * one built on httplib for ordinary routes, and one on raw sockets that writes scripted bytes, for
 * cut, oversized or missing answers. The client makes progress through poll(), so the tests either
 * call run(), which sends and polls until the callback has fired, or poll in a loop of their own
 * with a deadline. Servers are declared before clients, so the client is destroyed first.
 */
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
            // Sleeps up to 300 x 10 ms, about 3 s, but looks at the flag between naps so that
            // shutting down need not wait for the full time.
            for (int i = 0; i < 300 && !stopping_; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        // Binding comes before the thread starts, so the port the system picked is known by the
        // time url() is used. The constructor then waits until the server reports that it is
        // running.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LocalServer() {
        // The flag goes up before stop(), so a /slow handler still in its loop ends within about
        // one nap. The join must come before the members the thread uses are destroyed.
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
    // If the deadline passes first the result is empty, so callers assert it before reading any
    // field.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!got && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        std::this_thread::sleep_for(1ms);
    }
    return got;
}

// Finds a port where a connection should be refused: binds a socket to port 0, asks which port the
// system chose, and closes it again.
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
    // The characters +, / and = and the %20 would all change if the client encoded the query
    // again; the echo shows it arriving byte for byte after the question mark.
    const auto r = run(http, HttpMethod::Get, server.url("/echo"), "b=Zm9v+/==&a=&c=x%20y");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outcome, HttpOutcome::Complete) << r->error;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "GET /echo?b=Zm9v+/==&a=&c=x%20y");
    EXPECT_TRUE(r->error.empty());
    EXPECT_EQ(http.inFlight(), 0u);

    // An empty query must not leave a bare question mark on the address.
    const auto plain = run(http, HttpMethod::Get, server.url("/echo"), "");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->body, "GET /echo");
}

TEST(HttpCurlClient, PostSendsTheFormBodyAsGiven) {
    LocalServer server;
    HttpCurlClient http;
    // The raw space, + and / would show any extra form encoding. The echo puts the content type
    // before the bar, so one comparison covers both header and body.
    const std::string body = "name=5a2Z5oKf56m6&sig=0f+/=&x=a b";
    const auto r = run(http, HttpMethod::Post, server.url("/echo"), body);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outcome, HttpOutcome::Complete) << r->error;
    EXPECT_EQ(r->body, "POST application/x-www-form-urlencoded|" + body);
}

TEST(HttpCurlClient, FailuresAreIoErrorsWithTheTransportText) {
    LocalServer server;
    HttpCurlClient http;

    // The second limit, 200 ms, runs out long before /slow answers at about 3 s.
    http.setTimeouts({2000ms, 200ms});
    const auto timedOut = run(http, HttpMethod::Get, server.url("/slow"), "");
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(timedOut->outcome, HttpOutcome::IoError);
    // The first letter is left off so that "Timed out" and "timed out" both match.
    EXPECT_NE(timedOut->error.find("imed out"), std::string::npos) << timedOut->error;

    // Puts the default limits back, so the cases below do not run under the 200 ms one.
    http.setTimeouts({});
    const auto refused = run(http, HttpMethod::Get, "http://127.0.0.1:" + std::to_string(unusedPort()) + "/", "");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->outcome, HttpOutcome::IoError);
    EXPECT_FALSE(refused->error.empty());
    // No HTTP answer came, so there is no status to report.
    EXPECT_EQ(refused->status, 0);

    const auto broken = run(http, HttpMethod::Get, server.url("/broken"), "");
    ASSERT_TRUE(broken);
    // The exchange itself worked, but a 500 still counts as a failure; the status and body are
    // kept so the caller can look at them.
    EXPECT_EQ(broken->outcome, HttpOutcome::IoError);
    EXPECT_EQ(broken->status, 500);
    EXPECT_EQ(broken->body, "oops");
    EXPECT_EQ(broken->error, "HTTP status 500");

    // A file address must fail and hand back no content, even where the file exists.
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
    // A failed handshake has an outcome of its own, so callers can tell it from the IoError of a
    // refused or timed out connection.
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
    // Both requests count as in flight from the moment they are sent, before the first poll().
    EXPECT_EQ(http.inFlight(), 2u);
    http.poll();
    EXPECT_TRUE(http.cancel(slow));
    // The id is gone after the first cancel, so a second one reports that there was nothing to
    // cancel.
    EXPECT_FALSE(http.cancel(slow));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!second && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(second);
    EXPECT_EQ(second->body, "GET /echo?n=2");
    EXPECT_FALSE(called);
    // Zero shows that the cancelled request left the count as well as the delivered one.
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST(HttpCurlClient, CallbackMaySendTheNextRequest) {
    LocalServer server;
    HttpCurlClient http;
    std::vector<std::string> bodies;
    http.get(server.url("/echo"), "step=1", [&](const HttpResult& r) {
        bodies.push_back(r.body);
        // Sends from inside a callback, while the client is still delivering the first answer. The
        // loop below goes on until both bodies are in, so it also shows that the nested request
        // gets polled.
        http.get(server.url("/echo"), "step=2", [&](const HttpResult& r2) { bodies.push_back(r2.body); });
    });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (bodies.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{"GET /echo?step=1", "GET /echo?step=2"}));
}

namespace {

// A loopback server on raw sockets, for what an HTTP library will not do: each request it reads
// (GET only: up to the blank line) takes the next scripted reply, written as given; a reply that
// closes hangs up after writing. Connections are served one after another.
class ScriptedServer {
public:
    struct Reply {
        std::string bytes;
        bool close = false;
    };
    static Reply answer(const std::string& body) {
        // The length tells the client where the body ends, so the connection can stay open for
        // another request.
        return {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body, false};
    }
    // With no bytes the client sees a close in place of an answer; with bytes but no length
    // header, the close is what ends the body.
    static Reply hangUp(std::string bytes = {}) { return {std::move(bytes), true}; }

    // The socket is already listening when the thread starts, so a client that connects before the
    // first accept() waits in the queue and is not refused.
    explicit ScriptedServer(std::vector<Reply> script) : script_(std::move(script)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(listen_, 8);
        thread_ = std::thread([this] { serve(); });
    }
    // The shutdown wakes a serve() blocked in accept(), which then returns an error and lets the
    // thread end; without it the join could wait for ever when part of the script is unused.
    ~ScriptedServer() {
        ::shutdown(listen_, SHUT_RDWR);
        ::close(listen_);
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Requests read, and connections accepted, so far.
    int requests() const { return requests_; }
    int connections() const { return connections_; }

private:
    void serve() {
        // Counts through the script across connections, so a client that reconnects gets the next
        // reply and not the first one again. The thread ends once the script is used up.
        size_t next = 0;
        while (next < script_.size()) {
            const int c = ::accept(listen_, nullptr, nullptr);
            if (c < 0) return;
            ++connections_;
            // Lives as long as the connection: bytes read past one request's blank line are kept
            // as the start of the next.
            std::string in;
            bool open = true;
            while (open && next < script_.size()) {
                char buf[4096];
                while (in.find("\r\n\r\n") == std::string::npos) {
                    const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                    // Zero means the client closed and a negative value is an error; either way
                    // this connection ends without using up a reply.
                    if (n <= 0) {
                        open = false;
                        break;
                    }
                    in.append(buf, static_cast<size_t>(n));
                }
                if (!open) break;
                // Removes the request through its blank line, whose four bytes are the + 4.
                in.erase(0, in.find("\r\n\r\n") + 4);
                // Counted before the reply is written, so a request that gets no answer is counted
                // too.
                ++requests_;
                const Reply& r = script_[next++];
                // MSG_NOSIGNAL turns a write to a client that has already hung up into an error
                // return; otherwise SIGPIPE could end the whole test program.
                if (!r.bytes.empty()) ::send(c, r.bytes.data(), r.bytes.size(), MSG_NOSIGNAL);
                if (r.close) open = false;
            }
            ::shutdown(c, SHUT_RDWR);
            ::close(c);
        }
    }

    std::vector<Reply> script_;
    int listen_ = -1;
    int port_ = 0;
    // Atomic because the serving thread writes the counters while the test thread reads them.
    std::atomic<int> requests_{0};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace

TEST(HttpCurlClient, ARequestIsSentOnceEvenWhenAKeptConnectionDies) {
    // The second request is read and then the connection is closed without a byte of answer: what
    // a server that has applied the request and lost its answer looks like.
    ScriptedServer server({ScriptedServer::answer("first"), ScriptedServer::hangUp(), ScriptedServer::answer("again")});
    HttpCurlClient http;
    const auto first = run(http, HttpMethod::Get, server.url("/a"), "n=1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->body, "first");
    const auto second = run(http, HttpMethod::Get, server.url("/a"), "n=2");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->outcome, HttpOutcome::IoError);
    // A silent resend would have taken the third reply, giving 3 requests and a successful
    // "again".
    EXPECT_EQ(server.requests(), 2);
}

TEST(HttpCurlClient, AnAnswerCutInsideItsHeaderBlockIsAnIoError) {
    // The cuts fall after the status line, after a whole header and in the middle of a header
    // name; none reaches the blank line that ends the block.
    for (const char* cut : {"HTTP/1.1 200 OK\r\n", "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n",
                            "HTTP/1.1 200 OK\r\nConte"}) {
        ScriptedServer server({ScriptedServer::hangUp(cut)});
        HttpCurlClient http;
        const auto r = run(http, HttpMethod::Get, server.url("/a"), "");
        ASSERT_TRUE(r) << cut;
        EXPECT_EQ(r->outcome, HttpOutcome::IoError) << cut;
        EXPECT_FALSE(r->error.empty()) << cut;
    }
    // A complete header block with a body that runs to the close is an answer.
    ScriptedServer server({ScriptedServer::hangUp("HTTP/1.1 200 OK\r\n\r\n{\"ret\":0}")});
    HttpCurlClient http;
    const auto r = run(http, HttpMethod::Get, server.url("/a"), "");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outcome, HttpOutcome::Complete) << r->error;
    EXPECT_EQ(r->body, "{\"ret\":0}");
}

TEST(HttpCurlClient, AnAnswerAboveTheSizeCapIsAnIoError) {
    // The replies are used in order: exactly at the cap, one byte over with a length header, and
    // one byte over ended by the close. The first shows that the cap itself is still allowed.
    const std::string atCap(HttpClient::kMaxAnswerBytes, 'x');
    ScriptedServer server({ScriptedServer::answer(atCap), ScriptedServer::answer(atCap + "y"),
                           ScriptedServer::hangUp("HTTP/1.1 200 OK\r\n\r\n" + atCap + "y")});
    HttpCurlClient http;
    const auto fits = run(http, HttpMethod::Get, server.url("/a"), "");
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->outcome, HttpOutcome::Complete) << fits->error;
    EXPECT_EQ(fits->body.size(), atCap.size());
    // Announced by its length, and running to the close without one.
    for (int i = 0; i < 2; ++i) {
        const auto big = run(http, HttpMethod::Get, server.url("/a"), "");
        ASSERT_TRUE(big) << i;
        EXPECT_EQ(big->outcome, HttpOutcome::IoError) << i;
        // An oversized answer is dropped whole, not cut down to the cap, so a caller cannot
        // mistake part of it for a full one.
        EXPECT_TRUE(big->body.empty()) << i;
        EXPECT_NE(big->error.find("large"), std::string::npos) << big->error;
    }
}
