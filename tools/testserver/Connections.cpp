/*
 * Shuts down live connections found by port, and holds new ones until they can be read. admit()
 * lists a socket with its deadline under the mutex and wakes the watcher thread, which moves the
 * list into its own, polls it and hands ready sockets to the worker pool. Only stopping_ and
 * admitted_ need the mutex; the watcher's own list is touched by no other thread.
 */
#include "testserver/Connections.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace testserver {

namespace {

// The port in host byte order, or -1 for families other than IPv4, which matches no real port.
int portOf(const sockaddr_storage& addr) {
    if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(addr).sin_port);
    return -1;
}

void hangUpSocket(int sock) {
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

}  // namespace

int shutdownConnections(int localPort, int remotePort) {
    std::vector<int> fds;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (const dirent* e = readdir(dir)) {
            char* end = nullptr;
            const long fd = std::strtol(e->d_name, &end, 10);
            // Only names that are numbers throughout count, which drops "." and "..".
            if (end != e->d_name && *end == '\0') fds.push_back(static_cast<int>(fd));
        }
        closedir(dir);
    }
    int count = 0;
    for (const int fd : fds) {
        sockaddr_storage local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
        if (portOf(local) != localPort) continue;
        // The listening socket has no peer; a client socket of this process has another local port.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        if (remotePort >= 0 && portOf(peer) != remotePort) continue;
        // Shut down but not closed: the descriptor still belongs to whoever serves the connection,
        // and closing it here could let its number be reused under them.
        if (shutdown(fd, SHUT_RDWR) == 0) ++count;
    }
    return count;
}

ConnectionGate::ConnectionGate(std::size_t maxWorkers, std::chrono::milliseconds firstByteWait, Serve serve)
    : firstByteWait_(firstByteWait), serve_(std::move(serve)), workers_(maxWorkers) {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Started last, once the members that watch() uses are ready.
    watcher_ = std::thread([this] { watch(); });
}

ConnectionGate::~ConnectionGate() {
    shutdown();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void ConnectionGate::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void ConnectionGate::admit(int sock) {
    {
        std::lock_guard lock(mutex_);
        // Tested under the same lock as the push, so a socket is either listed in time for the
        // watcher's final sweep or hung up below.
        if (!stopping_) {
            admitted_.push_back({sock, Clock::now() + firstByteWait_});
            wake();
            return;
        }
    }
    hangUpSocket(sock);
}

void ConnectionGate::shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
    // The watcher is joined before the workers stop, since it is the one that enqueues to them. A
    // second call, as from the destructor, finds nothing to join.
    if (watcher_.joinable()) watcher_.join();
    workers_.shutdown();
}

void ConnectionGate::watch() {
    std::vector<Waiting> waiting;
    std::vector<pollfd> polled;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            waiting.insert(waiting.end(), admitted_.begin(), admitted_.end());
            admitted_.clear();
        }
        const auto now = Clock::now();
        std::erase_if(waiting, [&](const Waiting& w) {
            if (w.hangUpAt > now) return false;
            hangUpSocket(w.sock);
            return true;
        });
        int timeout = -1;
        if (!waiting.empty()) {
            const auto first = std::min_element(waiting.begin(), waiting.end(), [](const Waiting& a, const Waiting& b) {
                                   return a.hangUpAt < b.hangUpAt;
                               })->hangUpAt;
            // Rounded up: 0.4 ms left becomes 1, whereas rounding down to 0 would make the loop
            // spin until the deadline. With nobody waiting, -1 sleeps until a wake.
            timeout = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(first - now).count());
        }
        polled.clear();
        // The wake descriptor takes slot 0, so waiting[i] sits at polled[i + 1].
        polled.push_back({wakeFd_, POLLIN, 0});
        for (const Waiting& w : waiting) polled.push_back({w.sock, POLLIN, 0});
        if (::poll(polled.data(), polled.size(), timeout) < 0) {
            if (errno == EINTR) continue;
            // Nothing can be watched: better hung up than held for ever.
            for (const Waiting& w : waiting) hangUpSocket(w.sock);
            waiting.clear();
            continue;
        }
        if (polled[0].revents) {
            std::uint64_t count = 0;
            // Resets the counter; left unread, it would make each following poll return at once.
            // One read clears several wakes together.
            [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
        }
        // Bytes to read, or the client gone: either way the library reads it on a worker.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            if (polled[i + 1].revents) {
                const int sock = waiting[i].sock;
                workers_.enqueue([this, sock] { serve_(sock); });
            } else {
                // Packs the silent ones to the front; kept never passes i, so no unvisited entry
                // is overwritten.
                waiting[kept++] = waiting[i];
            }
        }
        waiting.resize(kept);
    }
    // admitted_ may hold sockets that arrived after the last pass but before stopping_ was set, so
    // both lists are hung up.
    std::lock_guard lock(mutex_);
    for (const Waiting& w : waiting) hangUpSocket(w.sock);
    for (const Waiting& w : admitted_) hangUpSocket(w.sock);
    admitted_.clear();
}

}  // namespace testserver
