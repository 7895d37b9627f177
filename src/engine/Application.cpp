/*
 * Runs the program's main loop: it turns SDL events and queued touches into stage calls, advances
 * the logic in fixed steps and draws the stage when something has changed. init replaces the null
 * renderer made by the constructor with one for a real window, unless the run is headless. run
 * then repeats step, which goes through input, timers, hooks, animation and the frame event in
 * that order, and draws between steps. Leaving is only a flag, set by exit and tested by the
 * loops, so a step always runs to its end.
 */
#include "engine/Application.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/KeyboardEvent.h"
#include "engine/Log.h"
#include "engine/Quad.h"
#include "engine/Renderer.h"
#include "engine/SafeCall.h"
#include "engine/TextField.h"
#include "engine/TextInputSdl.h"
#include "engine/Texture.h"
#include "engine/detail/SdlGpu.h"

namespace engine {

// Reads the known switches and hands other arguments to rest, or drops them if rest is null. A
// value that does not parse leaves the default setting in place.
AppSettings AppSettings::fromArgs(int argc, char** argv, std::vector<std::string>* rest) {
    AppSettings s;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value, so the loop does not read it again as a switch. At the end of
        // the list it gives an empty string, which the number checks refuse.
        auto next = [&]() -> std::string { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--headless") {
            s.headless = true;
        } else if (a == "--frames") {
            std::string v = next();
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // The whole text must be a number: for \"12x\" end stops at the x and the value is
            // ignored, while \"12\" is taken.
            if (!v.empty() && end && *end == 0 && n >= 0) s.maxFrames = static_cast<int>(n);
        } else if (a == "--window") {
            std::string v = next();
            int w = 0, h = 0;
            // Both numbers must be read: \"800x600\" gives 2 conversions and is taken, \"800\"
            // gives 1 and is ignored.
            if (std::sscanf(v.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 16384 && h <= 16384) {
                s.windowWidth = w;
                s.windowHeight = h;
            }
        } else if (a == "--render-driver") {
            s.renderDriver = next();
        } else if (rest) {
            rest->push_back(a);
        }
    }
    return s;
}

// Returns the handle that disconnect needs. Ids count upwards and are not handed out again after a
// disconnect.
int Signal::connect(Slot slot) {
    int id = nextId_++;
    slots_.emplace_back(id, std::move(slot));
    return id;
}

void Signal::disconnect(int id) {
    std::erase_if(slots_, [id](const auto& s) { return s.first == id; });
}

// Walks a copy, so a slot may connect or disconnect while it runs. A slot removed during the round
// is still called in that round, and one added waits for the next emit.
void Signal::emit() {
    auto copy = slots_;
    for (auto& s : copy) safeCall("signal", s.second);
}

// Members are initialised in the order of their declaration, so clock_ must stay declared before
// timers_, and settings_ before stage_, which read them here. The null renderer lets render run
// before init.
Application::Application(AppSettings settings, std::shared_ptr<Clock> clock)
    : settings_(std::move(settings)),
      clock_(clock ? std::move(clock) : std::make_shared<RealClock>()),
      timers_(*clock_),
      stage_(std::make_shared<Stage>(settings_.stageWidth, settings_.stageHeight)) {
    transform_ = StageTransform(letterbox(settings_.windowWidth, settings_.windowHeight, settings_.stageWidth,
                                          settings_.stageHeight),
                                settings_.stageWidth, settings_.stageHeight);
    renderer_ = std::make_unique<NullRenderer>();
}

// The order matters: the renderer goes before the window it draws to, and the SDL subsystems go
// last. Only the subsystems that init managed to start are shut down.
Application::~Application() {
    juggler_.purge();
    timers_.clearAll();
    stage_->removeChildren();
    textInput_.reset();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    if (sdlSubsystems_) SDL_QuitSubSystem(sdlSubsystems_);
}

// Does nothing more once it has succeeded. It returns false if video, the window or the renderer
// fails; what was made up to then is released by the destructor.
bool Application::init() {
    if (initialised_) return true;
#if defined(__GLIBC__)
    // glibc raises its mmap threshold past every big block freed, so later atlas decodes come from
    // the heap and stay resident once freed; a fixed threshold maps them and hands them back on free
    // (from a 512 x 512 picture up).
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");  // the mouse acts as the finger
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (settings_.headless) {
        // A failure is tolerated here: sdlSubsystems_ stays 0, polling and pushing events then do
        // nothing, and the run goes on with queued touches alone.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) sdlSubsystems_ = SDL_INIT_EVENTS;
        initialised_ = true;
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log(LogLevel::Error, std::string("video init failed: ") + SDL_GetError());
        return false;
    }
    sdlSubsystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    SDL_Window* w = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings_.windowWidth, settings_.windowHeight, SDL_WINDOW_SHOWN);
    if (!w) {
        log(LogLevel::Error, std::string("no window: ") + SDL_GetError());
        return false;
    }
    window_ = w;
    auto r = SdlRenderer::forWindow(w, settings_.renderDriver, settings_.vsync);
    if (!r) return false;
    // Computed once: a later change of the window's size does not move the view.
    transform_ = StageTransform(letterbox(r->outputWidth(), r->outputHeight(), settings_.stageWidth,
                                          settings_.stageHeight),
                                settings_.stageWidth, settings_.stageHeight);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r->sdl(), &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
        TextField::setMaxTextureSide(std::min(info.max_texture_width, info.max_texture_height));
    // r is empty after the move, so the view and the texture limit had to be taken from it above.
    renderer_ = std::move(r);
    // After a lost graphics context the pictures must be uploaded again, so their pixels are kept
    // when the settings ask for that case to be handled.
    TextureData::setDropPixelsAfterUpload(!settings_.handleLostContext);
    textInput_ = std::make_unique<TextInputSdl>(*this);
    initialised_ = true;
    return true;
}

int Application::addPollHook(std::function<void()> hook) {
    int id = nextHookId_++;
    pollHooks_.emplace_back(id, std::move(hook));
    return id;
}

// Only empties the entry: step may be walking this list by index, and erasing here would shift the
// hooks still to run. step erases the empty entries after its loop.
void Application::removePollHook(int id) {
    for (auto& h : pollHooks_)
        if (h.first == id) h.second = nullptr;
}

int Application::addPlatformEventHook(std::function<void(const void*)> hook) {
    int id = nextHookId_++;
    eventHooks_.emplace_back(id, std::move(hook));
    return id;
}

// Can erase at once, unlike removePollHook, because handleSdlEvent walks a copy of this list.
void Application::removePlatformEventHook(int id) {
    std::erase_if(eventHooks_, [id](const auto& h) { return h.first == id; });
}

void Application::exit(int code) {
    exitRequested_ = true;
    exitCode_ = code;
}

bool Application::openURL(const std::string& url) {
    // Only web addresses: the address may come from the server, and other schemes could start programs.
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!(lower.starts_with("http://") || lower.starts_with("https://")) || url.find_first_of("\r\n") != std::string::npos) {
        log(LogLevel::Warn, "openURL: refused an address that is not http(s)");
        return false;
    }
    // Noted before the attempt, so the list also holds addresses whose opening then fails, but not
    // the refused ones.
    openedUrls_.push_back(url);
    if (urlOpener_) return urlOpener_(url);
    if (settings_.headless) return true;
    return SDL_OpenURL(url.c_str()) == 0;
}

// The touch waits for the next processEvents, which gives it to the stage after the SDL events of
// that frame.
void Application::queueTouch(TouchPhase phase, Point stagePoint) { queuedTouches_.push_back({phase, stagePoint}); }

// Signals only on a change. A single switch of windows can bring both a focus and a minimise or
// restore event, and the listeners hear of it once.
void Application::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (active) {
        onActivate.emit();
    } else {
        onDeactivate.emit();
    }
}

void Application::handleSdlEvent(const void* ev) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(ev);
    const std::int64_t now = clock_->nowMs();
    if (!eventHooks_.empty()) {
        // A copy, so that a hook may add or remove hooks while the event is passed round.
        auto hooks = eventHooks_;
        for (auto& h : hooks) safeCall("platform event hook", h.second, ev);
    }
    switch (e.type) {
        case SDL_QUIT:
            onQuitRequested.emit();
            exit(exitCode_);
            break;
        case SDL_APP_WILLENTERBACKGROUND: setActive(false); break;
        case SDL_APP_DIDENTERFOREGROUND: setActive(true); break;
        case SDL_RENDER_DEVICE_RESET:
            // The textures died with the device, so the records of them are dropped before the
            // redraw that needs new ones.
            detail::forgetGpuCopies();
            Stage::requestRedraw();
            break;
        case SDL_RENDER_TARGETS_RESET: Stage::requestRedraw(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESIZED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                Stage::requestRedraw();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                setActive(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                setActive(false);
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) stage_->hoverLeft();
            break;
        case SDL_MOUSEMOTION: {
            // Only a real mouse with no button down hovers; pressed, it acts as the finger.
            if (e.motion.which == SDL_TOUCH_MOUSEID || e.motion.state != 0) break;
            float sx = 1, sy = 1;  // window points to output pixels (high-density displays)
            // A window 1280 points wide with an output of 2560 pixels gives a factor of 2, so a
            // mouse at x 100 becomes output pixel 200 before the view is applied.
            if (window_ && !renderer_->isNull()) {
                int ww = 0, wh = 0;
                SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &ww, &wh);
                auto* r = static_cast<SdlRenderer*>(renderer_.get());
                if (ww > 0 && wh > 0) {
                    sx = static_cast<float>(r->outputWidth()) / static_cast<float>(ww);
                    sy = static_cast<float>(r->outputHeight()) / static_cast<float>(wh);
                }
            }
            const Point p = windowToStage({static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy});
            safeCall("hover", [&] { stage_->hoverMoved(p); });
            break;
        }
        case SDL_KEYDOWN:
            // A held key sends repeats; without this, holding the back key would go back several
            // times.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                onBackKey.emit();
            } else if (e.key.keysym.sym >= SDLK_F1 && e.key.keysym.sym <= SDLK_F12) {
                // SDL numbers these keys in a row, so F1 becomes 1 and F12 becomes 12, which the
                // Key values must match.
                KeyboardEvent key(static_cast<Key>(e.key.keysym.sym - SDLK_F1 + 1));
                safeCall("key", [&] { stage_->dispatchEvent(key); });
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are normalised to the window; the view is in output pixels.
            float ow = static_cast<float>(settings_.windowWidth), oh = static_cast<float>(settings_.windowHeight);
            // The cast holds because the only renderer put in place of the null one is the
            // SdlRenderer from init. Without one, the window size from the settings stands in: 0.5
            // of 1280 is 640.
            if (!renderer_->isNull()) {
                auto* r = static_cast<SdlRenderer*>(renderer_.get());
                ow = static_cast<float>(r->outputWidth());
                oh = static_cast<float>(r->outputHeight());
            }
            Point p = windowToStage({e.tfinger.x * ow, e.tfinger.y * oh});
            std::int64_t finger = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // A negative activeFinger_ means no touch is under way. A second finger is ignored
                // from start to end, since its later events do not match the active id either.
                if (activeFinger_ >= 0 && activeFinger_ != finger) break;  // one touch at a time
                activeFinger_ = finger;
                stage_->touchBegan(p, now);
            } else if (finger == activeFinger_) {
                if (e.type == SDL_FINGERMOTION) {
                    stage_->touchMoved(p, now);
                } else {
                    // Freed before the stage reacts, so that the next touch is accepted whatever
                    // the handlers do.
                    activeFinger_ = -1;
                    stage_->touchEnded(p, now);
                }
            }
            break;
        }
        default: break;
    }
}

// Puts a made-up event on SDL's own queue, so it takes the same path as a real one and is handled
// at the next poll. Returns false without SDL events, for a function key outside 1 to 12, or when
// SDL does not queue it.
bool Application::pushPlatformEvent(const PlatformEvent& pe) {
    if (!sdlSubsystems_) return false;
    SDL_Event e{};
    switch (pe.kind) {
        case PlatformEvent::FingerDown:
        case PlatformEvent::FingerMotion:
        case PlatformEvent::FingerUp:
            e.type = pe.kind == PlatformEvent::FingerDown     ? SDL_FINGERDOWN
                     : pe.kind == PlatformEvent::FingerMotion ? SDL_FINGERMOTION
                                                              : SDL_FINGERUP;
            e.tfinger.fingerId = pe.finger;
            e.tfinger.x = pe.x;
            e.tfinger.y = pe.y;
            break;
        case PlatformEvent::EscapeKey:
        case PlatformEvent::BackKey:
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = pe.kind == PlatformEvent::EscapeKey ? SDLK_ESCAPE : SDLK_AC_BACK;
            break;
        case PlatformEvent::FocusGained:
        case PlatformEvent::FocusLost:
            e.type = SDL_WINDOWEVENT;
            e.window.event = pe.kind == PlatformEvent::FocusGained ? SDL_WINDOWEVENT_FOCUS_GAINED
                                                                   : SDL_WINDOWEVENT_FOCUS_LOST;
            break;
        case PlatformEvent::Quit: e.type = SDL_QUIT; break;
        case PlatformEvent::MouseMove:
            e.type = SDL_MOUSEMOTION;
            // Any value but SDL_TOUCH_MOUSEID counts as a real mouse; with no button down, the
            // event then reaches the hover code.
            e.motion.which = 0;
            e.motion.state = pe.buttonDown ? SDL_BUTTON_LMASK : 0;
            e.motion.x = static_cast<int>(pe.x);
            e.motion.y = static_cast<int>(pe.y);
            break;
        case PlatformEvent::MouseLeave:
        case PlatformEvent::Expose:
            e.type = SDL_WINDOWEVENT;
            e.window.event = pe.kind == PlatformEvent::Expose ? SDL_WINDOWEVENT_EXPOSED : SDL_WINDOWEVENT_LEAVE;
            break;
        case PlatformEvent::FunctionKey:
            if (pe.functionKey < 1 || pe.functionKey > 12) return false;
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_F1 + pe.functionKey - 1;
            break;
    }
    return SDL_PushEvent(&e) == 1;
}

void Application::pollSdlEvents() {
    if (!sdlSubsystems_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleSdlEvent(&e);
}

void Application::processEvents() {
    pollSdlEvents();
    if (!queuedTouches_.empty()) {
        // The list is taken out first, so touches queued by a handler wait for the next frame
        // instead of changing the list being walked. clear then gives the moved-from vector a
        // known state.
        auto queued = std::move(queuedTouches_);
        queuedTouches_.clear();
        const std::int64_t now = clock_->nowMs();
        for (const auto& t : queued) {
            switch (t.phase) {
                case TouchPhase::Began: stage_->touchBegan(t.point, now); break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary: stage_->touchMoved(t.point, now); break;
                case TouchPhase::Ended: stage_->touchEnded(t.point, now); break;
            }
        }
    }
}

// One logic frame. Input comes first so that timers, animation and the frame event already see its
// effects in the same frame.
void Application::step() {
    processEvents();
    timers_.runDue();
    // Walks by index and reads the size anew each time, because a hook may add others and move the
    // vector's storage. Hooks added this way still run in this frame.
    for (size_t i = 0; i < pollHooks_.size(); ++i) {
        // Called through a copy: a hook that removes itself empties its entry, which would
        // otherwise destroy the function while it runs.
        auto hook = pollHooks_[i].second;
        safeCall("poll hook", hook);
    }
    std::erase_if(pollHooks_, [](const auto& h) { return !h.second; });
    juggler_.advanceTime(kFrameSeconds);
    safeCall("frame routine", frameRoutine_);
    stage_->dispatchEventWith(events::EnterFrame);
    ++frames_;
    // A negative maxFrames means no limit. The exit code set earlier is kept.
    if (settings_.maxFrames >= 0 && frames_ >= settings_.maxFrames) exit(exitCode_);
}

// Collects the whole picture into batch_ before drawing it. The statistics are appended after the
// stage, so they lie on top of it.
void Application::render() {
    RenderSupport support(batch_);
    support.renderTree(*stage_, transform_.stageToWindow());
    if (stats_) {
        ++statsFrames_;
        const std::int64_t now = clock_->nowMs();
        if (now - statsSince_ >= 1000) {
            // Counts drawn frames, not logic steps: 30 frames in 1200 ms show as 25. A still
            // screen, which is not redrawn, therefore reads low.
            const int fps = static_cast<int>(statsFrames_ * 1000 / std::max<std::int64_t>(1, now - statsSince_));
            // The draw count is that of an earlier frame, as this one is drawn further down.
            statsText_->setText("FPS: " + std::to_string(fps) + "\nDRAW: " + std::to_string(drawCalls()));
            statsSince_ = now;
            statsFrames_ = 0;
        }
        support.appendTree(*stats_, transform_.stageToWindow());
    }
    renderer_->drawFrame(batch_);
    renderer_->present();
    Stage::redrawn();
}

bool Application::renderIfChanged() {
    if (!Stage::redrawWanted()) return false;
    render();
    return true;
}

// Showing twice keeps the panel and its running count; hiding drops both. The panel is not a child
// of the stage, so render has to append it itself.
void Application::setShowStats(bool show) {
    if (!show) {
        stats_.reset();
        statsText_.reset();
        return;
    }
    if (stats_) return;
    constexpr float w = 90, h = 34;
    stats_ = std::make_shared<Sprite>();
    // Sits at the lower left edge: a stage 320 high puts the 34 high panel at y 286.
    stats_->setY(static_cast<float>(settings_.stageHeight) - h);
    auto back = Quad::create(w, h, 0x000000);
    back->setAlpha(0.6f);
    stats_->addChild(back);
    statsText_ = TextField::create(w, h, "FPS: -\nDRAW: -", "Verdana", 12, 0xFFFFFF);
    statsText_->setHAlign(HAlign::Left);
    stats_->addChild(statsText_);
    statsSince_ = clock_->nowMs();
    statsFrames_ = 0;
}

std::string Application::statsText() const { return statsText_ ? statsText_->text() : std::string(); }

int Application::drawCalls() const { return renderer_->drawCalls(); }

// Returns the process exit code, 1 if init fails.
int Application::run() {
    if (!init()) return 1;
    // A headless run with a frame limit goes as fast as it can and draws each frame, without
    // waiting on the clock.
    if (settings_.headless && settings_.maxFrames >= 0) {
        while (!exitRequested_) {
            step();
            render();
        }
        return exitCode_;
    }
    const double frameMs = kFrameSeconds * 1000.0;
    std::int64_t last = clock_->nowMs();
    double pending = 0;
    while (!exitRequested_) {
        std::int64_t now = clock_->nowMs();
        // Collects the time not yet turned into steps. A stall of 3000 ms counts as 250, and the
        // rest is dropped.
        pending = std::min(pending + static_cast<double>(now - last), 250.0);  // no spiral after a stall
        last = now;
        int steps = 0;
        // At most 5 steps before the next draw, so the picture still moves while catching up; time
        // left over stays in pending for the next pass.
        while (pending >= frameMs && steps < 5 && !exitRequested_) {
            step();
            pending -= frameMs;
            ++steps;
        }
        if (exitRequested_) break;
        // Several steps share one draw, and a pass without a step draws nothing.
        if (steps > 0) renderIfChanged();
        // Sleep until the next logic frame is due, or until an event comes.
        const double left = frameMs - pending - static_cast<double>(clock_->nowMs() - last);
        // With a frame of 20 ms, 5 pending and 3 spent on this pass, 12 ms are left to wait. Less
        // than 1 ms is not worth a sleep, so the loop goes straight on.
        if (left >= 1) {
            const int waitMs = static_cast<int>(left);
            if (sdlSubsystems_ & SDL_INIT_EVENTS) {
                // Handled now, as the next frame would: else the waiting event ends every wait at once.
                if (SDL_WaitEventTimeout(nullptr, waitMs) == 1) pollSdlEvents();
            } else {
                // Waiting for an event needs SDL's event subsystem; without it the loop can only
                // sleep.
                SDL_Delay(static_cast<std::uint32_t>(waitMs));
            }
        }
    }
    return exitCode_;
}

}  // namespace engine
