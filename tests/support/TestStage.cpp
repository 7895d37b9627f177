/*
 * Runs a headless application by hand: each frame advances a fake clock, then steps and renders
 * the application. Touches are queued and delivered by the frame that follows, and the calls that
 * take a name first search the stage's tree and then touch the centre of the node found. Pictures
 * come from a separate offscreen renderer that draws the current tree without advancing time.
 */
#include "support/TestStage.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "engine/Renderer.h"
#include "engine/RenderSupport.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"

namespace testing_support {

using engine::Point;

TestStage::TestStage(int windowWidth, int windowHeight) : clock_(std::make_shared<engine::FakeClock>()) {
    engine::AppSettings s;
    s.headless = true;
    s.windowWidth = windowWidth;
    s.windowHeight = windowHeight;
    app_ = std::make_unique<engine::Application>(s, clock_);
    app_->init();
}

TestStage::~TestStage() = default;

void TestStage::runFrames(int n) {
    for (int i = 0; i < n; ++i) {
        double before = elapsedMs_;
        elapsedMs_ += 1000.0 / 60.0;
        // The clock takes whole milliseconds, so it advances by the difference of the rounded-down
        // totals: 16, 17 and 17 for the first three frames, 50 in all. Rounding each frame alone
        // would drift. The small addition stops a sum such as 49.9999999 from counting as 49.
        clock_->advance(static_cast<std::int64_t>(std::floor(elapsedMs_ + 1e-6)) -
                        static_cast<std::int64_t>(std::floor(before + 1e-6)));
        app_->step();
        app_->render();
    }
}

// Rounds to the nearest frame, so 0.6 seconds is 36 frames even if the product lands just below
// that.
void TestStage::runSeconds(double seconds) { runFrames(static_cast<int>(std::lround(seconds * 60.0))); }

bool TestStage::runUntilReal(const std::function<bool()>& done, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // The condition is tested only after a frame, so a limit of zero seconds returns false
        // without testing it. Fake time still advances by one frame per pass, however long the
        // pass really takes.
        runFrames(1);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void TestStage::press(Point p) {
    app_->queueTouch(engine::TouchPhase::Began, p);
    runFrames(1);
}

void TestStage::move(Point p) {
    app_->queueTouch(engine::TouchPhase::Moved, p);
    runFrames(1);
}

void TestStage::release(Point p) {
    app_->queueTouch(engine::TouchPhase::Ended, p);
    runFrames(1);
}

void TestStage::tap(Point p) {
    press(p);
    release(p);
}

void TestStage::drag(Point from, Point to, int moves) {
    press(from);
    // The last move lands on the end point: from 0 to 100 in 4 moves gives 25, 50, 75 and 100.
    // With zero moves the loop is skipped and the finger lifts at the end point directly.
    for (int i = 1; i <= moves; ++i)
        move({from.x + (to.x - from.x) * static_cast<float>(i) / static_cast<float>(moves),
              from.y + (to.y - from.y) * static_cast<float>(i) / static_cast<float>(moves)});
    release(to);
}

bool TestStage::pressOn(const std::string& name) {
    auto n = find(name);
    if (!n) return false;
    press(centreOf(*n));
    return true;
}

bool TestStage::releaseOn(const std::string& name) {
    auto n = find(name);
    if (!n) return false;
    // The node is looked up at the time of release, so the finger lifts where the node is now,
    // even if it moved since the press.
    release(centreOf(*n));
    return true;
}

bool TestStage::tapOn(const std::string& name) {
    auto n = find(name);
    if (!n) return false;
    // The centre is taken once, so press and release hit the same point even if the press moves or
    // removes the node.
    tap(centreOf(*n));
    return true;
}

namespace {
void collect(const std::shared_ptr<engine::DisplayObject>& o, const std::string& name, bool all,
             std::vector<std::shared_ptr<engine::DisplayObject>>& out) {
    // When one match is enough, this ends the remaining branches as soon as something is found.
    // Otherwise the search also goes on below a match, so nested nodes of the same name are
    // collected, parents first.
    if (!o || (!all && !out.empty())) return;
    if (o->name() == name) {
        out.push_back(o);
        if (!all) return;
    }
    if (o->isContainer())
        for (const auto& c : static_cast<engine::Sprite&>(*o).children()) collect(c, name, all, out);
}
}  // namespace

std::shared_ptr<engine::DisplayObject> TestStage::find(const std::string& name) const {
    std::vector<std::shared_ptr<engine::DisplayObject>> out;
    collect(app_->stagePtr(), name, false, out);
    return out.empty() ? nullptr : out.front();
}

std::vector<std::shared_ptr<engine::DisplayObject>> TestStage::findAll(const std::string& name) const {
    std::vector<std::shared_ptr<engine::DisplayObject>> out;
    collect(app_->stagePtr(), name, true, out);
    return out;
}

Point TestStage::centreOf(const engine::DisplayObject& object) {
    engine::Rect b = object.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
}

bool TestStage::renderPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    auto& st = stage();
    auto r = engine::SdlRenderer::offscreen(st.stageWidth(), st.stageHeight());
    if (!r) return false;
    engine::RenderBatch batch;
    engine::RenderSupport support(batch);
    // The identity matrix keeps the tree at stage coordinates, so pixel (x, y) is stage point (x,
    // y) whatever the window size.
    support.renderTree(st, engine::Matrix{});
    r->drawFrame(batch);
    bool ok = r->readPixels(rgba, width, height);
    return ok;
}

bool TestStage::saveScreenshot(const std::string& file) {
    const auto path = std::filesystem::current_path() / "screenshots" / file;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    return screenshot(path.string());
}

bool TestStage::screenshot(const std::string& pngPath) {
    auto& st = stage();
    auto r = engine::SdlRenderer::offscreen(st.stageWidth(), st.stageHeight());
    if (!r) return false;
    engine::RenderBatch batch;
    engine::RenderSupport support(batch);
    support.renderTree(st, engine::Matrix{});
    r->drawFrame(batch);
    std::filesystem::path p(pngPath);
    // A bare file name has no parent folder, and there is nothing to create for it.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    return r->savePng(pngPath);
}

Rgba pixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    // Rows follow each other without padding, four bytes per pixel: with width 640, pixel (5, 2)
    // starts at (2 * 640 + 5) * 4 = 5140. The position is not checked, so it must lie inside the
    // picture.
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace testing_support
