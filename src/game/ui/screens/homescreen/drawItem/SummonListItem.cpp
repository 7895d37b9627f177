/*
 * Draws a summon offer as one touchable picture with its price centred over it. The offer's id
 * selects the picture and also forms the name shared by the row and the picture.
 */
#include "ui/screens/homescreen/drawItem/SummonListItem.h"

#include "manager/R.h"
#include "ui/Misc.h"

namespace {

constexpr float kPriceY = 94;
constexpr float kPriceWidth = 160;
constexpr float kPriceHeight = 28;

}  // namespace

std::string_view SummonListItem::pictureOf(int id) {
    switch (id) {
        case 1: return R::BTN_WANWUZHAOHUAN;
        case 2: return R::BTN_GAOJIWANWUZHAOHUAN;
        case 3: return R::BTN_YINGXIONGSUIPIANZHAOHUAN;
        // An unknown id yields an empty picture name, which drawSelf passes on to creatImage.
        default: return "";
    }
}

void SummonListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* offer = data.as<Offer>();
    // The record holds the offer itself, not a shared pointer, so one test is enough.
    if (!offer) return;
    const std::string id = std::to_string(offer->id);
    name = backgroundName(id);
    picture = creatImage(pictureOf(offer->id), R::ATLAS_UI_1, true);
    picture->setName(backgroundName(id));
    container->addChild(picture);
    // Centres the 160-wide price box: a picture 200 wide gives x = 20. A narrower picture would
    // give a negative x, so the box then starts at 0.
    const float x = picture->width() > kPriceWidth ? (picture->width() - kPriceWidth) / 2 : 0;
    priceText = Misc::creatText(container, offer->money, x, kPriceY, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN,
                                kPriceWidth, kPriceHeight, "center");
}
