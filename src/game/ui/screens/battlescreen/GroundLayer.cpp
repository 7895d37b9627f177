#include "ui/screens/battlescreen/GroundLayer.h"

#include "engine/Image.h"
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
