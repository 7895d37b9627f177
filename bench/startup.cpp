// Start-up and memory of the game as a person runs it. Prints three lines:
//   startup first_frame_ms=M          `quendal --headless --frames 1`, the whole process, median of 5 runs
//   window signin_ms=M open_ms=O ...  a real window (offscreen video, opengl renderer) from start until the
//                                     sign-in screen is built and drawn, with the real sound mixer; O of it
//                                     opens the window and its renderer
//   window rss_mb=R peak_mb=P ...     resident memory once every atlas and bitmap has been drawn in it
//   idle signin cpu_pct=P             the whole process's CPU over 10 s of the sign-in screen left alone in
//                                     a real window, the game's own frame loop running (goal: at most 10)
//   idle home cpu_pct=H               the same for the home screen, signed in to a test server that the
//                                     bench starts on a free loopback port (`testserver` beside it)
//   battle memory rss_mb=N peak_mb=P  resident memory after a windowed battle field on which every unit
//                                     kind of the hero and monster tables stood and took a hit (its red
//                                     flash drawn), 60 at a time (goal: N at most 300)
//   home first-frame level=1 ms=A level=25 ms=B
//                                     the first drawn frame of the home scene in a window, signed in to
//                                     the test server as a level-1 player (three buildings greyed) and as
//                                     a level-25 one (none), median of 3 runs each (goal: A at most B + 30)
// The window figures come from a child process each (so memory is the game's alone); the second window
// line is repeated with HandleLostContext on, which keeps every texture's pixels.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "Game.h"
#include "Main.h"
#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "connection/URLRequestOperation.h"
#include "data/Config.h"
#include "data/CharacterBaseData.h"
#include "data/MainData.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/CredentialStore.h"
#include "engine/HttpCurlClient.h"
#include "engine/HttpFakeClient.h"
#include "engine/Md5.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "manager/SoundManager.h"
#include "manager/UserConfigManager.h"
#include "ui/ParticleHost.h"
#include "ui/character/CharacterBuff.h"
#include "ui/character/monsters/Monster.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/ParticleLayer.h"
#include "ui/screens/homescreen/Home.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "utils/FileManager.h"

extern char** environ;

namespace {

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string selfDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

// Runs a program with its output thrown away; its exit status, or -1.
int runQuiet(const std::vector<std::string>& args, bool keepStdout = false) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!keepStdout) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A field of /proc/self/status in MB.
double statusMb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::atof(line.c_str() + n + 1) / 1024.0;
    return 0;
}

int firstFrame() {
    const std::string quendal = selfDir() + "/quendal";
    std::vector<double> ms;
    for (int i = 0; i < 5; ++i) {
        const double t0 = nowMs();
        if (runQuiet({quendal, "--headless", "--frames", "1"}) != 0) {
            std::fprintf(stderr, "startup: %s failed\n", quendal.c_str());
            return 1;
        }
        ms.push_back(nowMs() - t0);
    }
    std::printf("startup first_frame_ms=%.1f (median of 5, headless)\n", median(ms));
    std::fflush(stdout);
    return 0;
}

// The game in a real window, as main() starts it, without a server (requests stay unanswered).
int windowRun(bool handleLostContext) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const double t0 = nowMs();
    std::vector<std::string> problems;
    Config::fromArgs({}, &problems);
    engine::AppSettings settings;
    settings.renderDriver = "opengl";
    settings.vsync = false;
    settings.handleLostContext = handleLostContext;
    engine::Application app(settings);
    if (!app.init()) {
        std::fprintf(stderr, "startup: no window\n");
        return 1;
    }
    auto& renderer = static_cast<engine::SdlRenderer&>(app.renderer());
    const double opened = nowMs() - t0;
    HttpRequest::install(app, std::make_shared<engine::HttpFakeClient>());
    app.setFrameRoutine(&Main::frame);
    {
        Main entry(app);
        entry.start();
        int frames = 0;
        for (; frames < 600; ++frames) {
            Game* g = entry.game();
            if (g && g->lastState == R::STATE_SCREEN_LOGIN && g->currentScreen) break;
            app.step();
            app.render();
            renderer.present();
        }
        app.render();
        renderer.present();
        renderer.finish();
        const double signin = nowMs() - t0;
        const char* mode = handleLostContext ? " (HandleLostContext)" : "";
        if (!handleLostContext)
            std::printf("window signin_ms=%.1f open_ms=%.1f frames=%d sounds_loaded=%.0f%%\n", signin, opened,
                        frames + 1, SoundManager::assets().progress() * 100);

        // Every atlas and bitmap drawn once, small: each is decoded and uploaded whole.
        auto layer = engine::Sprite::create();
        app.stage().addChild(layer);
        std::vector<std::shared_ptr<engine::Texture>> pictures;
        for (const auto& row : Assets::atlases()) pictures.push_back(Assets::getAtlas(row.name)->texture());
        for (auto name : {Assets::Background, Assets::initImage, Assets::logo2Image})
            pictures.push_back(Assets::getTexture(name));
        int drawnCount = 0;
        for (const auto& t : pictures) {
            if (!t || t->isEmpty()) continue;
            auto img = engine::Image::create(t);
            img->setWidth(8);
            img->setHeight(8);
            img->setX(float(drawnCount % 60) * 10);
            layer->addChild(img);
            ++drawnCount;
        }
        for (int f = 0; f < 3; ++f) {
            app.step();
            app.render();
            renderer.present();
        }
        renderer.finish();
        double cpuMb = 0;
        for (const auto& t : pictures)
            if (t && t->data()->hasPixels()) cpuMb += double(t->data()->width()) * t->data()->height() * 4 / (1 << 20);
        std::printf("window rss_mb=%.0f peak_mb=%.0f pictures=%d cpu_pixels_mb=%.0f%s\n", statusMb("VmRSS:"),
                    statusMb("VmHWM:"), drawnCount, cpuMb, mode);
        std::fflush(stdout);
        app.stage().removeChild(layer, true);
    }
    SoundManager::reset();
    return 0;
}

// User plus system time of the whole process (every thread, the GL rasteriser's too), from /proc.
double processCpuMs() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < stat.size()) {
        const auto end = stat.find(' ', at);
        fields.push_back(stat.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    // Fields 14 and 15 of the line; the list starts at field 3.
    if (fields.size() < 13) return 0;
    return (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) * 1000.0 / sysconf(_SC_CLK_TCK);
}

// The game's settings in a real window: offscreen video, silent sound, the opengl renderer.
engine::AppSettings windowSettings(const std::vector<std::string>& args = {}) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<std::string> problems;
    Config::fromArgs(args, &problems);
    engine::AppSettings settings;
    settings.renderDriver = "opengl";
    return settings;
}

int noWindow() {
    std::fprintf(stderr, "startup: no window\n");
    return 1;
}

// Every unit kind of the tables on a battle field in a window, each flashing red from a hit.
int battleMemory() {
    auto settings = windowSettings();
    settings.vsync = false;
    auto clock = std::make_shared<engine::FakeClock>();
    engine::Application app(settings, clock);
    if (!app.init()) return noWindow();
    auto& renderer = static_cast<engine::SdlRenderer&>(app.renderer());
    BenchGame bench(app);
    const auto screen = bench.screen;
    app.setFrameRoutine([screen] { screen->update(); });
    MainData::gStatus = R::STATE_SCREEN_BATTLE;
    BattleState::beginScreen();
    BattleState::beginCharacterLayer();
    CharacterBaseData::initCharacter();
    const auto layers = bench.addBattleLayers();
    const auto& layer = layers.units;
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock->advance(16);
            app.step();
            app.render();
            renderer.present();
        }
        renderer.finish();
    };

    std::vector<std::shared_ptr<Character>> kinds;
    for (const auto* table : {&CharacterBaseData::herosArray, &CharacterBaseData::monstersArray})
        for (const auto& row : *table)
            if (row) kinds.push_back(row);
    int placed = 0;
    std::vector<std::shared_ptr<Monster>> field;
    for (const auto& kind : kinds) {
        auto u = std::make_shared<Monster>();
        u->code = kind->code;
        u->characterTexture = kind->characterTexture.empty() ? kind->code : kind->characterTexture;
        u->buff = std::make_shared<CharacterBuff>();
        u->health = u->healthMax = 100;
        u->allegiance = R::ALLEGIANCE_ENEMY;
        u->create(u->code);
        u->setInstanceName("unit" + std::to_string(placed));
        u->setLocX(placed % 6);
        u->setLocY(placed / 6 % 10);
        layer->addChild(u);
        u->turnRed();
        field.push_back(u);
        if (++placed % 60 == 0 || placed == static_cast<int>(kinds.size())) {
            frames(12);  // the flash at its height, drawn
            for (const auto& f : field) layer->removeChild(f);
            field.clear();
            frames(1);
        }
    }
    std::printf("battle memory rss_mb=%.0f peak_mb=%.0f kinds=%d\n", statusMb("VmRSS:"), statusMb("VmHWM:"), placed);
    std::fflush(stdout);
    ParticleHost::set(nullptr);
    screen->dispose();
    Game::game = nullptr;
    BattleState::reset();
    return 0;
}

constexpr double kIdleSeconds = 10;

// After settleMs, the whole process's share of a core over kIdleSeconds goes to pct and the loop ends.
void measureIdle(engine::Application& app, std::int64_t settleMs, double& pct) {
    app.setTimeout(settleMs, [&app, &pct] {
        const double cpu0 = processCpuMs(), wall0 = nowMs();
        app.setTimeout(static_cast<std::int64_t>(kIdleSeconds * 1000), [&app, &pct, cpu0, wall0] {
            pct = (processCpuMs() - cpu0) / std::max(1.0, nowMs() - wall0) * 100;
            app.exit(0);
        });
    });
}

// The sign-in screen left alone in a window while the game's own loop runs (Application::run).
int idleRun() {
    engine::Application app(windowSettings());
    if (!app.init()) return noWindow();
    HttpRequest::install(app, std::make_shared<engine::HttpFakeClient>());
    app.setFrameRoutine(&Main::frame);
    double pct = -1;
    {
        Main entry(app);
        entry.start();
        bool shown = false;
        app.addPollHook([&] {
            Game* g = entry.game();
            if (shown || !g || g->lastState != R::STATE_SCREEN_LOGIN || !g->currentScreen) return;
            shown = true;
            // A second for the screen's opening to settle, then the idle time.
            measureIdle(app, 1000, pct);
        });
        // Ends on its own should the screen never come.
        app.setTimeout(60000, [&app] { app.exit(1); });
        app.run();
    }
    SoundManager::reset();
    if (pct < 0) {
        std::fprintf(stderr, "startup: the sign-in screen did not come\n");
        return 1;
    }
    std::printf("idle signin cpu_pct=%.1f (%.0f s, whole process)\n", pct, kIdleSeconds);
    std::fflush(stdout);
    return 0;
}

// The test server beside this program on a free loopback port, its default world; stopped when
// the bench ends.
class TestServerProcess {
public:
    explicit TestServerProcess(const std::string& fixture = {}) {
        const std::string program = selfDir() + "/testserver";
        // Its output goes to a file: the request log keeps coming, and a pipe nobody reads would stall it.
        log_ = std::filesystem::temp_directory_path() / ("quendal-bench-server-" + std::to_string(getpid()) + ".log");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args{program, "--port", "0"};
        if (!fixture.empty()) args.insert(args.end(), {"--fixture", fixture});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            pid_ = 0;
            return;
        }
        // "listening on 127.0.0.1:PORT" once it takes connections.
        const std::string head = "listening on ";
        for (int i = 0; i < 200 && url_.empty(); ++i) {
            std::ifstream in(log_);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const auto end = text.find('\n');
            if (end != std::string::npos && text.compare(0, head.size(), head) == 0)
                url_ = "http://" + text.substr(head.size(), end - head.size()) + "/";
            else if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = 0;
                return;
            } else
                usleep(50 * 1000);
        }
    }
    ~TestServerProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        std::error_code ignored;
        std::filesystem::remove(log_, ignored);
    }
    TestServerProcess(const TestServerProcess&) = delete;
    TestServerProcess& operator=(const TestServerProcess&) = delete;
    const std::string& url() const { return url_; }

private:
    pid_t pid_ = 0;
    std::filesystem::path log_;
    std::string url_;
};

// The game's own files in a folder of this run (removed with it); no credential store of the machine.
class BenchFolders {
public:
    BenchFolders() : dir_(std::filesystem::temp_directory_path() / ("quendal-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir_);
        FileManager::setFolders(dir_ / "private", dir_ / "install");
        UserConfigManager::setCredentialStore(std::make_shared<engine::FakeCredentialStore>());
    }
    ~BenchFolders() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;

private:
    std::filesystem::path dir_;
};

// Signs in from the sign-in screen with an account of the test server and enters the game; atHome runs
// once the home screen is the current one.
void signInToHome(engine::Application& app, Main& entry, const std::string& name, const std::string& password,
                  std::function<void()> atHome) {
    enum class Phase { SignIn, Waiting, Entering, Home };
    auto phase = std::make_shared<Phase>(Phase::SignIn);
    auto id = std::make_shared<int>(0);
    app.addPollHook([&entry, name, password, atHome = std::move(atHome), phase, id] {
        Game* g = entry.game();
        if (!g) return;
        if (*phase == Phase::SignIn && g->lastState == R::STATE_SCREEN_LOGIN && g->currentScreen) {
            *phase = Phase::Waiting;
            DataBridge::loginPass({{"name", name}, {"pwd", engine::md5Hex(password)}},
                                  [id](const URLRequestOperation& op) {
                                      *id = static_cast<int>(engine::jint(op.data(), "id"));
                                  });
        } else if (*phase == Phase::Waiting && *id != 0) {
            *phase = Phase::Entering;
            Config::PartnerUserID = std::to_string(*id);
            g->loginGame();
        } else if (*phase == Phase::Entering && g->lastState == R::STATE_SCREEN_HOME &&
                   std::dynamic_pointer_cast<HomeScreen>(g->currentScreen)) {
            *phase = Phase::Home;
            atHome();
        }
    });
}

// The home screen left alone in a window, signed in to the test server as the tests' player.
int idleHomeRun() {
    TestServerProcess server;
    if (server.url().empty()) {
        std::fprintf(stderr, "startup: the test server did not start\n");
        return 1;
    }
    BenchFolders folders;
    engine::Application app(windowSettings({"--api-url", server.url()}));
    if (!app.init()) return noWindow();
    HttpRequest::install(app, std::make_shared<engine::HttpCurlClient>());
    app.setFrameRoutine(&Main::frame);
    double pct = -1;
    {
        Main entry(app);
        entry.start();
        // Three seconds for the home screen's loads and opening to settle, then the idle time.
        signInToHome(app, entry, "tester", "tester123", [&app, &pct] { measureIdle(app, 3000, pct); });
        app.setTimeout(90000, [&app] { app.exit(1); });
        app.run();
    }
    SoundManager::reset();
    if (pct < 0) {
        std::fprintf(stderr, "startup: the home screen did not come\n");
        return 1;
    }
    std::printf("idle home cpu_pct=%.1f (%.0f s, whole process)\n", pct, kIdleSeconds);
    std::fflush(stdout);
    return 0;
}

// The first frame drawn with the home scene built, in a window, signed in to the test server's run
// world with the account given: its milliseconds (drawing and presenting, the GPU's work done) go to
// standard output.
int homeFrameRun(const std::string& name, const std::string& password) {
    TestServerProcess server("run");
    if (server.url().empty()) {
        std::fprintf(stderr, "startup: the test server did not start\n");
        return 1;
    }
    BenchFolders folders;
    auto settings = windowSettings({"--api-url", server.url()});
    settings.vsync = false;
    engine::Application app(settings);
    if (!app.init()) return noWindow();
    auto& renderer = static_cast<engine::SdlRenderer&>(app.renderer());
    HttpRequest::install(app, std::make_shared<engine::HttpCurlClient>());
    app.setFrameRoutine(&Main::frame);
    double ms = -1;
    {
        Main entry(app);
        entry.start();
        bool home = false;
        signInToHome(app, entry, name, password, [&home] { home = true; });
        const double deadline = nowMs() + 90000;
        while (ms < 0 && nowMs() < deadline) {
            app.step();
            if (home && Home::home && Home::home->isBuilt) {
                const double t0 = nowMs();
                app.render();
                renderer.finish();
                ms = nowMs() - t0;
            } else {
                app.renderIfChanged();
                usleep(2000);
            }
        }
    }
    SoundManager::reset();
    if (ms < 0) {
        std::fprintf(stderr, "startup: the home scene did not come\n");
        return 1;
    }
    std::printf("%.1f\n", ms);
    return 0;
}

// Runs a program and gives its standard output (empty when it fails).
std::string runOutput(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; rc == 0 && (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return out;
}

// The first home frame of a level-1 and of a level-25 player, runs of the two taking turns.
int homeFrames() {
    const std::string self = selfDir() + "/bench_startup";
    struct Player {
        const char* name;
        const char* password;
        int level;
        std::vector<double> ms;
    };
    // The run world's tester is at level 1, its veteran at level 25.
    Player players[] = {{"tester", "tester123", 1, {}}, {"veteran", "veteran123", 25, {}}};
    for (int i = 0; i < 3; ++i)
        for (auto& p : players) {
            const std::string out = runOutput({self, "--home-frame", p.name, p.password});
            if (out.empty()) {
                std::fprintf(stderr, "startup: the home frame of %s failed\n", p.name);
                return 1;
            }
            p.ms.push_back(std::atof(out.c_str()));
        }
    std::printf("home first-frame");
    for (const auto& p : players) std::printf(" level=%d ms=%.1f", p.level, median(p.ms));
    std::printf(" (median of 3, window)\n");
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--window") == 0) return windowRun(false);
    if (argc > 1 && std::strcmp(argv[1], "--window-keep") == 0) return windowRun(true);
    if (argc > 1 && std::strcmp(argv[1], "--idle-signin") == 0) return idleRun();
    if (argc > 1 && std::strcmp(argv[1], "--battle-memory") == 0) return battleMemory();
    if (argc > 1 && std::strcmp(argv[1], "--idle-home") == 0) return idleHomeRun();
    if (argc > 3 && std::strcmp(argv[1], "--home-frame") == 0) return homeFrameRun(argv[2], argv[3]);
    if (argc > 1 && std::strcmp(argv[1], "--home-frames") == 0) return homeFrames();
    int rc = firstFrame();
    const std::string self = selfDir() + "/bench_startup";
    for (const char* mode : {"--window", "--window-keep", "--idle-signin", "--battle-memory", "--idle-home"})
        if (runQuiet({self, mode}, true) != 0) {
            std::fprintf(stderr, "startup: %s run failed\n", mode);
            rc = 1;
        }
    if (homeFrames() != 0) rc = 1;
    return rc;
}
