/*
 * Draws a furnace picture and sets slave figures behind or in front of it from one table of six
 * places. Drawing on the stage and initSlave both go through makeLayers, which acts only the first
 * time, so whichever comes first fixes the depth order. The factory picks the subclass whose
 * overrides choose the picture.
 */
#include "ui/screens/homescreen/furnaces/FurnaceBase.h"

#include "dataclass/MyStoveModel.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/furnaces/Furnace1.h"
#include "ui/screens/homescreen/furnaces/Furnace2.h"
#include "ui/screens/homescreen/furnaces/Furnace3.h"
#include "ui/screens/homescreen/furnaces/Furnace4.h"
#include "ui/screens/homescreen/furnaces/Furnace5.h"
#include "ui/screens/homescreen/furnaces/Furnace6.h"

// Each row is seat x and y, figure x and y, pose, mirrored, back. The last three places are the
// mirrored left side; the first and the last stand behind the furnace.
const std::array<FurnaceBase::Place, 6> FurnaceBase::kPlaces = {{
    {476, 524, 449, 345, R::UI_SLAVE_POSE_FRONT, false, true},
    {506, 606, 517, 430, R::UI_SLAVE_POSE_SIDE, false, false},
    {378, 682, 360, 503, R::UI_SLAVE_POSE_BACK, false, false},
    {156, 679, 286, 503, R::UI_SLAVE_POSE_BACK, true, false},
    {19, 608, 119, 430, R::UI_SLAVE_POSE_SIDE, true, false},
    {56, 519, 168, 346, R::UI_SLAVE_POSE_FRONT, true, true},
}};

FurnaceBase::FurnaceBase(bool showBg) : isShowBg(showBg) {}

void FurnaceBase::makeLayers() {
    if (backLayer) return;
    backLayer = engine::Sprite::create();
    furnaceContainer = engine::Sprite::create();
    frontLayer = engine::Sprite::create();
    container->addChild(backLayer);
    container->addChild(furnaceContainer);
    container->addChild(frontLayer);
}

void FurnaceBase::onAddedToStage() {
    // A page put on the stage again keeps what it has; without the flag its seats and picture
    // would be added twice.
    if (drawn_) return;
    drawn_ = true;
    makeLayers();
    if (isShowBg) {
        for (size_t i = 0; i < kPlaces.size(); ++i) {
            auto seat = Misc::getImage(R::UI_ELIXIR_SLAVE_BG, R::ATLAS_UI_1, true);
            seat->setName("selectBg" + std::to_string(i));
            seat->setPosition(kPlaces[i].seatX, kPlaces[i].seatY);
            container->addChild(seat);
        }
    }
    const auto at = layoutPage().empty() ? nullptr : PageLayout::item(layoutPage(), pictureItem());
    std::shared_ptr<engine::Image> picture;
    if (at) picture = Misc::getImage(pictureItem(), at->assets.empty() ? R::ATLAS_UI_1 : std::string_view(at->assets));
    // With no layout item, or no picture found, an image on the empty texture stands in, so there
    // is still an object to add.
    if (!picture) picture = engine::Image::create(emptyTexture());
    if (at) picture->setPosition(static_cast<float>(at->x), static_cast<float>(at->y));
    furnaceContainer->addChild(picture);
}

void FurnaceBase::initSlave(const std::shared_ptr<MyStoveModel>& stove) {
    if (!stove) return;
    makeLayers();
    // A stove with two slaves fills the first two places. Figures are only added here and earlier
    // ones are not removed.
    const size_t n = std::min(stove->slave.size(), kPlaces.size());
    for (size_t i = 0; i < n; ++i) {
        const Place& p = kPlaces[i];
        auto figure = Misc::getImage(p.pose, R::ATLAS_UI_1, false);
        figure->setTouchable(false);
        figure->setPosition(p.figureX, p.figureY);
        if (p.mirrored) {
            // Mirrored about its own left edge: the picture keeps its place.
            figure->setScaleX(-1);
            // Scaling by -1 alone would draw the figure to the left of its x. One 80 wide at 286
            // moves to 366 and so covers 286 to 366 again.
            figure->setX(p.figureX + figure->width());
        }
        (p.back ? backLayer : frontLayer)->addChild(figure);
    }
}

std::shared_ptr<FurnaceBase> FurnaceBase::create(std::string_view className, bool showBg) {
    if (className == "Furnace1") return std::make_shared<Furnace1>(showBg);
    if (className == "Furnace2") return std::make_shared<Furnace2>(showBg);
    if (className == "Furnace3") return std::make_shared<Furnace3>(showBg);
    if (className == "Furnace4") return std::make_shared<Furnace4>(showBg);
    if (className == "Furnace5") return std::make_shared<Furnace5>(showBg);
    if (className == "Furnace6") return std::make_shared<Furnace6>(showBg);
    return std::make_shared<FurnaceBase>(showBg);
}
