/*
 * Draws one chapter row, whose content depends on the record and also on the tab held in
 * UserData::missionLevel at the moment of drawing. The background comes first, then either the
 * lone activity title or two plates with their texts and a status. MissionScroll supplies the
 * energy and the passed state, so the row does no such reckoning itself.
 */
#include "ui/screens/homescreen/drawItem/MissionListItem.h"

#include <string>

#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/missions/MissionScroll.h"

namespace {

constexpr std::string_view kTitlePlate = "bg_captal1";
constexpr std::string_view kEnergyPlate = "bg_captal2";

constexpr float kRowWidth = 572;
constexpr float kPlateX = 20;
constexpr float kTitleY = 18;
constexpr float kEnergyY = 86;
constexpr float kStatusX = 396, kStatusY = 52, kStatusWidth = 160, kStatusHeight = 48;
constexpr float kActivityTitleY = 48, kActivityTitleHeight = 58;

// Returns the image already positioned, because onPlate reads its x, y and size to lay the text
// over it.
std::shared_ptr<engine::Image> place(const std::shared_ptr<engine::Sprite>& row, std::string_view picture,
                                     float x, float y) {
    auto image = Misc::getImage(picture, R::ATLAS_UI_1);
    image->setPosition(x, y);
    row->addChild(image);
    return image;
}

// A text centred on the picture.
std::shared_ptr<engine::TextField> onPlate(const std::shared_ptr<engine::Sprite>& row,
                                           const engine::Image& plate, const std::string& text, int size,
                                           std::uint32_t colour) {
    // The text becomes a sibling of the plate in the row, not its child, so it uses the plate's
    // row coordinates. It has to be created after the plate to show above it.
    return Misc::creatText(row, text, plate.x(), plate.y(), size, colour, plate.width(), plate.height(),
                           "center");
}

}  // namespace

void MissionListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* record = data.as<std::shared_ptr<MissionModel>>();
    if (!record || !*record) return;
    const MissionModel& chapter = **record;
    // The base class fields keep the shared record and its id with the row, so the chapter stays
    // reachable after drawing.
    heroData = *record;
    recordId = std::to_string(chapter.id);

    blackground = Misc::getImage(R::UI_BG_MISSION, R::ATLAS_UI_1, true);
    blackground->setName(backgroundName(recordId));
    container->addChild(blackground);

    const std::string& type = UserData::missionLevel;
    if (type == R::MISSION_TYPE_ACTIVITY) {
        title_ = Misc::creatText(container, chapter.title, 0, kActivityTitleY, R::FONT_SIZE_30,
                                 R::FONT_COLOR_YELLOW, kRowWidth, kActivityTitleHeight, "center");
        // Leaving here keeps energy_ and status_ null, so callers of their getters must check for
        // null on this tab.
        return;
    }
    auto titlePlate = place(container, kTitlePlate, kPlateX, kTitleY);
    auto energyPlate = place(container, kEnergyPlate, kPlateX, kEnergyY);
    title_ = onPlate(container, *titlePlate, chapter.title, R::FONT_SIZE_25, R::FONT_COLOR_YELLOW);
    energy_ = onPlate(container, *energyPlate,
                      std::string(R::UI_User_ENERGY) + ":" + std::to_string(MissionScroll::energyOf(type)),
                      R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN);
    // One flag picks both the wording and the colour, so the two cannot disagree: yellow-green for
    // a passed chapter, green otherwise.
    const bool passed = MissionScroll::isPassed(chapter, type);
    status_ =
        Misc::creatText(container, std::string(passed ? R::STATUS_GAMEOVER : R::STATUS_GAMESTART), kStatusX,
                        kStatusY, R::FONT_SIZE_29, passed ? R::FONT_COLOR_YELLOWGREEN : R::FONT_COLOR_GREEN,
                        kStatusWidth, kStatusHeight, "center");
}
