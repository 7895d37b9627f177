#pragma once
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace testserver {

// One accepted connection as the HTTP library reads and writes it. Every read waits at most the
// read time-out; while a request's head (its request line and headers) is being read, reads also
// end at the head's deadline, so a client that trickles its headers a byte at a time cannot hold
// its worker longer than that, however often it sends.
class DeadlineStream : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    DeadlineStream(int sock, std::chrono::milliseconds readTimeout, std::chrono::milliseconds writeTimeout);

    // A new request's head begins now and must have arrived by `deadline`.
    void beginHead(Clock::time_point deadline) {
        headDeadline_ = deadline;
        headExpired_ = false;
    }
    // The head has arrived: the body and the answer have the plain time-outs.
    void endHead() { headDeadline_.reset(); }
    // The request's head never arrived whole: the connection is to be hung up, unanswered.
    bool headPending() const { return headDeadline_.has_value(); }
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
    // What is left of the read time-out, cut at the head's deadline; 0 once that has passed.
    std::chrono::milliseconds readWait() const;

    int sock_;
    std::chrono::milliseconds readTimeout_, writeTimeout_;
    std::optional<Clock::time_point> headDeadline_;
    mutable bool headExpired_ = false;  // a read of the head ran out of time: no answer goes out
    // Bytes received and not yet handed out: the library reads its lines a byte at a time.
    char buffer_[4096];
    std::size_t begin_ = 0, end_ = 0;
};

}  // namespace testserver
