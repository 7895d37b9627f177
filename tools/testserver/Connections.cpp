#include "testserver/Connections.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <vector>

namespace testserver {

namespace {

int portOf(const sockaddr_storage& addr) {
    if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(addr).sin_port);
    return -1;
}

}  // namespace

int shutdownConnections(int localPort, int remotePort) {
    std::vector<int> fds;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (const dirent* e = readdir(dir)) {
            char* end = nullptr;
            const long fd = std::strtol(e->d_name, &end, 10);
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
        if (shutdown(fd, SHUT_RDWR) == 0) ++count;
    }
    return count;
}

}  // namespace testserver
