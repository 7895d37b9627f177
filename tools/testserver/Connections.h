#pragma once
#include "testserver/WorkerPool.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace testserver {

// Hangs up this process's accepted TCP connections on the local port: all of them, or only the
// one from `remotePort`. The HTTP library offers no way to close a connection without answering,
// so the socket is found among the process's open files and shut down; the library then fails
// to write its answer and closes it. Gives how many it shut down.
int shutdownConnections(int localPort, int remotePort = -1);

// Accepted connections wait here, without a worker, until their first bytes arrive: a crowd of
// clients that connect and send nothing then holds no worker, and each is hung up once it has
// been silent for `firstByteWait` from its accept. A connection with something to read (or
// hung up by its client) goes to a worker, where `serve` answers it and closes it.
class ConnectionGate {
public:
    using Serve = std::function<void(int sock)>;

    ConnectionGate(std::size_t maxWorkers, std::chrono::milliseconds firstByteWait, Serve serve);
    ~ConnectionGate();
    ConnectionGate(const ConnectionGate&) = delete;
    ConnectionGate& operator=(const ConnectionGate&) = delete;

    // Takes the socket of a connection accepted just now; after shutdown() it is closed at once.
    void admit(int sock);
    // Hangs up the connections still waiting, lets the workers finish theirs and joins them.
    void shutdown();

private:
    using Clock = std::chrono::steady_clock;
    struct Waiting {
        int sock;
        Clock::time_point hangUpAt;
    };
    void watch();
    void wake();

    const std::chrono::milliseconds firstByteWait_;
    const Serve serve_;
    std::mutex mutex_;
    std::vector<Waiting> admitted_;  // not yet taken up by the watcher
    bool stopping_ = false;
    int wakeFd_ = -1;
    WorkerPool workers_;
    std::thread watcher_;
};

}  // namespace testserver
