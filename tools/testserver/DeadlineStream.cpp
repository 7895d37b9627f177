/*
 * Adapts a socket to the HTTP library's stream interface, polling before each receive and send so
 * that the wait is bounded. Reads empty an internal buffer before they turn to the socket, and
 * while a request deadline is set their wait shrinks to what is left of it. A wait for input that
 * fails under a deadline sets a flag, and writes then fail until the next request begins and
 * clears it.
 */
#include "testserver/DeadlineStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace testserver {

namespace {

// A negative time-out would make poll wait without end, so it is raised to 0, which only checks.
// Error and hang-up events also give true; the recv or send that follows then reports them.
bool waitFor(int sock, short events, std::chrono::milliseconds timeout) {
    pollfd p{sock, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(timeout.count(), 0)));
        if (n < 0 && errno == EINTR) continue;
        return n > 0;
    }
}

void addressOf(const sockaddr_storage& addr, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(addr);
        ::inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
        port = ntohs(a.sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto& a = reinterpret_cast<const sockaddr_in6&>(addr);
        ::inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
        port = ntohs(a.sin6_port);
    }
    ip = text;
}

}  // namespace

DeadlineStream::DeadlineStream(int sock, std::chrono::milliseconds readTimeout, std::chrono::milliseconds writeTimeout)
    : sock_(sock), readTimeout_(readTimeout), writeTimeout_(writeTimeout) {}

std::chrono::milliseconds DeadlineStream::readWait() const {
    if (!deadline_) return readTimeout_;
    // Rounded up, so 0.4 ms left counts as 1 ms and not yet as expired.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline_ - Clock::now());
    return std::clamp(left, std::chrono::milliseconds(0), readTimeout_);
}

bool DeadlineStream::waitForRequest(std::chrono::milliseconds timeout) const {
    // Buffered bytes have already left the socket, so poll alone would miss a request that arrived
    // along with the previous one.
    return begin_ < end_ || waitFor(sock_, POLLIN, timeout);
}

bool DeadlineStream::is_readable() const {
    if (begin_ < end_) return true;
    const auto wait = readWait();
    if (wait.count() > 0 && waitFor(sock_, POLLIN, wait)) return true;
    // A request that stopped coming, at its deadline or the read time-out, is not answered.
    if (deadline_) expired_ = true;
    return false;
}

bool DeadlineStream::is_writable() const { return waitFor(sock_, POLLOUT, writeTimeout_); }

ssize_t DeadlineStream::read(char* ptr, size_t size) {
    if (begin_ == end_) {
        if (!is_readable()) return -1;
        ssize_t n;
        do n = ::recv(sock_, buffer_, sizeof buffer_, 0);
        while (n < 0 && errno == EINTR);
        // 0 means the client closed its side, below 0 an error; the buffer stays empty in both
        // cases.
        if (n <= 0) return n;
        begin_ = 0;
        end_ = static_cast<std::size_t>(n);
    }
    // May return less than asked: with 10 bytes buffered, a read of 100 gives 10.
    const std::size_t n = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_ + begin_, n);
    begin_ += n;
    return static_cast<ssize_t>(n);
}

ssize_t DeadlineStream::write(const char* ptr, size_t size) {
    // The library answers a request that ran out of time as a bad one; the client gets nothing.
    if (expired_) return -1;
    if (!is_writable()) return -1;
    ssize_t n;
    // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE, which by default
    // ends the process.
    do n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n;
}

void DeadlineStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) addressOf(addr, ip, port);
}

void DeadlineStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) addressOf(addr, ip, port);
}

}  // namespace testserver
