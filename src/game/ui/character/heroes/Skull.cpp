#include "ui/character/heroes/Skull.h"

#include "manager/R.h"

Skull::Skull(std::string_view heroName, TapFunction onClick) : onClick_(std::move(onClick)) {
    name = std::string(heroName) + "_skull";
    // draw centres the picture on the holder, which stands on the middle of the token's cell box.
    if (auto picture = draw(R::HERO_SKULL, R::ATLAS_HERO, true)) picture->setName(name);
}

void Skull::onClickHandler() {
    if (onClick_) onClick_();
}
