/*
 * Builds a framed portrait from two pictures: a frame chosen by quality and the portrait set over
 * it. The first box built fills two shared arrays, one with the atlas pictures and one with
 * reduced copies averaged pixel by pixel on the CPU. Later boxes pick from these arrays by quality
 * and type, so they cost no further scaling. The glow filter belongs to each box and acts on the
 * frame picture alone.
 */
#include "ui/ParticleBox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/TextureAtlas.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "utils/ResetRegistry.h"

namespace {

// The order is the quality order: entry i serves quality i + 1, and the texture arrays use the
// same index.
constexpr std::string_view kFrames[6] = {"bg_headbigwhite",  "bg_headbiggreen",  "bg_headbigblue",
                                         "bg_headbigpurple", "bg_headbigorange", "bg_headbiggold"};
constexpr float kSmallLift = 9;
constexpr float kBigLift = 17;

const bool kParticleBoxFresh = ResetRegistry::atFresh("ParticleBox", &ParticleBox::reset);

// The whole picture (its trim frame included) scaled to size x size by averaging the source pixels
// that fall on each target pixel, colours weighted by their alpha so that transparent pixels do not
// darken the edges. The empty texture when the picture has no pixels.
std::shared_ptr<engine::Texture> scaledCopy(const std::shared_ptr<engine::Texture>& source, int size) {
    if (!source || source->isEmpty() || !source->data()) return engine::Texture::empty();
    auto& data = *source->data();
    const auto& pixels = data.pixels();
    if (pixels.empty()) return engine::Texture::empty();

    const int fullW = static_cast<int>(std::ceil(source->width()));
    const int fullH = static_cast<int>(std::ceil(source->height()));
    const auto& region = source->region();
    // A trimmed picture stores its frame origin as a negative offset: a frame x of -3 gives offX
    // 3, so column 3 of the full picture reads column 0 of the region.
    const int offX = source->frame() ? static_cast<int>(-source->frame()->x) : 0;
    const int offY = source->frame() ? static_cast<int>(-source->frame()->y) : 0;
    // The picture's pixel at (x, y) of its full size; transparent outside the region.
    auto at = [&](int x, int y, int channel) -> int {
        const int rx = x - offX, ry = y - offY;
        if (rx < 0 || ry < 0 || rx >= static_cast<int>(region.width) || ry >= static_cast<int>(region.height)) return 0;
        const int dx = static_cast<int>(region.x) + rx, dy = static_cast<int>(region.y) + ry;
        if (dx < 0 || dy < 0 || dx >= data.width() || dy >= data.height()) return 0;
        // Four bytes make one pixel, with the alpha in channel 3. The region's origin has been
        // added, because the pixel data may be a whole atlas page.
        return pixels[(static_cast<size_t>(dy) * data.width() + dx) * 4 + channel];
    };

    std::vector<std::uint8_t> out(static_cast<size_t>(size) * size * 4, 0);
    for (int ty = 0; ty < size; ++ty) {
        // Integer bounds share out the source without gaps when shrinking. With fullH 100 and size
        // 92, row 0 covers source row 0 and row 91 covers rows 98 and 99. The max keeps at least
        // one row when enlarging, so n is never 0 below.
        const int y0 = ty * fullH / size, y1 = std::max(y0 + 1, (ty + 1) * fullH / size);
        for (int tx = 0; tx < size; ++tx) {
            const int x0 = tx * fullW / size, x1 = std::max(x0 + 1, (tx + 1) * fullW / size);
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const double alpha = at(x, y, 3);
                    r += at(x, y, 0) * alpha;
                    g += at(x, y, 1) * alpha;
                    b += at(x, y, 2) * alpha;
                    a += alpha;
                    ++n;
                }
            auto* p = &out[(static_cast<size_t>(ty) * size + tx) * 4];
            // Colour is divided by the summed alpha, but alpha by the pixel count. One opaque
            // white pixel among three transparent ones gives colour 255 and alpha 64. Where a is 0
            // the colour stays at the zeros the buffer began with, which avoids a division by
            // zero.
            if (a > 0) {
                p[0] = static_cast<std::uint8_t>(std::lround(r / a));
                p[1] = static_cast<std::uint8_t>(std::lround(g / a));
                p[2] = static_cast<std::uint8_t>(std::lround(b / a));
            }
            p[3] = static_cast<std::uint8_t>(std::lround(a / n));
        }
    }
    return engine::Texture::fromPixels(size, size, std::move(out));
}

}  // namespace

// Clearing the flag makes the next constructor fill both arrays again; boxes already built keep
// the textures their images hold.
void ParticleBox::reset() {
    bigTextures = {};
    textures = {};
    hasInit = false;
}

void ParticleBox::initTextures() {
    if (hasInit) return;
    auto atlas = Assets::getAtlas(R::ATLAS_UI_2);
    for (size_t i = 0; i < 6; ++i) {
        // A picture that is not found gives the empty texture in both arrays, so neither holds a
        // null entry after this.
        auto big = atlas ? atlas->getTexture(kFrames[i]) : nullptr;
        bigTextures[i] = big ? big : engine::Texture::empty();
        textures[i] = scaledCopy(big, BOX_SIZE);
    }
    hasInit = true;
}

// The portrait may be null, which leaves a nameless, untouchable frame. Otherwise it is added
// after the frame so that it draws on top, and it is placed once, from its size at this moment.
ParticleBox::ParticleBox(std::shared_ptr<engine::Image> portrait, int quality, int boxType)
    : particle(std::move(portrait)), level(quality), type(boxType) {
    glow = std::make_shared<engine::GlowFilter>(0xFFFF00, 5.0f, 5.0f);
    initTextures();

    // A quality outside 1..6 draws the white frame.
    const size_t index = quality >= 1 && quality <= 6 ? static_cast<size_t>(quality - 1) : 0;
    gImage = engine::Image::create(type == TYPE_BIG ? bigTextures[index] : textures[index]);
    gImage->setName(particle ? particle->name() : std::string());
    gImage->setTouchable(particle && particle->touchable());
    addChild(gImage);

    if (!particle) return;
    const engine::Point at = portraitPlace(*gImage, *particle, type);
    particle->setPosition(at.x, at.y);
    addChild(particle);
}

// In a small 92 x 92 frame at (0, 0), an 80 x 70 portrait lands at x = (92 - 80) / 2 = 6 and y =
// 92 - 9 - 70 = 13.
engine::Point ParticleBox::portraitPlace(const engine::DisplayObject& frame, const engine::DisplayObject& portrait,
                                         int type) {
    const float lift = type == TYPE_BIG ? kBigLift : kSmallLift;
    return {frame.x() + (frame.width() - portrait.width()) / 2, frame.y() + frame.height() - lift - portrait.height()};
}

void ParticleBox::createGlow() {
    gImage->setFilter(glow);
}

void ParticleBox::removeGlow() {
    gImage->setFilter(nullptr);
}
