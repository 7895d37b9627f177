#include "ui/screens/battlescreen/GroundLayer.h"

#include <cstdint>
#include <unordered_map>

#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Juggler.h"
#include "engine/TextureAtlas.h"
#include "engine/Tween.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/GroundStrip.h"

namespace {

// The strips' pictures, bottom to top.
constexpr const char* kSuffixes[GroundLayer::kStrips] = {"_1", "_5", "_4", "_3", "_2", "_1"};

// How far the backdrop reaches past the screen on every side: more than any shake moves it.
constexpr float kBackdropBleed = 16;

// The colour most of the picture shows: its ground, beneath the specks and lines drawn on it. Black
// when it has no pixels to read.
std::uint32_t groundColourOf(const std::shared_ptr<engine::Texture>& texture) {
    if (!texture || !texture->data()) return 0x000000;
    const auto& region = texture->region();
    const int w = static_cast<int>(region.width), h = static_cast<int>(region.height);
    if (w <= 0 || h <= 0) return 0x000000;
    const auto rgba = texture->data()->copyRegion(static_cast<int>(region.x), static_cast<int>(region.y), w, h);
    std::unordered_map<std::uint32_t, int> counts;
    std::uint32_t best = 0x000000;
    int bestCount = 0;
    // Every third pixel of every third row is plenty to find the colour that fills most of it.
    for (int y = 0; y < h; y += 3) {
        for (int x = 0; x < w; x += 3) {
            const std::size_t at = (static_cast<std::size_t>(y) * w + x) * 4;
            if (at + 3 >= rgba.size() || rgba[at + 3] != 0xFF) continue;
            const std::uint32_t colour = (std::uint32_t{rgba[at]} << 16) | (std::uint32_t{rgba[at + 1]} << 8) | rgba[at + 2];
            if (const int n = ++counts[colour]; n > bestCount) {
                bestCount = n;
                best = colour;
            }
        }
    }
    return best;
}

// A missing picture gives a strip of no size, which draws nothing.
std::shared_ptr<GroundStrip> stripOf(std::shared_ptr<engine::Texture> texture, const std::string& name) {
    auto strip = GroundStrip::create(std::move(texture));
    strip->setName(name);
    strip->setTouchable(false);
    return strip;
}

}  // namespace

GroundLayer::GroundLayer() {
    name = "ground";
    container->setTouchable(false);
}

std::string GroundLayer::groundAtlas(std::string_view map) {
    if (map.empty() || map == "0") return std::string(R::ATLAS_GROUND_PLAIN);
    const auto atlas = Assets::getAtlas(map);
    if (!atlas || !atlas->getTexture(std::string(map) + "_1")) return std::string(R::ATLAS_GROUND_PLAIN);
    return std::string(map);
}

void GroundLayer::create(std::string_view map) {
    for (const auto& strip : strips_) container->removeChild(strip, true);
    strips_.clear();
    atlas_ = groundAtlas(map);
    const auto atlas = Assets::getAtlas(atlas_);
    // The screen's shake moves the ground off an edge of the screen: the ground's colour lies
    // beneath it, so that no black shows there.
    if (backdrop_) container->removeChild(backdrop_, true);
    const auto bottom = atlas ? atlas->getTexture(atlas_ + kSuffixes[0]) : nullptr;
    backdrop_ = engine::Quad::create(static_cast<float>(R::SCREEN_WIDTH) + 2 * kBackdropBleed,
                                     static_cast<float>(R::SCREEN_HEIGHT) + 2 * kBackdropBleed, groundColourOf(bottom));
    backdrop_->setName("groundBackdrop");
    backdrop_->setTouchable(false);
    backdrop_->setPosition(-kBackdropBleed, -kBackdropBleed);
    container->addChild(backdrop_);
    for (int i = 0; i < kStrips; ++i) {
        const std::string picture = atlas_ + kSuffixes[i];
        auto strip = stripOf(atlas ? atlas->getTexture(picture) : nullptr, picture);
        strip->setY(static_cast<float>((4 - i) * kStripHeight));
        container->addChild(strip);
        strips_.push_back(strip);
    }
}

void GroundLayer::scroll() {
    if (scrolling_ || strips_.empty()) return;
    scrolling_ = true;
    ++scrolls_;
    auto* clock = BattleScreen::frameClock();
    if (!clock) {
        for (const auto& strip : strips_) strip->setY(strip->y() + R::GRID_SIZE);
        scrolled();
        return;
    }
    for (size_t i = 0; i < strips_.size(); ++i) {
        auto slide = clock->tween(strips_[i], BattleState::SCROLLTIME);
        slide->animate(R::ANIMATE_Y, strips_[i]->y() + R::GRID_SIZE);
        if (i + 1 == strips_.size()) slide->onComplete = [self = std::weak_ptr<GameObject>(weak_from_this())] {
            if (auto layer = std::static_pointer_cast<GroundLayer>(self.lock())) layer->scrolled();
        };
    }
}

void GroundLayer::scrolled() {
    if (scrolls_ >= 2 && strips_.size() > 1) {
        // The bottom strip now lies below the screen: it comes back above the top with the picture
        // of the strip that is now the bottom one.
        container->removeChild(strips_.front(), true);
        strips_.erase(strips_.begin());
        auto strip = stripOf(strips_.front()->texture(), strips_.front()->name());
        strip->setY(static_cast<float>(-kStripHeight));
        container->addChild(strip);
        strips_.push_back(strip);
        scrolls_ = 0;
    }
    scrolling_ = false;
}
