// Display tree against the raw ceiling: the same quads drawn (a) by SDL_RenderGeometry over prebuilt
// vertices, one call per run of one atlas, and (b) through the display tree and its renderer.
// Prints one line per case: CPU ms per frame of the main thread, median of the measured frames.
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "engine/Application.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

using namespace engine;

namespace {

// CPU time of the calling thread alone: time spent blocked and work done on other threads are left
// out. Only the difference of two readings means anything.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// Takes its own copy, so sorting leaves the caller's samples in order. An even count gives the
// upper middle value: 60 samples yield v[30], the 31st smallest.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::shared_ptr<Texture> makeAtlas(int seed) {
    const int size = 256;
    std::vector<std::uint8_t> px(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = &px[(y * size + x) * 4];
            // The casts wrap at 256, so seed 2 at x 100 gives 260, stored as 4. The seed shifts
            // red and blue to make the atlases differ.
            p[0] = static_cast<std::uint8_t>(x + seed * 80);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>((x ^ y) + seed * 40);
            // Columns and rows 0 to 4 of each 64-pixel cell are transparent, leaving an opaque 59
            // by 59 square.
            p[3] = ((x % 64) > 4 && (y % 64) > 4) ? 255 : 0;
        }
    return Texture::fromPixels(size, size, std::move(px));
}

// One quad's random draw, fixed before the tree is built: atlas and cell index the cells table,
// size is the side after scaling, rotation is in radians.
struct QuadPlan {
    int atlas;
    int cell;
    float x, y, size, rotation;
    std::uint32_t tint;
};

struct Case {
    int quads;
    int atlases;
};

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a video driver already set in the environment. This has to come before
    // app.init().
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    AppSettings settings;
    settings.renderDriver = "opengl";
    settings.vsync = false;
    settings.title = "bench";
    int measured = 60, warmup = 10;
    if (argc > 1) measured = std::max(5, std::atoi(argv[1]));
    Application app(settings);
    if (!app.init()) {
        std::fprintf(stderr, "display: no renderer\n");
        return 1;
    }
    auto& renderer = static_cast<SdlRenderer&>(app.renderer());
    std::fprintf(stderr, "display: renderer %s\n", renderer.driverName().c_str());

    std::vector<std::shared_ptr<Texture>> atlases = {makeAtlas(0), makeAtlas(1), makeAtlas(2)};
    std::vector<std::vector<std::shared_ptr<Texture>>> cells(3);
    // Cells share their atlas's texture, four to a row: cell 6 starts at x 128, y 64.
    for (int a = 0; a < 3; ++a)
        for (int c = 0; c < 16; ++c)
            cells[a].push_back(Texture::fromTexture(atlases[a], Rect{float(c % 4) * 64, float(c / 4) * 64, 64, 64}));

    const Case cases[] = {{500, 1}, {2000, 1}, {10000, 1}, {500, 3}, {2000, 3}, {10000, 3}};
    for (const auto& cs : cases) {
        // Reseeding for each case, with the braces below fixing the order of the draws, gives
        // cases of equal quad count the same geometry; they differ only in atlas. Tint channels
        // stay within 128 to 255.
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> ux(0, 640), uy(0, 960), us(32, 64), ur(0, 6.28f);
        std::vector<QuadPlan> plans;
        for (int i = 0; i < cs.quads; ++i)
            plans.push_back({i % cs.atlases, static_cast<int>(rng() % 16), ux(rng), uy(rng), us(rng), ur(rng),
                             static_cast<std::uint32_t>(0x808080u | (rng() & 0x7F7F7F))});

        // (b) the tree: ten layers of images.
        auto& stage = app.stage();
        // The previous case's layers must go first, or their quads would be drawn and timed here
        // too.
        stage.removeChildren(0, -1, true);
        std::vector<std::shared_ptr<Sprite>> layers;
        for (int l = 0; l < 10; ++l) {
            layers.push_back(Sprite::create());
            stage.addChild(layers.back());
        }
        for (int i = 0; i < cs.quads; ++i) {
            const auto& s = plans[i];
            auto img = Image::create(cells[s.atlas][s.cell]);
            img->setPivotX(32);
            img->setPivotY(32);
            img->setPosition(s.x, s.y);
            img->setScale(s.size / 64);
            img->setRotation(s.rotation);
            img->setColour(s.tint);
            // Spreads the quads evenly while keeping plan order: of 500, numbers 0 to 49 go to
            // layer 0 and 450 to 499 to layer 9.
            layers[i * 10 / cs.quads]->addChild(img);
        }

        // (a) the same quads as prebuilt vertices, from one frame of the tree (same geometry, same order).
        app.render();
        const RenderBatch& built = app.lastBatch();
        // Copies, so the renders inside the loop cannot alter what the raw pass draws.
        std::vector<Vertex> verts = built.vertices();
        std::vector<int> indices = built.indices();
        std::vector<DrawRun> runs = built.runs();

        std::vector<double> raw, tree;
        int draws = 0;
        for (int f = 0; f < warmup + measured; ++f) {
            double t0 = threadCpuMs();
            renderer.clear();
            // Indices count from their run's first vertex, hence the offset on both pointers.
            for (const auto& r : runs)
                renderer.drawGeometry(r.texture, verts.data() + r.firstVertex, int(r.vertexCount),
                                      indices.data() + r.firstIndex, int(r.indexCount));
            renderer.present();
            // Finishing inside each timed span keeps one pass's pending work out of the other's
            // figure.
            renderer.finish();
            double t1 = threadCpuMs();
            app.render();
            renderer.finish();
            double t2 = threadCpuMs();
            draws = app.drawCalls();
            if (f >= warmup) {
                raw.push_back(t1 - t0);
                tree.push_back(t2 - t1);
            }
        }
        double r = median(raw), t = median(tree);
        std::printf("display quads=%d atlases=%d raw_ms=%.3f tree_ms=%.3f ratio=%.3f draws=%d\n", cs.quads,
                    cs.atlases, r, t, r > 0 ? t / r : 0.0, draws);
        std::fflush(stdout);
    }
    return 0;
}
