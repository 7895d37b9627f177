#include "ui/newbie/Arrow.h"

#include <string>

#include "Game.h"
#include "engine/Application.h"
#include "engine/Juggler.h"
#include "manager/R.h"

namespace {
constexpr double kHalfPulse = 0.5;
constexpr float kShrunk = 0.8f;
constexpr float kNudge = 10;
}  // namespace

Arrow::Arrow(int direction) : direction(direction) {
    name = std::string(R::NEWBIE_ARROW);
    container->setTouchable(false);
    hand = draw(R::NEWBIE_GUIDHAND, R::ATLAS_NEWBI, false);
    if (!hand) return;
    const float w = hand->width(), h = hand->height();
    handWidth_ = w;
    // Scaling about a point above and left of the picture makes the pulse sweep towards the target.
    hand->setPivotX(-w / 2);
    hand->setPivotY(-h / 2);
    hand->setPosition(0, h / 2);
    if (Game::game && Game::game->app) {
        clock_ = std::make_shared<engine::Juggler>();
        Game::game->app->juggler().add(clock_);
        pulse(true);
    }
}

Arrow::~Arrow() {
    if (clock_ && Game::game && Game::game->app) Game::game->app->juggler().remove(clock_.get());
}

float Arrow::width() { return handWidth_; }

void Arrow::pulse(bool first) {
    if (!clock_ || !hand || isReleased()) return;
    std::weak_ptr<GameObject> self = weak_from_this();
    auto in = clock_->tween(hand, kHalfPulse);
    in->scaleTo(kShrunk).animate("x", kNudge);
    if (first) in->animate("y", 0);
    in->onComplete = [self] {
        auto arrow = std::static_pointer_cast<Arrow>(self.lock());
        if (!arrow || !arrow->clock_ || arrow->isReleased()) return;
        auto out = arrow->clock_->tween(arrow->hand, kHalfPulse);
        out->scaleTo(1).animate("x", 0);
        out->onComplete = [self] {
            if (auto a = std::static_pointer_cast<Arrow>(self.lock())) a->pulse(false);
        };
    };
}

void Arrow::dispose() {
    if (clock_) {
        if (Game::game && Game::game->app) Game::game->app->juggler().remove(clock_.get());
        clock_->purge();
    }
    GameObject::dispose();
}
