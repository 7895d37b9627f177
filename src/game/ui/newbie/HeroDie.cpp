/*
 * Counts the showing as soon as the overlay reaches the stage, then opens a hole over the hero's
 * cell and passes a tap there on to that hero. A hero already gone ends the hint at once.
 */
#include "ui/newbie/HeroDie.h"

#include "ui/character/heroes/Hero.h"
#include "ui/newbie/Arrow.h"

namespace {
constexpr float kCell = 96;
}

void HeroDie::init() {
    ++dieNum;
    auto hero = dieHero.lock();
    if (!hero) {
        // show() is not reached on this path, so no mask is built and layout() does not run.
        die = true;
        return;
    }
    maskAlpha = 0.5f;
    std::weak_ptr<GameObject> self = weak_from_this();
    showHole({static_cast<float>(hero->x()), static_cast<float>(hero->y()), kCell, kCell}, [self] {
        if (auto step = std::static_pointer_cast<HeroDie>(self.lock())) step->tap();
    });
}

void HeroDie::layout() {
    auto hero = dieHero.lock();
    if (!hero) {
        addExplain("guide_hero_die", 552, 80, 40, 200);
        return;
    }
    const auto x = static_cast<float>(hero->x()), y = static_cast<float>(hero->y());
    addPointerAt(x, y);
    addExplainClearOf({x, y, kCell, kCell}, "guide_hero_die", 552, 80, 40, 200);
}

void HeroDie::tap() {
    if (auto hero = dieHero.lock()) hero->onClickSckull();
    die = true;
}
