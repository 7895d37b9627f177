/*
 * Acts as the request layer's relogin hook while the object lives, logging and recording each page
 * call before anything is done about it.
 */
#include "api/WebHost.h"

#include "Game.h"
#include "connection/HttpRequest.h"
#include "engine/Application.h"
#include "ui/Misc.h"
#include "utils/DebugManager.h"

WebHost::WebHost() {
    HttpRequest::webRelogin = [this] { call(RELOGIN); };
}

// The hook captures this, so it must not outlive the object.
WebHost::~WebHost() { HttpRequest::webRelogin = nullptr; }

void WebHost::call(std::string_view function) {
    calls_.emplace_back(function);
    DebugManager::console().writeln("host: " + std::string(function) + "()");
    if (function != RELOGIN) return;
    // The stand-in page: the player signs in again from the start.
    if (Game* g = Game::game; g && g->app) {
        g->app->setTimeout(0, [] { Misc::relogin(); });
    }
}
