/*
 * Draws the friend row and the parts that application rows reuse. drawSelf stores the record in
 * heroData, then drawPlayer sets recordId and draws the background, the portrait and the race, and
 * last come the name and level line. Both fields have to be set before drawBg runs, so a row class
 * that calls drawPlayer must store its record first.
 */
#include "ui/screens/homescreen/drawItem/FriendListItem.h"

#include <string>

#include "data/HeroData.h"
#include "dataclass/FriendModel.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/character/heroes/Hero.h"
#include "utils/StringUtil.h"

namespace {

// These are texture names looked up in the atlas, not text for the player, so they must not be
// translated or reworded.
constexpr std::string_view kLevelIcon = "头像等级图标LV";
constexpr std::string_view kRaceBase = "种族底图";

// The hero rows' places, so that friend rows line up with them.
constexpr float kFrameX = 21, kFrameY = 18;
constexpr float kPlateDx = 1;
constexpr float kLevelIconDx = 19, kLevelIconDy = 73;
constexpr float kLevelTextDx = 36, kLevelTextDy = 65;
constexpr float kTribeX = 130, kTribeY = 16;
constexpr float kRaceBaseX = 126, kRaceBaseY = 12;
constexpr float kLevelLineY = 62;

// Adds the picture on top of what the row already holds and returns it, so that the caller can
// measure it.
std::shared_ptr<engine::Image> place(const std::shared_ptr<engine::Sprite>& row, std::string_view texture,
                                     std::string_view atlas, float x, float y) {
    auto picture = Misc::getImage(texture, atlas);
    picture->setPosition(x, y);
    row->addChild(picture);
    return picture;
}

}  // namespace

void FriendListItem::drawPlayer(const FriendModel& player) {
    recordId = std::to_string(player.id);
    drawBg();
    // Without a prototype the portrait, its plate and the level number are all left out, while the
    // background and the race are still drawn.
    const auto prototype = HeroData::pubHeros.get(player.image);
    if (prototype) {
        auto portrait = creatImage(prototype->code, R::ATLAS_HERO, false);
        auto frame = ParticleBox::create(portrait, 1);
        frame->setTouchable(false);
        frame->setPosition(kFrameX, kFrameY);
        container->addChild(frame);
        // The plate lies at (22, 90), the level icon at (40, 91) and the number at (57, 83). They
        // are added in that order after the frame, so the number ends up on top.
        place(container, R::UI_HEAD_PIC, R::ATLAS_UI_1, kFrameX + kPlateDx, kFrameY + levelIconY);
        place(container, kLevelIcon, R::ATLAS_UI_2, kFrameX + kLevelIconDx, kFrameY + kLevelIconDy);
        Misc::creatText(container, std::to_string(player.level), kFrameX + kLevelTextDx, kFrameY + kLevelTextDy,
                        R::FONT_SIZE_18, Misc::getCharacterLevelColor(prototype.get()), levelTextWidth, 30, "center");
    }
    place(container, R::UI_BTN_TRIBE, R::ATLAS_UI_2, kTribeX, kTribeY);
    auto base = place(container, kRaceBase, R::ATLAS_UI_2, kRaceBaseX, kRaceBaseY);
    auto icon = Misc::getImage(Misc::getHeroRaceIcon(player.race), R::ATLAS_UI_2);
    // Centres the race icon on its base whatever the two sizes are: a base 40 wide at x 126 with
    // an icon 30 wide puts the icon at 131.
    icon->setPosition(base->x() + (base->width() - icon->width()) / 2, base->y() + (base->height() - icon->height()) / 2);
    container->addChild(icon);
}

std::shared_ptr<engine::TextField> FriendListItem::drawName(const std::string& text, float width) {
    // Other players chose these names: shown as typed, never read as markup.
    auto field = Misc::creatText(container, StringUtil::plainText(text), nameTextX, heroNameTextY, R::FONT_SIZE_25, R::FONT_COLOR_YELLOWGREEN,
                                 width, 29, "center");
    // The name is the same in each row, so a lookup by it has to start from one row.
    field->setName(std::string(kNameTextName));
    return field;
}

void FriendListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    // A record of another type or a null one leaves the row empty and name_ unset.
    const auto* record = data.as<std::shared_ptr<FriendModel>>();
    if (!record || !*record) return;
    const FriendModel& f = **record;
    heroData = *record;
    drawPlayer(f);
    name_ = drawName(f.shownName(), kNameWidth);
    Misc::creatText(container, Misc::lang("friend_level") + std::to_string(f.level), nameTextX, kLevelLineY,
                    R::FONT_SIZE_18, R::FONT_COLOR_YELLOWGREEN, kNameWidth, 26);
}
