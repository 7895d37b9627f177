#pragma once
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace testserver {

// One accepted connection as the HTTP library reads and writes it. Every read waits at most the
// read time-out; while a request (its request line, headers and body) is being read, reads also
// end at the request's deadline, so a client that trickles its request a byte at a time cannot
// hold its worker longer than that, however often it sends.
class DeadlineStream : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    DeadlineStream(int sock, std::chrono::milliseconds readTimeout, std::chrono::milliseconds writeTimeout);

    // A new request begins now and must have arrived whole by `deadline`.
    void beginRequest(Clock::time_point deadline) {
        deadline_ = deadline;
        expired_ = false;
    }
    // Between requests reads have the plain time-out.
    void endRequest() { deadline_.reset(); }
    // The request never arrived whole: the connection is to be hung up, unanswered.
    bool expired() const { return expired_; }
    // Waits up to `timeout` for the next request's first byte (or the client hanging up); true when
    // there is something to read.
    bool waitForRequest(std::chrono::milliseconds timeout) const;

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return sock_; }

private:
    // What is left of the read time-out, cut at the request's deadline; 0 once that has passed.
    std::chrono::milliseconds readWait() const;

    int sock_;
    std::chrono::milliseconds readTimeout_, writeTimeout_;
    std::optional<Clock::time_point> deadline_;
    mutable bool expired_ = false;  // a read of the request ran out of time: no answer goes out
    // Bytes received and not yet handed out: the library reads its lines a byte at a time.
    char buffer_[4096];
    std::size_t begin_ = 0, end_ = 0;
};

}  // namespace testserver
