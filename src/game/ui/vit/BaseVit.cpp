/*
 * Chooses the atlas for an evolution item from its picture name and leaves the drawing itself to
 * BattleObject::draw.
 */
#include "ui/vit/BaseVit.h"

#include "manager/R.h"

namespace {

bool isElixir(std::string_view picture) {
    return picture == R::UI_GOLDEN_ELIXIR || picture == R::UI_ORANGE_ELIXIR || picture == R::UI_PURPLE_ELIXIR ||
           picture == R::UI_GREEN_ELIXIR || picture == R::UI_BLUE_ELIXIR;
}

}  // namespace

// The atlas parameter is unnamed because it is ignored; a picture isElixir doesn't list falls to
// ATLAS_WEAPON.
std::shared_ptr<engine::Image> BaseVit::draw(std::string_view picture, std::string_view, bool touchable, int dx,
                                             int dy) {
    return BattleObject::draw(picture, isElixir(picture) ? R::ATLAS_EQUIP : R::ATLAS_WEAPON, touchable, dx, dy);
}
