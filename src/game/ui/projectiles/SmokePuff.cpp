#include "ui/projectiles/SmokePuff.h"

#include <algorithm>

#include "engine/Juggler.h"
#include "manager/R.h"
#include "utils/ResetRegistry.h"

namespace {
const bool kSmokePuffFresh = ResetRegistry::atFresh("SmokePuff", &SmokePuff::clearPool);
// Enough for every trail of a full battle frame; a larger burst makes new puffs.
constexpr size_t kPoolLimit = 512;
// Frame steps of 1/60 s do not add up exactly; a fade within this of its time has ended, as a
// tween's does.
constexpr double kEpsilon = 1e-9;
}  // namespace

SmokePuff::SmokePuff() { picture_ = draw(R::WEAPON_LITTLESMOKE, R::ATLAS_WEAPON); }

std::shared_ptr<SmokePuff> SmokePuff::take() {
    while (!pool_.empty()) {
        auto puff = std::move(pool_.back());
        pool_.pop_back();
        if (!puff || puff->isReleased()) continue;
        puff->die = false;
        puff->tickCounter = 0;
        puff->setScaleX(1);
        puff->setScaleY(1);
        puff->setRotation(0);
        puff->setAlpha(1);
        if (puff->picture_) puff->picture_->setFilter(nullptr);
        return puff;
    }
    return std::make_shared<SmokePuff>();
}

void SmokePuff::giveBack(const std::shared_ptr<SmokePuff>& puff) {
    if (!puff || puff->isReleased() || puff->fading_ || puff->container->parent() || pool_.size() >= kPoolLimit) return;
    if (pool_.capacity() == 0) pool_.reserve(kPoolLimit);
    pool_.push_back(puff);
}

void SmokePuff::clearPool() {
    pool_.clear();
    pool_.shrink_to_fit();
}

void SmokePuff::fade(float toX, float toY, float toScale, float toRotation, double seconds) {
    x_ = {static_cast<float>(x()), toX};
    y_ = {static_cast<float>(y()), toY};
    alpha_ = {alpha(), 0};
    scale_ = {scaleX(), toScale};
    setRotation(0);
    turn_ = {0, toRotation};
    seconds_ = seconds;
    elapsed_ = 0;
    fading_ = true;
    auto* clock = Projectile::clock();
    // Shares this puff's ownership: adding it costs no allocation.
    const std::shared_ptr<engine::Animatable> self(shared_from_this(), static_cast<engine::Animatable*>(this));
    if (!clock || !clock->add(self)) finish();
}

bool SmokePuff::advanceTime(double seconds) {
    if (!fading_) return false;
    elapsed_ += seconds;
    const bool ended = elapsed_ >= seconds_ - kEpsilon;
    const float t = ended || seconds_ <= 0 ? 1.0f : static_cast<float>(elapsed_ / seconds_);
    setAlpha(alpha_.at(t));
    setX(static_cast<int>(x_.at(t)));
    setY(static_cast<int>(y_.at(t)));
    setScaleX(scale_.at(t));
    setScaleY(scale_.at(t));
    setRotation(turn_.at(t));
    if (!ended) return true;
    finish();
    return false;
}

void SmokePuff::finish() {
    fading_ = false;
    if (picture_) picture_->setFilter(nullptr);
    auto self = std::static_pointer_cast<SmokePuff>(shared_from_this());
    // Out of the layer without being released, so that the next trail can show it again.
    if (auto host = Projectile::layer(); host && host->getChildByName(name) == self) host->removeRender(self);
    else container->removeFromParent();
    giveBack(self);
}
