#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Juggler.h"
#include "engine/Letterbox.h"
#include "engine/RenderSupport.h"
#include "engine/Stage.h"

namespace engine {

class Renderer;
class Sprite;
class TextField;
class TextInputSdl;

struct AppSettings {
    int windowWidth = 640;
    int windowHeight = 960;
    int stageWidth = 640;
    int stageHeight = 960;
    bool headless = false;   // no window, the null renderer
    int maxFrames = -1;      // stop after this many logic frames (-1: run until exit)
    bool vsync = true;
    std::string renderDriver;  // empty: SDL's choice
    std::string title = "Quendal";
    // Keep every texture's pixels after upload so a lost graphics device can be restored without
    // reading files again (costs memory).
    bool handleLostContext = false;

    // --headless, --frames N, --window WxH, --render-driver NAME. Unknown arguments are left to the
    // caller (returned); malformed values keep the defaults.
    static AppSettings fromArgs(int argc, char** argv, std::vector<std::string>* rest = nullptr);
};

// A list of callbacks.
class Signal {
public:
    using Slot = std::function<void()>;
    int connect(Slot slot);
    void disconnect(int id);
    void emit();
    bool empty() const { return slots_.empty(); }

private:
    std::vector<std::pair<int, Slot>> slots_;
    int nextId_ = 1;
};

// The runtime: window (or headless), the stage letterboxed into it, and the fixed 60 Hz frame loop.
// One logic frame (step) runs, in this order:
//   1 platform events: touches, mouse hover and function keys to the stage, activate / deactivate, back key, quit;
//   2 due timeouts, then the poll hooks (HTTP polls there);
//   3 the juggler advances by 1/60 s;
//   4 the frame routine, then the stage's enterFrame event.
// Rendering (5) follows the logic frames of a loop pass, and only when something shown changed
// (Stage::redrawWanted): a still screen draws nothing. Between passes the loop sleeps until the next
// logic frame is due or an event arrives.
class Application {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // clock: null uses the real clock.
    explicit Application(AppSettings settings = {}, std::shared_ptr<Clock> clock = nullptr);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the window (or prepares headless mode) and, with a window, connects SDL text input to the
    // focused text field. False when no window or renderer can be made.
    bool init();

    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
    Juggler& juggler() { return juggler_; }
    Clock& clock() { return *clock_; }
    Timers& timers() { return timers_; }
    TimerId setTimeout(std::int64_t delayMs, std::function<void()> fn) { return timers_.setTimeout(delayMs, std::move(fn)); }
    void clearTimeout(TimerId id) { timers_.clearTimeout(id); }

    // Engine services that need raw platform events (text input) see every SDL_Event first; the argument
    // is a const SDL_Event*. Only code in src/engine may look inside it.
    int addPlatformEventHook(std::function<void(const void* sdlEvent)> hook);
    void removePlatformEventHook(int id);
    // The SDL_Window* (null when headless), for engine services.
    void* platformWindow() const { return window_; }

    // Called every logic frame after the due timeouts.
    int addPollHook(std::function<void()> hook);
    void removePollHook(int id);
    // The game's per-frame work.
    void setFrameRoutine(std::function<void()> routine) { frameRoutine_ = std::move(routine); }

    Signal onActivate;
    Signal onDeactivate;
    Signal onBackKey;        // Escape or the Android back key; never quits by itself
    Signal onQuitRequested;  // window closed or a signal; the loop then ends
    bool isActive() const { return active_; }

    // Ends the loop after the current frame.
    void exit(int code = 0);
    bool exitRequested() const { return exitRequested_; }
    int exitCode() const { return exitCode_; }

    // Opens an http(s) address in the system browser (no shell). Headless runs only record it.
    bool openURL(const std::string& url);
    void setUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener_ = std::move(opener); }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // Input in stage coordinates, delivered at the start of the next step (tests, text overlays).
    void queueTouch(TouchPhase phase, Point stagePoint);
    // Input as the platform gives it: window pixels (mouse) and normalised window coordinates (finger).
    Point windowToStage(Point windowPixel) const { return transform_.windowToStage(windowPixel); }
    const StageTransform& stageTransform() const { return transform_; }

    // A platform event as SDL would deliver it, queued to go through the same path (tests).
    struct PlatformEvent {
        enum Kind { FingerDown, FingerMotion, FingerUp, EscapeKey, BackKey, FocusGained, FocusLost, Quit, FunctionKey,
                    MouseMove, MouseLeave, Expose };
        Kind kind;
        float x = 0, y = 0;  // fingers: normalised window coordinates; the mouse: window pixels
        std::int64_t finger = 0;
        int functionKey = 0;  // FunctionKey: 1 to 12 for F1 to F12
        bool buttonDown = false;  // MouseMove
    };
    bool pushPlatformEvent(const PlatformEvent& event);

    void step();
    // Draws a frame, whatever changed (tests, benches, the headless --frames run).
    void render();
    // Draws a frame when something shown changed since the last one; true when it drew.
    bool renderIfChanged();
    // Runs until exit() (or settings.maxFrames logic frames); returns the exit code.
    int run();

    const AppSettings& settings() const { return settings_; }
    Renderer& renderer() { return *renderer_; }
    const RenderBatch& lastBatch() const { return batch_; }
    // The statistics display (frames per second and draw calls) at the bottom left of the stage.
    void setShowStats(bool show);
    bool showsStats() const { return stats_ != nullptr; }
    // Its text, for tests.
    std::string statsText() const;
    std::int64_t frameCount() const { return frames_; }
    // Draw calls of the last rendered frame.
    int drawCalls() const;

private:
    void processEvents();
    void pollSdlEvents();
    void handleSdlEvent(const void* event);
    void setActive(bool active);

    AppSettings settings_;
    std::shared_ptr<Clock> clock_;
    Timers timers_;
    Juggler juggler_;
    std::shared_ptr<Stage> stage_;
    StageTransform transform_;
    std::unique_ptr<Renderer> renderer_;
    RenderBatch batch_;
    std::function<void()> frameRoutine_;
    std::shared_ptr<Sprite> stats_;
    std::shared_ptr<TextField> statsText_;
    std::unique_ptr<TextInputSdl> textInput_;  // keys and IME text for the focused text field
    std::int64_t statsSince_ = 0;
    int statsFrames_ = 0;
    std::vector<std::pair<int, std::function<void()>>> pollHooks_;
    std::vector<std::pair<int, std::function<void(const void*)>>> eventHooks_;
    int nextHookId_ = 1;
    struct QueuedTouch {
        TouchPhase phase;
        Point point;
    };
    std::vector<QueuedTouch> queuedTouches_;
    std::function<bool(const std::string&)> urlOpener_;
    std::vector<std::string> openedUrls_;
    void* window_ = nullptr;
    std::uint32_t sdlSubsystems_ = 0;
    std::int64_t activeFinger_ = -1;
    std::int64_t frames_ = 0;
    bool initialised_ = false;
    bool active_ = true;
    bool exitRequested_ = false;
    int exitCode_ = 0;
};

}  // namespace engine
