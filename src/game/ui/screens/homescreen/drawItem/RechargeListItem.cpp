/*
 * Draws one recharge offer from back to front: background, head frame with the money icon, name
 * plate, then three texts. Positions of the icon and the texts follow from the measured size of
 * the pictures under them, so those pictures have to be made first.
 */
#include "ui/screens/homescreen/drawItem/RechargeListItem.h"

#include <cstdint>
#include <string>

#include "dataclass/ShopBuyModel.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "utils/StringUtil.h"

namespace {

constexpr float kHeadX = 17, kHeadY = 16;
constexpr float kTextX = 130;
constexpr float kPlateY = 18;
constexpr float kPriceX = 380;

// Adds the picture on top of what the row already holds and returns it so that the caller can
// measure it.
std::shared_ptr<engine::Image> place(const std::shared_ptr<engine::Sprite>& row, std::string_view texture, float x,
                                     float y) {
    auto picture = Misc::getImage(texture, R::ATLAS_UI_1);
    picture->setPosition(x, y);
    row->addChild(picture);
    return picture;
}

}  // namespace

void RechargeListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* record = data.as<std::shared_ptr<ShopBuyModel>>();
    if (!record || !*record) return;
    const ShopBuyModel& offer = **record;
    const std::string id = std::to_string(offer.id);

    auto bg = Misc::getImage(R::UI_BG_ASSIGNMENTREWARD_INFO, R::ATLAS_UI_1, true);
    // The picture and the row carry the same name, built from the offer's id.
    bg->setName(backgroundName(id));
    name = backgroundName(id);
    container->addChild(bg);

    auto head = place(container, R::BG_HEAD_BASE, kHeadX, kHeadY);
    auto icon = Misc::getImage(R::UI_MONEY_AWARD, R::ATLAS_UI_1);
    // Centres the icon in the head frame: with a frame 90 wide and an icon 50 wide, x is 17 + (90
    // - 50) / 2 = 37.
    icon->setPosition(kHeadX + (head->width() - icon->width()) / 2, kHeadY + (head->height() - icon->height()) / 2);
    container->addChild(icon);

    auto plate = place(container, R::UI_NAME_BLACK_HEAD_PIC, kTextX, kPlateY);
    // A plate without a size would leave the headline a box of zero, so 120 by 30 stands in. The
    // height also places the detail line: 18 + 30 + 26 = 74.
    const float plateWidth = plate->width() > 0 ? plate->width() : 120;
    const float plateHeight = plate->height() > 0 ? plate->height() : 30;
    headline = Misc::creatText(container, StringUtil::replaceFirst(Misc::lang("recharge"), "{money}", std::to_string(offer.value)),
                               kTextX, kPlateY, R::FONT_SIZE_23, R::FONT_COLOR_YELLOW, plateWidth, plateHeight, "center");
    price = Misc::creatText(container, StringUtil::replaceFirst(Misc::lang("recharge_money"), "{money}", std::to_string(offer.money)),
                            kPriceX, kPlateY, R::FONT_SIZE_23, R::FONT_COLOR_WHITE, 160, plateHeight, "center");
    // Widened before multiplying, because the product can pass the range of a 32-bit int:
    // 300,000,000 becomes 3,000,000,000.
    const std::int64_t tenfold = std::int64_t{offer.money} * 10;
    detail = Misc::creatText(container, std::to_string(tenfold) + Misc::lang("livestone") + "+" + offer.desc, kTextX,
                             kPlateY + plateHeight + 26, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, 420, 30);
}
