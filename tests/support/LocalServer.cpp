/*
 * Ties the test server to the life of one object: construction starts it and destruction stops it.
 * A failed start or reset throws with the server's own message, so a case does not go on without
 * the world it asked for.
 */
#include "support/LocalServer.h"

#include <stdexcept>

namespace testsupport {

LocalServer::LocalServer(testserver::ServerOptions options) : server_(std::move(options)) {
    std::string error;
    if (!server_.start(&error)) throw std::runtime_error("test server did not start: " + error);
}

LocalServer::~LocalServer() { server_.stop(); }

std::vector<testserver::LoggedRequest> LocalServer::requests(std::string_view actionOrType) const {
    std::vector<testserver::LoggedRequest> out;
    // A request with action "a" and type "b" is found under "a" only.
    for (auto& r : server_.requestLog())
        if (r.action == actionOrType || (r.action.empty() && r.type == actionOrType)) out.push_back(std::move(r));
    return out;
}

void LocalServer::reset(const std::string& fixture) {
    std::string error;
    if (!server_.reset(fixture, &error)) throw std::runtime_error("test server reset failed: " + error);
}

void LocalServer::reset(engine::Json world) {
    std::string error;
    if (!server_.reset(std::move(world), &error)) throw std::runtime_error("test server reset failed: " + error);
}

}  // namespace testsupport
