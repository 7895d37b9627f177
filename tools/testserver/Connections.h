#pragma once

namespace testserver {

// Hangs up this process's accepted TCP connections on the local port: all of them, or only the
// one from `remotePort`. The HTTP library offers no way to close a connection without answering,
// so the socket is found among the process's open files and shut down; the library then fails
// to write its answer and closes it. Gives how many it shut down.
int shutdownConnections(int localPort, int remotePort = -1);

}  // namespace testserver
