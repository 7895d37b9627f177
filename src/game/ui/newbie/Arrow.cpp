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

namespace {

// One pulse on the pointer's own clock, the next one chained from its end. The chain holds the clock
// and the picture weakly, so it stops once the pointer has released them.
void pulseOn(const std::weak_ptr<engine::Juggler>& clock, const std::weak_ptr<engine::Image>& picture, bool first) {
    auto c = clock.lock();
    auto hand = picture.lock();
    if (!c || !hand) return;
    auto in = c->tween(hand, kHalfPulse);
    in->scaleTo(kShrunk).animate("x", kNudge);
    if (first) in->animate("y", 0);
    in->onComplete = [clock, picture] {
        auto c2 = clock.lock();
        auto h2 = picture.lock();
        if (!c2 || !h2) return;
        auto out = c2->tween(h2, kHalfPulse);
        out->scaleTo(1).animate("x", 0);
        out->onComplete = [clock, picture] { pulseOn(clock, picture, false); };
    };
}

}  // namespace

void Arrow::pulse(bool first) { pulseOn(clock_, hand, first); }

void Arrow::dispose() {
    if (clock_) {
        if (Game::game && Game::game->app) Game::game->app->juggler().remove(clock_.get());
        clock_->purge();
        clock_.reset();
    }
    GameObject::dispose();
}
