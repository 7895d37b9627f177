#include "ui/screens/battlescreen/BattleObject.h"

#include "Game.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/TouchEvent.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/battlescreen/BattleState.h"

namespace {
// Columns are 95 points apart, one less than a cell's box.
constexpr int kColumnStep = 95;
// A double tap is a second release while the window, opened at 30 by a tap, is still open.
// The drag zone: a dropped object outside it goes back to its cell.
constexpr int kDragLeft = R::CHARACTER_EXCURSION;
constexpr int kDragRight = 5 * R::GRID_SIZE + R::CHARACTER_EXCURSION;
constexpr int kDragTop = 5 * R::GRID_SIZE;
constexpr int kDragBottom = 8 * R::GRID_SIZE;

engine::Juggler* juggler() { return Game::game && Game::game->app ? &Game::game->app->juggler() : nullptr; }


}  // namespace

BattleObject::BattleObject() : PolledTouchHandler(false, false, false) {}

void BattleObject::setLocX(int column) {
    loc.x = column;
    setTruePosition();
}

void BattleObject::setLocY(int row) {
    loc.y = row;
    setTruePosition();
}

void BattleObject::setTruePosition() {
    if (setTruePositionFun) (this->*setTruePositionFun)();
}

void BattleObject::formationSetTruePosition() {
    setX(loc.x * kColumnStep + R::CHARACTER_EXCURSION);
    setY((9 - loc.y) * R::GRID_SIZE + R::GRID_PLUS_Y);
}

void BattleObject::battleSetTruePosition() {
    setX(loc.x * kColumnStep + R::CHARACTER_EXCURSION);
    setY((9 - (loc.y - UserData::currentGridRow)) * R::GRID_SIZE);
}

double BattleObject::move(int column, int row, double seconds) {
    z = 1;
    const float toX = static_cast<float>(column * kColumnStep + R::CHARACTER_EXCURSION);
    const float toY = static_cast<float>((9 - (row - UserData::currentGridRow)) * R::GRID_SIZE);
    loc = {column, row};
    auto* j = juggler();
    if (!j) {
        // No frame clock: the walk is over at once.
        if (column >= 0) setX(static_cast<int>(toX));
        if (row >= 0) setY(static_cast<int>(toY));
        z = 0;
        return seconds;
    }
    auto walk = j->tween(container, seconds);
    if (column >= 0) walk->animate(R::ANIMATE_X, toX);
    if (row >= 0) walk->animate(R::ANIMATE_Y, toY);
    walk->onComplete = [self = weak_from_this()] {
        if (auto object = std::static_pointer_cast<BattleObject>(self.lock())) object->z = 0;
    };
    return seconds;
}

void BattleObject::resetPosition() {
    const int px = x();
    const int py = y();
    if (px > kDragRight || px < kDragLeft || py > kDragBottom || py < kDragTop) move(locX(), locY());
}

void BattleObject::followTouch() {
    if (!MainData::touch) return;
    setX(static_cast<int>(MainData::touch->globalX - width() / 2));
    setY(static_cast<int>(MainData::touch->globalY - height() / 2));
}

void BattleObject::stopDrag() {
    Misc::playSound(R::MP3_HERO_DROP);
    hasDrag = false;
    resetPosition();
}

GameObject::Children* BattleObject::addChild(const std::shared_ptr<GameObject>& child) {
    if (!child || child->name.empty() || childrens.containsKey(child->name)) return nullptr;
    child->container->setPosition(-child->width() / 2, -child->height() / 2);
    // The display refuses a node's own container or an ancestor's: so does the tree.
    if (!holder().addChild(child->container)) return nullptr;
    childrens.put(child->name, child);
    return &childrens;
}

GameObject::Children* BattleObject::removeChild(const std::shared_ptr<GameObject>& child) {
    if (!child || child->name.empty() || childrens.get(child->name) != child) return nullptr;
    // Kept alive while it is let go: the map may hold the last reference.
    const auto keep = child;
    childrens.remove(keep->name);
    keep->container->removeFromParent();
    return &childrens;
}

int BattleObject::update() {
    // A finished mission battle takes no touches; formation boards on the home screen still do.
    const bool over = MainData::gStatus == R::STATE_SCREEN_BATTLE && BattleState::isOver;
    pollTouch(name, !over && !name.empty());
    return GameObject::update();
}
