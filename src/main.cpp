/*
 * Starts the program: it seeds the random numbers, splits the arguments between the engine's
 * settings and Config, initialises the application and hands its loop the frame routine. The exit
 * code is the loop's result, or 1 when initialisation fails.
 */
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "connection/HttpRequest.h"
#include "data/Config.h"
#include "engine/Application.h"
#include "engine/HttpCurlClient.h"
#include "engine/Log.h"
#include "engine/SoundNull.h"
#include "manager/SoundManager.h"
#include "utils/Rnd.h"

int main(int argc, char** argv) {
    // Every run draws its own names and rolls; tests keep the default seed and its fixed sequence.
    Rnd::seedPerRun();
    std::vector<std::string> rest;
    // Arguments the engine does not take end up in rest; Config reads those next, and what it
    // returns is reported as unknown.
    engine::AppSettings settings = engine::AppSettings::fromArgs(argc, argv, &rest);
    std::vector<std::string> problems;
    for (const auto& unknown : Config::fromArgs(rest, &problems)) problems.push_back("unknown argument " + unknown);
    for (const auto& p : problems) engine::log(engine::LogLevel::Warn, p);
    if (Config::md5_key.empty())
        engine::log(engine::LogLevel::Warn, "no default signing key (md5_key) in the settings: requests will be refused");

    settings.handleLostContext = Config::HandleLostContext;
    engine::Application app(settings);
    if (!app.init()) return 1;
    // Without a window there is nobody to hear anything.
    if (settings.headless) SoundManager::install(std::make_shared<engine::SoundNull>());
    HttpRequest::install(app, std::make_shared<engine::HttpCurlClient>());
    app.setFrameRoutine(&Main::frame);
    Main entry(app);
    entry.start();
    const int code = app.run();
    // app is a local and lives until after the return, so the sound manager is let go while the
    // application still exists.
    SoundManager::reset();
    return code;
}
