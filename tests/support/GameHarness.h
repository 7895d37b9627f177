#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/HttpFakeClient.h"
#include "engine/SoundNull.h"
#include "support/TestStage.h"

class Game;
class GameScreen;
class Main;

namespace testing_support {

// The whole game, headless: fresh global state, a TestStage (null renderer, fake clock), a silent
// sound store that records plays, and the entry object started as the program starts it. Frames,
// touches and node lookups go through the TestStage.
//
//   GameHarness h(GameHarness::Options().set("API", "uc"));  // splash up, sounds loading
//   ASSERT_TRUE(h.runUntilScreen(R::STATE_SCREEN_LOGIN));
//   h.tapOn("btn_login");
class GameHarness {
public:
    struct Options {
        int windowWidth = 640;
        int windowHeight = 960;
        // Settings flags as on the command line (--set NAME=VALUE, --api-url URL, --start-param).
        std::vector<std::string> args;
        // Read assets/config.conf first, as the program does.
        bool readSettingsFile = true;
        // Run the entry object's start-up in the constructor.
        bool start = true;

        Options& window(int w, int h) {
            windowWidth = w;
            windowHeight = h;
            return *this;
        }
        Options& set(const std::string& name, const std::string& value) {
            args.insert(args.end(), {"--set", name + "=" + value});
            return *this;
        }
        Options& startParam(const std::string& name, const std::string& value) {
            args.insert(args.end(), {"--start-param", name + "=" + value});
            return *this;
        }
        Options& withoutStart() {
            start = false;
            return *this;
        }
        // Talk to a real server at this address (the local test server) instead of the scripted
        // transport.
        Options& server(const std::string& baseUrl) {
            serverUrl = baseUrl;
            args.insert(args.end(), {"--api-url", baseUrl});
            return *this;
        }
        std::string serverUrl;
        Options& withoutSettingsFile() {
            readSettingsFile = false;
            return *this;
        }
    };

    GameHarness();
    explicit GameHarness(Options options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // The entry object's start-up (when the options did not run it).
    void start();

    TestStage& stage() { return *stage_; }
    engine::Application& app() { return stage_->app(); }
    engine::SoundNull& sound() { return *sound_; }
    // The scripted transport (null when the harness talks to a real server).
    engine::HttpFakeClient* http() const { return fakeHttp_.get(); }
    Main& main() { return *main_; }
    // Null before start-up.
    Game* game() const;
    std::shared_ptr<GameScreen> currentScreen() const;

    void runFrames(int n = 1) { stage_->runFrames(n); }
    void runSeconds(double s) { stage_->runSeconds(s); }
    // Runs frames until the screen of that state is current, at most maxFrames; false if it never is.
    bool runUntilScreen(int state, int maxFrames = 600);

    bool tapOn(const std::string& name) { return stage_->tapOn(name); }
    bool pressOn(const std::string& name) { return stage_->pressOn(name); }
    bool releaseOn(const std::string& name) { return stage_->releaseOn(name); }
    void tap(engine::Point p) { stage_->tap(p); }
    std::shared_ptr<engine::DisplayObject> find(const std::string& name) const { return stage_->find(name); }

    // Names of the sounds played since the harness was built.
    std::vector<std::string> playedSounds() const;

    // The folder in which the game keeps its files during this harness.
    const std::filesystem::path& fileFolder() const { return dir_; }

private:
    Options options_;
    std::filesystem::path dir_;
    std::shared_ptr<engine::SoundNull> sound_;
    std::shared_ptr<engine::HttpFakeClient> fakeHttp_;
    std::unique_ptr<TestStage> stage_;
    std::unique_ptr<Main> main_;
};

}  // namespace testing_support
