/*
 * Puts pickups and loot icons on the battle grid and animates them with chained tweens on the
 * game's frame clock. Gold and money are added to BattleState as soon as they drop, so the flight
 * to the counter is only for show, while other kinds stay on their cell. Both the pop-in and the
 * later effects scale an inner holder, and position and fade are applied to the outer container.
 * Removal mostly goes through the die flag set on a child. Rows are turned into screen heights
 * relative to UserData::currentGridRow, so that value must be advanced before forward() runs.
 */
#include "ui/screens/battlescreen/AssetsLayer.h"

#include <algorithm>

#include "Game.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/asset/Asset.h"
#include "ui/asset/AssetFactory.h"
#include "ui/screens/battlescreen/BattleObject.h"
#include "ui/screens/battlescreen/BattleState.h"

namespace {

engine::Juggler* frameClock() { return Game::game && Game::game->app ? &Game::game->app->juggler() : nullptr; }

constexpr float kHalfCell = R::GRID_SIZE / 2.0f;
// Columns are 95 points apart.
constexpr float kColumnStep = 95;

float placeX(float column) { return column * kColumnStep + R::CHARACTER_EXCURSION; }
// Rows count upwards while y grows downwards. With currentGridRow 3, row 3 lies at 9 cells and row
// 5 at 7 cells; when currentGridRow becomes 4, row 5 moves to 8 cells, one cell lower.
float placeY(float row) { return (9 - (row - static_cast<float>(UserData::currentGridRow))) * R::GRID_SIZE; }

// What scales a child about the middle of its cell: a grid object's holder, else its container.
std::shared_ptr<engine::DisplayObject> scaler(GameObject& child) {
    if (auto* object = dynamic_cast<BattleObject*>(&child)) {
        object->setScaleX(object->scaleX());  // makes the holder
        return object->handleCenter;
    }
    return child.container;
}

// Chains a tween behind another and returns the new one, so calls can be strung together. Only the
// first tween of a chain is given to the clock; the rest are reached through nextTween.
std::shared_ptr<engine::Tween> then(const std::shared_ptr<engine::Tween>& first,
                                    const std::shared_ptr<engine::DisplayObject>& target, double seconds) {
    auto next = engine::Tween::create(target, seconds);
    first->nextTween = next;
    return next;
}

}  // namespace

AssetsLayer::AssetsLayer() { name = "AssetsLayer"; }

GameObject::Children* AssetsLayer::addChild(const std::shared_ptr<GameObject>& child) {
    Children* added = GameObject::addChild(child);
    auto* clock = frameClock();
    // Without a clock the child stays at its normal size, because the shrink to 0.1 below is
    // undone only by the tweens.
    if (!added || !clock) return added;
    auto target = scaler(*child);
    target->setScale(0.1f);
    auto grow = clock->tween(target, 0.2);
    grow->scaleTo(1.5f);
    then(grow, target, 0.1)->scaleTo(1);
    return added;
}

void AssetsLayer::addAsset(std::string_view kind, const Cell& cell, int amount) {
    // Counted before the token is made, so the amount stands even if the factory knows no such
    // kind or the layer refuses the name.
    if (kind == R::ASSET_GOLD_CHEST) BattleState::goldNum += amount;
    else if (kind == R::ASSET_MONEY) BattleState::moneyNum += amount;
    auto token = AssetFactory::getInstance().create(kind);
    if (!token) return;
    token->setLocX(cell.x);
    token->setLocY(cell.y);
    token->value = amount;
    token->setTouchImageName(std::string(kind) + "_" + std::to_string(childrens.size()));
    if (kind == R::ASSET_GOLD_CHEST || kind == R::ASSET_MONEY) {
        fly(token, kind);
        return;
    }
    addChild(token);
}

void AssetsLayer::fly(const std::shared_ptr<Asset>& token, std::string_view kind) {
    Misc::playSound(R::MP3_GOLD);
    token->canTouch = false;
    if (token->assetImg) token->assetImg->setTouchable(false);
    if (!addChild(token)) return;
    auto* clock = frameClock();
    if (!clock) {
        // With no clock no flight can end, so the token is marked for removal at once.
        token->die = true;
        return;
    }
    const auto& where = kind == R::ASSET_GOLD_CHEST ? BattleState::getGoldPos : BattleState::getMoneyPos;
    auto holder = scaler(*token);
    auto shrink = engine::Tween::create(holder, 0.3);
    // The 0.5 s delay lets the 0.3 s pop-in from addChild finish first, as both scale the same
    // holder. With 0.3 s of shrinking and 0.2 s of flight, the token lasts 1 s.
    shrink->setDelay(0.5).scaleTo(0.3f);
    auto flight = then(shrink, token->container, 0.2);
    // The picture becomes a thin upright strip, a tenth of its width at full height, for the
    // flight.
    flight->onStart = [holder] {
        holder->setScaleX(0.1f);
        holder->setScaleY(1);
    };
    // The counter's text is where the picture's middle lands.
    if (where) {
        const engine::Point counter = where();
        flight->moveTo(counter.x - kHalfCell, counter.y - kHalfCell);
    }
    // The weak pointer keeps the tween from holding the token alive if it leaves the layer
    // earlier.
    flight->onComplete = [weak = std::weak_ptr<Asset>(token)] {
        if (auto t = weak.lock()) t->die = true;
    };
    clock->add(shrink);
}

GameObject::Children* AssetsLayer::addDrops(const std::shared_ptr<BattleObject>& item, engine::Point cell) {
    if (!item || item->name.empty()) return &childrens;
    // The newer icon takes the name; the older one finishes its fade on its own.
    if (auto older = childrens.get(item->name); older && older != item) childrens.remove(item->name);
    item->container->setTouchable(false);
    item->container->setPosition(placeX(cell.x), placeY(cell.y));
    // A cell between columns is cut to whole numbers here, 2.5 becoming 2; shown_ keeps the exact
    // cell for later scrolling.
    item->loc = {static_cast<int>(cell.x), static_cast<int>(cell.y)};
    // The base method is called directly, since the pop-in of this class's addChild would compete
    // with the one below for the same holder.
    if (!GameObject::addChild(item)) return &childrens;
    // Entries of icons that are gone are dropped here, so the list doesn't grow through a long
    // battle.
    shown_.erase(std::remove_if(shown_.begin(), shown_.end(), [](const Shown& s) { return s.item.expired(); }),
                 shown_.end());
    shown_.push_back({item, cell});
    auto* clock = frameClock();
    if (!clock) return &childrens;

    // Pop in, sink and shrink, bob up and back down to where it was placed, then fade out.
    auto holder = scaler(*item);
    // The bobbing is measured from the holder's own resting height, so it ends exactly where it
    // began, whatever that is.
    const float rest = holder->y();
    holder->setScale(0.1f);
    auto pop = engine::Tween::create(holder, 0.2);
    pop->scaleTo(1);
    auto sink = then(pop, holder, 0.1);
    sink->scaleTo(0.6f).animate(R::ANIMATE_Y, rest + 10);
    auto rise = then(sink, holder, 0.2);
    rise->animate(R::ANIMATE_Y, rest - 5);
    then(rise, holder, 0.2)->animate(R::ANIMATE_Y, rest);
    clock->add(pop);
    auto fade = clock->tween(item->container, 0.5);
    // The four steps above take 0.7 s in all, so the fade starts at 1 s on an icon already at rest
    // and ends at 1.5 s.
    fade->setDelay(1.0).fadeTo(0);
    fade->onComplete = [layer = std::weak_ptr<GameObject>(shared_from_this()), weak = std::weak_ptr<BattleObject>(item)] {
        auto icon = weak.lock();
        if (!icon) return;
        auto self = layer.lock();
        // An icon that still owns its name is removed through the layer. One displaced by a newer
        // icon is no longer among the children, so its picture is detached directly.
        if (self && self->childrens.get(icon->name) == icon) icon->die = true;
        else icon->container->removeFromParent();
    };
    return &childrens;
}

void AssetsLayer::removeByPos(int column, int row) {
    const Cell cell{column, row};
    for (const auto& child : childrens.values()) {
        auto token = std::dynamic_pointer_cast<Asset>(child);
        if (token && token->loc == cell) token->disappear();
    }
}

void AssetsLayer::forward() {
    for (const auto& child : childrens.values()) {
        if (auto token = std::dynamic_pointer_cast<Asset>(child)) {
            token->forward();
            continue;
        }
        auto object = std::dynamic_pointer_cast<BattleObject>(child);
        if (!object) continue;
        const auto at = std::find_if(shown_.begin(), shown_.end(),
                                     [&](const Shown& s) { return s.item.lock() == object; });
        // The exact cell wins over the whole-number loc, so an icon standing between rows keeps
        // its offset while sliding.
        const float row = at != shown_.end() ? at->cell.y : static_cast<float>(object->locY());
        if (auto* clock = frameClock()) clock->tween(object->container, R::TIMER_SCROLL)->animate(R::ANIMATE_Y, placeY(row));
        // The row equal to currentGridRow is the lowest one kept; anything under it is marked
        // while its slide is starting.
        if (row < static_cast<float>(UserData::currentGridRow)) object->die = true;
    }
}
