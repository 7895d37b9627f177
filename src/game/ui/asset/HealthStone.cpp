/*
 * Builds the one pickup here that can be dragged and heals the hero who reaches it: health first,
 * then the floating number and the sound, and last the clearing of the hero's cell.
 */
#include "ui/asset/HealthStone.h"

#include "engine/TextField.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/screens/battlescreen/AssetsLayer.h"
#include "ui/screens/battlescreen/BattleState.h"

namespace {
constexpr std::uint32_t kHealColour = 0x09C7F7;
}  // namespace

HealthStone::HealthStone() : Asset(R::ASSET_HEALTH_STONE, R::ASSET_HEALTH_STONE, R::ATLAS_WEAPON, true) {
    canTouch = true;
    canDrag = true;
}

void HealthStone::pickUp(const std::shared_ptr<Character>& hero) {
    if (!hero) return;
    // setHealth takes a change, not a new total, and cuts it at the maximum; the number shown is
    // the stone's full value.
    hero->setHealth(value);
    auto text = engine::TextField::create(192, 40, "+" + std::to_string(value), "Verdana", 32, kHealColour);
    text->setHAlign(engine::HAlign::Center);
    text->setVAlign(engine::VAlign::Center);
    Misc::popUpText({static_cast<float>(hero->x()) - R::GRID_SIZE / 2.0f, static_cast<float>(hero->y())}, text);
    Misc::playSound(R::MP3_BOTTLE_PICK);
    if (auto layer = BattleState::assetsLayer.lock()) layer->removeByPos(hero->locX(), hero->locY());
}
