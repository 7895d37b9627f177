// Drawing the same 200 Chinese labels every frame: through the text cache against rendering each
// label anew. The cached path must make at most one texture (one upload) per new label.
// Then a megabyte of text without a break, laid out and shown in a dialog-sized box: its time, and the
// bytes the layout keeps, which must stay a small multiple of the text.
#include "engine/Application.h"
#include "engine/Sprite.h"
#include "engine/TextCache.h"
#include "engine/TextField.h"
#include "engine/TextLayout.h"

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kLabels = 200;
constexpr int kFrames = 120;

std::string labelText(int i) {
    static const char* const words[] = {"齐天大圣", "金币", "灵石", "英雄馆", "炼丹炉", "竞技场", "任务", "邮件"};
    return std::string(words[i % 8]) + " " + std::to_string(i) + " 级";
}

void fill(Sprite& layer) {
    for (int i = 0; i < kLabels; ++i) {
        auto label = TextField::create(150, 24, labelText(i), "Verdana", 16, 0xffffff);
        label->setPosition(static_cast<float>(i % 4) * 160, static_cast<float>(i / 4) * 19);
        layer.addChild(label);
    }
}

struct Result {
    double msPerFrame;
    std::uint64_t renders;
};

Result runCached(Application& app) {
    TextCache::instance().clear();
    TextCache::instance().resetStats();
    auto layer = Sprite::create();
    app.stage().addChild(layer);
    fill(*layer);
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) {
        app.step();
        app.render();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    layer->removeFromParent(true);
    return {ms / kFrames, TextCache::instance().stats().renders};
}

Result runUncached(Application& app) {
    TextCache::instance().clear();
    TextCache::instance().resetStats();
    auto layer = Sprite::create();
    app.stage().addChild(layer);
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) {
        // Every label made and rasterised again, as without a cache.
        layer->removeChildren(0, -1, true);
        TextCache::instance().clear();
        fill(*layer);
        app.step();
        app.render();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    layer->removeFromParent(true);
    return {ms / kFrames, TextCache::instance().stats().renders};
}

// A megabyte without a line break, as a broken answer shown in a dialog would be: laid out once, then
// shown in a dialog's message box and drawn. The layout must keep a few bytes a line, not the text.
struct LongText {
    const char* name;
    std::string text;
};

std::vector<LongText> longTexts() {
    std::string cjk, lt, amp;
    while (cjk.size() < (1u << 20)) cjk += "齐天大圣";
    return {{"latin", std::string(1u << 20, 'a')},
            {"chinese", cjk},
            {"angles", std::string(1u << 20, '<') + ">"},
            {"ampersands", std::string(1u << 20, '&')}};
}

long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

bool runLongTexts(Application& app) {
    bool ok = true;
    for (const auto& c : longTexts()) {
        TextFormat format;
        format.size = 20;
        const auto t0 = std::chrono::steady_clock::now();
        const TextLayout layout = TextLayout::make(c.text, format, 400, 210);
        const double layoutMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

        auto field = TextField::create(400, 210, c.text, "Verdana", 20, 0xffffff);
        app.stage().addChild(field);
        const auto t1 = std::chrono::steady_clock::now();
        app.step();
        app.render();
        const double shownMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
        field->removeFromParent(true);

        const bool linear = layout.bytesHeld() < 8 * c.text.size();
        ok = ok && linear;
        std::printf("long text %-10s bytes=%zu lines=%zu held_bytes=%zu layout_ms=%.1f shown_ms=%.1f %s\n", c.name,
                    c.text.size(), layout.lines().size(), layout.bytesHeld(), layoutMs, shownMs,
                    linear ? "PASS" : "FAIL");
    }
    // The notice ticker lays a notice out on one line as wide as the text, and draws it in tiles.
    std::string notice;
    while (notice.size() < (1u << 20)) notice += "新服开启，登录即送体力！";
    auto ticker = TextField::create(static_cast<float>(notice.size()) * 20, 30, notice, "Verdana", 20, 0xffffff);
    ticker->setHAlign(HAlign::Left);
    const auto t0 = std::chrono::steady_clock::now();
    ticker->setBoxSize(ticker->textWidth() + 10, 30);
    const double layoutMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    app.stage().addChild(ticker);
    const auto t1 = std::chrono::steady_clock::now();
    app.step();
    app.render();
    const double shownMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
    ticker->removeFromParent(true);
    std::printf("long text ticker     bytes=%zu width=%.0f layout_ms=%.1f shown_ms=%.1f\n", notice.size(),
                ticker->boxWidth(), layoutMs, shownMs);
    std::printf("long text peak resident %ld kB\n", peakResidentKb());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    AppSettings settings = AppSettings::fromArgs(argc, argv);
    settings.headless = true;
    Application app(settings);
    if (!app.init()) {
        std::fprintf(stderr, "cannot start the application\n");
        return 1;
    }
    const Result cached = runCached(app);
    const Result fresh = runUncached(app);
    std::printf("labels %d, frames %d\n", kLabels, kFrames);
    std::printf("cached:   %.3f ms/frame, %llu texts rendered (%.2f per label)\n", cached.msPerFrame,
                static_cast<unsigned long long>(cached.renders), static_cast<double>(cached.renders) / kLabels);
    std::printf("uncached: %.3f ms/frame, %llu texts rendered\n", fresh.msPerFrame,
                static_cast<unsigned long long>(fresh.renders));
    std::printf("ratio uncached/cached: %.1f\n", fresh.msPerFrame / cached.msPerFrame);
    const bool ok = cached.renders <= static_cast<std::uint64_t>(kLabels);
    std::printf("%s: at most one render per new label\n", ok ? "PASS" : "FAIL");
    const bool longOk = runLongTexts(app);
    return ok && longOk ? 0 : 1;
}
