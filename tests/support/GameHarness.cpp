/*
 * Assembles a whole game for one test and takes it apart again. The constructor resets global
 * state, reads the settings, then installs folders, sound and transport before the entry object is
 * built on the stage's application. The destructor undoes this, and the remaining methods look at
 * the running game through the entry object.
 */
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "Game.h"
#include "Main.h"
#include "connection/HttpRequest.h"
#include "data/Config.h"
#include "engine/HttpCurlClient.h"
#include "data/MainData.h"
#include "manager/SoundManager.h"
#include "manager/UserConfigManager.h"
#include "utils/FileManager.h"
#include "utils/ResetRegistry.h"
#include "utils/TimerManager.h"

namespace testing_support {

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : options_(std::move(options)) {
    ResetRegistry::fresh();
    std::vector<std::string> args = options_.args;
    // Put in front of the case's own flags, the empty file stands in for the settings file.
    if (!options_.readSettingsFile) args.insert(args.begin(), {"--config", "/dev/null"});
    std::vector<std::string> problems;
    const auto rest = Config::fromArgs(args, &problems);
    // These failures do not stop the constructor; the test is marked failed and goes on.
    for (const auto& p : problems) ADD_FAILURE() << "settings: " << p;
    for (const auto& r : rest) ADD_FAILURE() << "unknown harness argument " << r;

    // The game's own files go to a folder of this harness; nothing is remembered in a credential store.
    static int serial = 0;
    // The process id separates tests running in parallel, the serial the harnesses within one
    // process: the second one in process 4711 ends in 4711-2.
    dir_ = std::filesystem::temp_directory_path() /
           ("quendal-harness-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(dir_);
    FileManager::setFolders(dir_ / "private", dir_ / "install");
    UserConfigManager::setCredentialStore(nullptr);

    sound_ = std::make_shared<engine::SoundNull>();
    SoundManager::install(sound_);
    stage_ = std::make_unique<TestStage>(options_.windowWidth, options_.windowHeight);
    if (options_.serverUrl.empty()) {
        fakeHttp_ = std::make_shared<engine::HttpFakeClient>();
        HttpRequest::install(stage_->app(), fakeHttp_);
    } else {
        HttpRequest::install(stage_->app(), std::make_shared<engine::HttpCurlClient>());
    }
    stage_->app().setFrameRoutine(&Main::frame);
    main_ = std::make_unique<Main>(stage_->app());
    if (options_.start) start();
}

GameHarness::~GameHarness() {
    // The entry object was built on the stage's application, so it goes before the stage.
    main_.reset();
    TimerManager::setTimers(nullptr);
    stage_.reset();
    SoundManager::reset();
    UserConfigManager::reset();
    FileManager::setFolders({}, {});
    std::error_code ignored;
    // With an error code, a folder that cannot be removed does not throw out of the destructor.
    std::filesystem::remove_all(dir_, ignored);
    ResetRegistry::fresh();
}

void GameHarness::start() { main_->start(); }

Game* GameHarness::game() const { return main_ ? main_->game() : nullptr; }

std::shared_ptr<GameScreen> GameHarness::currentScreen() const {
    Game* g = game();
    return g ? g->currentScreen : nullptr;
}

bool GameHarness::runUntilScreen(int state, int maxFrames) {
    // The state is checked once more than frames are run, so the last frame's switch still counts,
    // and maxFrames 0 only tests the present screen.
    for (int i = 0; i <= maxFrames; ++i) {
        Game* g = game();
        if (g && g->lastState == state && g->currentScreen) return true;
        if (i < maxFrames) runFrames(1);
    }
    return false;
}

std::vector<std::string> GameHarness::playedSounds() const {
    std::vector<std::string> names;
    for (const auto& p : sound_->plays()) names.push_back(p.name);
    return names;
}

}  // namespace testing_support
