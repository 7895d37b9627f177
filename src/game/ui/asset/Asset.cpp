/*
 * Puts a token on the battle grid, lets it follow the finger and settles what a drop means. A drop
 * on a cell where a hero is found sends a pick-up action, and any other drop returns the token to
 * its stored cell. Removal goes through the die flag, set here either at once or when the
 * vanishing animation ends. The hooks in BattleState are optional and are tested before each call.
 */
#include "ui/asset/Asset.h"

#include <cmath>

#include "Game.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/battlescreen/BattleState.h"

namespace {

engine::Juggler* frameClock() { return Game::game && Game::game->app ? &Game::game->app->juggler() : nullptr; }

constexpr double kVanishSeconds = 0.2;
constexpr float kVanishScale = 3;
constexpr float kHalfCell = R::GRID_SIZE / 2.0f;

// Halves go up.
int nearest(double value) { return static_cast<int>(std::floor(value + 0.5)); }

}  // namespace

Asset::Asset(std::string_view kind, std::string_view picture, std::string_view atlas, bool touchable) {
    name = std::string(kind);
    assetName = std::string(kind);
    assetImg = draw(picture, atlas, touchable);
}

// Changes the touch name and the picture's name together. assetName keeps the original kind, which
// is what pickUp sends.
void Asset::setTouchImageName(std::string_view touchName) {
    name = std::string(touchName);
    if (assetImg) assetImg->setName(name);
}

void Asset::disappear() {
    if (vanishing_) return;
    vanishing_ = true;
    auto* clock = frameClock();
    if (!clock) {
        die = true;
        return;
    }
    // The holder scales about the middle of the cell, so the token grows in place.
    setScaleX(scaleX());  // makes the holder
    // The tween needs handleCenter, so the holder has to be made first.
    clock->tween(handleCenter, kVanishSeconds)->scaleTo(kVanishScale);
    auto fade = clock->tween(container, kVanishSeconds);
    fade->fadeTo(0);
    // The weak pointer keeps the pending tween from prolonging the token's life.
    fade->onComplete = [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->die = true;
    };
}

void Asset::resetPosition() {
    if (BattleState::setAssetDeps) BattleState::setAssetDeps(0);
    const int column = nearest((x() - R::CHARACTER_EXCURSION) / static_cast<double>(R::GRID_SIZE));
    // The inverse of the formula in forward: rows count upwards and y downwards. Three cells down
    // with currentGridRow 5 gives 10 - (3 + 1) + 5 = 11, and forward turns 11 back into 9 - (11 -
    // 5) = 3 cells.
    const int row = 10 - (nearest(y() / static_cast<double>(R::GRID_SIZE)) + 1) + UserData::currentGridRow;
    // Wherever it was dropped, in the drag zone or beside it.
    if (auto hero = Misc::checkPosHero({column, row})) {
        // The new cell is stored before pickUp, which sends loc along with the action.
        setLocX(column);
        setLocY(row);
        pickUp(hero);
        return;
    }
    move(locX(), locY());
}

void Asset::pickUp(const std::shared_ptr<Character>& hero) {
    if (BattleState::sendDonAction) BattleState::sendDonAction(R::ACTION_TYPE_PICKUP, hero, assetName, loc);
}

void Asset::forward() {
    const float toY = static_cast<float>((9 - (locY() - UserData::currentGridRow)) * R::GRID_SIZE);
    if (auto* clock = frameClock()) clock->tween(container, R::TIMER_SCROLL)->animate(R::ANIMATE_Y, toY);
    else setY(static_cast<int>(toY));
    // A token below the current bottom row is marked dead straight away, without waiting for the
    // slide.
    if (locY() < UserData::currentGridRow) die = true;
}

void Asset::followTouch() {
    if (BattleState::setAssetDeps) BattleState::setAssetDeps(1);
    if (!MainData::touch) return;
    // Half a cell is taken off so that the finger stays over the middle of the token.
    setX(static_cast<int>(MainData::touch->globalX - kHalfCell));
    setY(static_cast<int>(MainData::touch->globalY - kHalfCell));
}
