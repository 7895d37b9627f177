/*
 * Keeps at most one current tap catcher through a weak pointer and replaces it once it is dying or
 * released.
 */
#include "ui/button/MaskButton.h"

#include "Game.h"
#include "manager/R.h"
#include "ui/button/HotSpot.h"
#include "ui/screens/GameScreen.h"

MaskButton::MaskButton() {
    hot_spot::build(*this, "MaskButton", R::SCREEN_WIDTH, R::SCREEN_HEIGHT);
    clickHandler = [this] {
        // Runs a copy, because the function may call show() and so overwrite clickFun while it is
        // executing.
        auto fn = clickFun;
        if (fn) fn();
        die = true;
        // The function may already have put another catcher in place, which must not be forgotten
        // here.
        if (instance_.lock().get() == this) instance_.reset();
    };
}

std::shared_ptr<MaskButton> MaskButton::getInstance() {
    auto catcher = instance_.lock();
    if (catcher && !catcher->die && !catcher->isReleased()) return catcher;
    catcher = std::make_shared<MaskButton>();
    instance_ = catcher;
    if (Game::game && Game::game->currentScreen) Game::game->currentScreen->addChild(catcher);
    return catcher;
}

void MaskButton::show(std::function<void()> fn) {
    getInstance()->clickFun = std::move(fn);
}

void MaskButton::clearInstance() {
    if (auto catcher = instance_.lock()) catcher->die = true;
    instance_.reset();
}
