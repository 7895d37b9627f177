// testserver [--port N] [--key TEXT] [--state FILE] [--fixtures DIR] [--fixture NAME]
//
// The game's server on 127.0.0.1 for tests and local play. Prints "listening on 127.0.0.1:PORT"
// once it accepts connections and runs until SIGTERM or SIGINT (the state file, if given, is
// written after every change and at exit).

#include "testserver/TestServer.h"

#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

int usage(std::string_view problem) {
    if (!problem.empty()) std::cerr << "testserver: " << problem << "\n";
    std::cerr << "usage: testserver [--port N] [--key TEXT] [--state FILE] [--fixtures DIR] [--fixture NAME]\n"
                 "  --port N        listen on port N of 127.0.0.1 (0 or none: a free port)\n"
                 "  --key TEXT      default signing key (else md5_key of DIR/server.json)\n"
                 "  --state FILE    load the world from FILE if it exists; write it there after every change\n"
                 "  --fixtures DIR  folder of world fixtures (default.json seeds the world)\n"
                 "  --fixture NAME  seed the world from DIR/NAME.json instead of default.json\n";
    return 2;
}

bool parsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    port = std::stoi(text);
    return port <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
    testserver::ServerOptions options;
    options.logRequests = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return usage("");
        if (i + 1 >= argc) return usage("missing value after " + arg);
        const std::string value = argv[++i];
        if (arg == "--port") {
            if (!parsePort(value, options.port)) return usage("bad port " + value);
        } else if (arg == "--key") {
            if (value.empty()) return usage("the key must not be empty");
            options.key = value;
        } else if (arg == "--state") {
            options.stateFile = value;
        } else if (arg == "--fixtures") {
            options.fixturesDir = value;
        } else if (arg == "--fixture") {
            options.fixture = value;
        } else {
            return usage("unknown option " + arg);
        }
    }

    // Blocked before any thread starts, so that every thread inherits the mask and sigwait gets them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    testserver::TestServer server(options);
    std::string error;
    if (!server.start(&error)) {
        std::cerr << "testserver: " << error << std::endl;
        return 1;
    }
    std::cout << "listening on 127.0.0.1:" << server.port() << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
