#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/DisplayObject.h"

namespace testing_support {

// A headless application for tests: null renderer, fake clock, input driven by hand.
// Frames advance the fake clock by 1000/60 ms each (frame k ends at floor(k * 1000 / 60) ms), so
// timeouts and tweens see the same time.
class TestStage {
public:
    explicit TestStage(int windowWidth = 640, int windowHeight = 960);
    ~TestStage();

    engine::Application& app() { return *app_; }
    engine::Stage& stage() { return app_->stage(); }
    engine::Juggler& juggler() { return app_->juggler(); }
    engine::FakeClock& clock() { return *clock_; }

    // Runs n logic frames, rendering each through the null renderer.
    void runFrames(int n = 1);
    void runSeconds(double seconds);
    // Runs frames, letting real time pass between them for a server on the loopback, until the
    // condition holds; false when it still does not after that many seconds of real time.
    bool runUntilReal(const std::function<bool()>& done, int seconds);

    // Touch at a stage point; each call runs one frame so the input is delivered in frame order.
    void press(engine::Point p);
    void move(engine::Point p);
    void release(engine::Point p);
    void tap(engine::Point p);
    // A finger pressed at one point, moved there in that many even steps and lifted.
    void drag(engine::Point from, engine::Point to, int moves = 4);
    // The same on the centre of the (first, depth-first) node of that name; false when not found.
    bool pressOn(const std::string& name);
    bool releaseOn(const std::string& name);
    bool tapOn(const std::string& name);

    // Depth-first search of the stage's tree (the stage itself included).
    std::shared_ptr<engine::DisplayObject> find(const std::string& name) const;
    std::vector<std::shared_ptr<engine::DisplayObject>> findAll(const std::string& name) const;
    // The centre of a node's bounds on the stage.
    static engine::Point centreOf(const engine::DisplayObject& object);

    // Renders the stage with the offscreen software renderer and saves a PNG (stage size, 1:1).
    bool screenshot(const std::string& pngPath);
    // The same as screenshots/<file> below the working folder (build/<kind>/ under CTest), for a
    // person to look at; the file may name a folder of its own.
    bool saveScreenshot(const std::string& file);
    // Renders the stage with the software renderer into RGBA pixels (stage size).
    bool renderPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

private:
    std::shared_ptr<engine::FakeClock> clock_;
    std::unique_ptr<engine::Application> app_;
    double elapsedMs_ = 0;
};

// RGBA of one pixel of a buffer made by renderPixels.
struct Rgba {
    int r, g, b, a;
};
Rgba pixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y);

}  // namespace testing_support
