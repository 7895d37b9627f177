/*
 * Draws one mission row and, while doing so, writes the battle's energy price into the shared
 * mission record. drawSelf sets up the background and the default price, then hands over to
 * drawActivity or drawShared according to the current mission type. Stars and the passed state are
 * read for UserData::missionLevel, so they reflect the level selected when the row is drawn.
 * levelLimited stands apart: it is called on a finished row to add a notice.
 */
#include "ui/screens/homescreen/drawItem/MissionSelectLevelListItem.h"

#include <string>

#include "Game.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "engine/Application.h"
#include "engine/Juggler.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/missions/MissionScroll.h"
#include "ui/screens/homescreen/missions/SelectMissionLevel.h"
#include "ui/screens/homescreen/missions/SelectMissionLevelScroll.h"
#include "utils/StringUtil.h"

namespace {

constexpr std::string_view kRedBackground = "bg_captalred";
constexpr std::string_view kTitlePlate = "bg_captal1";
constexpr std::string_view kRedTitlePlate = "bg_captal1red";
constexpr std::string_view kLabelPlate = "bg_captal2";
constexpr std::string_view kStarBase = "星星底图";
constexpr std::string_view kStar = "黄星星";

constexpr float kRowWidth = 572;
constexpr float kPlateX = 20;
constexpr float kTitleY = 18, kTitleWidth = 360, kTitleHeight = 52;
constexpr float kLabelY = 86;
constexpr float kStarBaseX = 478, kStarBaseY = 12;
constexpr float kStatusX = 470, kStatusY = 100;
constexpr float kEnergyX = 396, kEnergyY = 30, kEnergyWidth = 160, kEnergyHeight = 44;
constexpr float kNoticeX = 196, kNoticeY = 88, kNoticeWidth = 260, kNoticeHeight = 44;
constexpr double kNoticeIn = 0.2;

std::shared_ptr<engine::Image> place(const std::shared_ptr<engine::Sprite>& row, std::string_view picture,
                                     float x, float y) {
    auto image = Misc::getImage(picture, R::ATLAS_UI_1);
    image->setPosition(x, y);
    row->addChild(image);
    return image;
}

// The drops field is JSON of varying shape: only a non-empty array or object counts, so null, a
// plain string, [] and {} all give the ordinary background.
bool hasDrops(const MissionModel& mission) {
    return (mission.drops.is_array() || mission.drops.is_object()) && !mission.drops.empty();
}

}  // namespace

void MissionSelectLevelListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* record = data.as<std::shared_ptr<MissionModel>>();
    if (!record || !*record) return;
    // Taken by non-const reference because physicalPower is written below, and everyone who shares
    // this record sees the new value.
    MissionModel& mission = **record;
    heroData = *record;
    recordId = std::to_string(mission.id);

    const bool red = hasDrops(mission);
    blackground = Misc::getImage(red ? kRedBackground : R::UI_BG_MISSION, R::ATLAS_UI_1, true);
    blackground->setName(backgroundName(recordId));
    container->addChild(blackground);

    // Set for each type first; drawActivity then replaces it with the day's price. Drawing again
    // starts from energy, so a raised price does not build up.
    mission.physicalPower = mission.energy;
    if (UserData::currentMissionType == R::MISSION_TYPE_ACTIVITY)
        drawActivity(mission);
    else
        drawShared(mission, red);
}

void MissionSelectLevelListItem::drawShared(const MissionModel& mission, bool red) {
    auto plate = place(container, red ? kRedTitlePlate : kTitlePlate, kPlateX, kTitleY);
    title_ = Misc::creatText(container, mission.title, plate->x(), plate->y(), R::FONT_SIZE_25,
                             R::FONT_COLOR_YELLOW, plate->width(), plate->height(), "center");

    auto starBase = place(container, kStarBase, kStarBaseX, kStarBaseY);
    const int stars = SelectMissionLevelScroll::starsOf(mission, UserData::missionLevel);
    // The second limit guards the starPos lookup: a star count above the number of positions draws
    // only as many stars as there are positions.
    for (int i = 0; i < stars && i < static_cast<int>(SelectMissionLevel::starPos.size()); ++i) {
        const engine::Point& at = SelectMissionLevel::starPos[static_cast<size_t>(i)];
        // The positions are relative to the star base, so moving the base moves its stars with it.
        stars_.push_back(place(container, kStar, starBase->x() + at.x, starBase->y() + at.y));
    }

    // Everything below the next playable id counts as passed: if that id is 12, mission 11 is
    // passed while 12 and 13 show as new. This relies on mission ids rising in playing order.
    const bool passed = mission.id < MissionScroll::nextPlayableId(UserData::missionLevel);
    place(container, passed ? R::UI_TX_YITONGGUAN : R::UI_TX_XINKAIQI, kStatusX, kStatusY);

    auto label = place(container, kLabelPlate, kPlateX, kLabelY);
    place_ = Misc::creatText(container, SelectMissionLevelScroll::placeLabel(mission), label->x(), label->y(),
                             R::FONT_SIZE_23, R::FONT_COLOR_YELLOWGREEN, label->width(), label->height(),
                             "center");
}

void MissionSelectLevelListItem::drawActivity(MissionModel& mission) {
    const int day = SystemData::getDaySystem();
    // The same figure goes into the record and onto the row, so the price shown matches the one
    // stored. It depends on the day at drawing time and is not refreshed until the row is drawn
    // again.
    const int energy = SelectMissionLevelScroll::activityEnergy(mission, day);
    mission.physicalPower = energy;
    // Values below 8 name a weekday and get a plate with its picture. From 8 up there is no
    // weekday to show, and the title is centred on the whole row, around x 286, instead of in its
    // 360 wide box, around 20 + 180 = 200.
    if (mission.open_week < 8) {
        auto label = place(container, kLabelPlate, kPlateX, kLabelY);
        auto weekday = Misc::getImage(Misc::getWeekImgStr(mission.open_week), R::ATLAS_UI_1);
        weekday->setPosition(label->x() + (label->width() - weekday->width()) / 2,
                             label->y() + (label->height() - weekday->height()) / 2);
        container->addChild(weekday);
        title_ = Misc::creatText(container, mission.title, kPlateX, kTitleY, R::FONT_SIZE_25,
                                 R::FONT_COLOR_YELLOW, kTitleWidth, kTitleHeight, "center");
    } else {
        title_ = Misc::creatText(container, mission.title, 0, kTitleY, R::FONT_SIZE_25, R::FONT_COLOR_YELLOW,
                                 kRowWidth, kTitleHeight, "center");
    }
    energy_ = Misc::creatText(container, std::string(R::UI_User_ENERGY) + ":" + std::to_string(energy),
                              kEnergyX, kEnergyY, R::FONT_SIZE_23, R::FONT_COLOR_YELLOWGREEN, kEnergyWidth,
                              kEnergyHeight, "center");
}

// Static, so it works on the row sprite alone. The child name doubles as the guard: repeated taps
// on a locked mission find the first notice and add no second one.
void MissionSelectLevelListItem::levelLimited(const std::shared_ptr<engine::Sprite>& row, int limited) {
    if (!row || row->getChildByName(kNoticeName)) return;
    const std::string text =
        StringUtil::replaceFirst(Misc::lang("levellimited"), "{limited}", std::to_string(limited));
    auto notice = Misc::creatText(row, text, kNoticeX, kNoticeY, R::FONT_SIZE_23, R::FONT_COLOR_FTT,
                                  kNoticeWidth, kNoticeHeight, "center");
    notice->setName(std::string(kNoticeName));
    auto* app = Game::game ? Game::game->app : nullptr;
    // Without a running app there is no juggler to drive the fade, so the notice stays as created.
    // Alpha is set to 0 only past this check, as otherwise the text would remain invisible.
    if (!app) return;
    notice->setAlpha(0);
    app->juggler().tween(notice, kNoticeIn)->fadeTo(1);
}
