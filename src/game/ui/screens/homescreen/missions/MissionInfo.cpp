/*
 * Looks up the current mission and draws it once, from the back to the front: the detail frame,
 * the panel, the title, the stats panel, then the boss and the buttons. The cell places come from
 * one page layout shared by all instances, and the lookup's result is kept both in the window and
 * in UserData, where the following windows can read it. Missing mission or boss data leads to
 * placeholder texts, not to an early return, so the back button is still drawn.
 */
#include "ui/screens/homescreen/missions/MissionInfo.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "engine/Sprite.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/UIButton.h"
#include "ui/character/monsters/Monster.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {

constexpr std::string_view kPanel = "bg_email";
constexpr std::string_view kNamePlate = "bg_captal2";
constexpr std::string_view kStatsPanel = "bg_blacksmall";
constexpr std::string_view kDetailCap = "bg_equipdetail";
constexpr std::string_view kDetailMiddle = "bg_equipdetail2";
constexpr std::string_view kLifeIcon = "icon_live";
constexpr std::string_view kNoBoss = "无BOSS";
constexpr std::string_view kDropRates = "tx_gailvdiaoluo";
constexpr std::string_view kBossSkills = "tx_bossjineng";
constexpr std::string_view kMopUp = "tx_saodangzhanchang";
constexpr std::string_view kNext = "tx_xiayibu";

constexpr float kDetailWidth = 552;
constexpr float kValueDx = 60, kValueWidth = 250, kValueHeight = 48;

// Dropping the static page makes the next entry read the layout again, since onAddedToStage loads
// it only when it is null.
const bool kMissionInfoFresh = ResetRegistry::atFresh("MissionInfo", [] { MissionInfo::layoutInfo.reset(); });

// The stream's default format drops trailing zeros and keeps six significant digits: 12.0 gives
// "12" and 12.5 gives "12.5", where std::to_string would give "12.000000". From a million upward
// it may switch to exponent form.
std::string numberText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

// Null both when the page could not be read and when it has no such cell, so callers need one test
// only.
std::shared_ptr<const LayoutModel> MissionInfo::item(std::string_view name) const {
    if (!layoutInfo) return nullptr;
    const auto* found = layoutInfo->find(name);
    return found ? *found : nullptr;
}

void MissionInfo::onAddedToStage() {
    setY();
    if (!layoutInfo) layoutInfo = PageLayout::gamePageLayout(R::PAGE_MISSION_INFO);
    mission = MissionData::getMissionDetail(UserData::currentMissionType, UserData::currentMissionID);
    // An id that names no mission leaves the current mission as it was.
    if (mission) UserData::currentMission = mission;

    // 552 is the width of the whole frame, so the middle gets what the two caps leave: with caps
    // 20 wide that is 552 - 40 = 512. The lower bound of zero keeps caps wider than 276 from
    // giving a negative width. Without the cell there is no atlas to measure the cap in, and the
    // frame is left out.
    if (const auto detail = item(kDetailCap)) {
        const float cap = Misc::getImage(kDetailCap, detail->assets)->width();
        Misc::draw_fragment(kDetailCap, kDetailMiddle, detail->assets, container,
                            static_cast<float>(detail->x) - 1, static_cast<float>(detail->y),
                            std::max(0.0f, kDetailWidth - 2 * cap));
    }
    drawUI(kPanel, item(kPanel));
    // The title text takes its place and size from this plate, so the plate has to be drawn first.
    auto titlePlate = drawUI(R::UI_BG_EQUIP_DETAIL_TITLE, item(R::UI_BG_EQUIP_DETAIL_TITLE));
    titleText = Misc::creatText(container, mission ? mission->title : "", titlePlate->x(), titlePlate->y(),
                                R::FONT_SIZE_25, R::FONT_COLOR_YELLOW, titlePlate->width(),
                                titlePlate->height(), "center");
    drawUI(kStatsPanel, item(kStatsPanel));
    drawBoss();
    drawButtons();
}

void MissionInfo::drawBoss() {
    auto frame = drawUI(R::UI_BG_PAGE_EMPTYHEADBIG, item(R::UI_BG_PAGE_EMPTYHEADBIG));
    const auto boss = mission ? mission->boss : nullptr;
    if (boss) {
        // Only the first "_b" is cut out, so "ogre_b" asks for the picture "ogre".
        const std::string portrait = StringUtil::replaceFirst(boss->characterTexture, "_b", "");
        for (std::string_view atlas : {R::ATLAS_CHARACTER_BIG, R::ATLAS_CHARACTER_BIG2}) {
            auto picture = Misc::getImage(portrait, atlas);
            // A picture without width counts as not found in this atlas and the next one is tried;
            // when neither has it, the frame stays empty.
            if (picture->width() <= 0) continue;
            // Placed as a hero window places its big portrait: the picture's card fills the frame's
            // opening, its transparent band above the frame.
            const engine::Point at = ParticleBox::portraitPlace(*frame, *picture, ParticleBox::TYPE_BIG);
            picture->setPosition(at.x, at.y);
            container->addChild(picture);
            break;
        }
    }
    // The field is held by address so that one loop can draw three rows and still fill three
    // different members.
    struct Stat {
        std::string_view icon;
        std::shared_ptr<engine::TextField>* field;
        std::string value;
    };
    // Armour goes through numberText because it may have a fraction; the other two are printed by
    // std::to_string. Without a boss the rows are still drawn, with "0".
    const Stat stats[] = {
        {R::UI_ICON_AGGRESSIVITY, &damageText, boss ? std::to_string(boss->damage) : "0"},
        {kLifeIcon, &healthText, boss ? std::to_string(boss->health) : "0"},
        {R::UI_ICON_DEFENSE, &armorText, boss ? numberText(boss->base_armor) : "0"},
    };
    for (const Stat& s : stats) {
        auto icon = drawUI(s.icon, item(s.icon));
        *s.field = Misc::creatText(container, s.value, icon->x() + kValueDx, icon->y(), R::FONT_SIZE_25,
                                   R::FONT_COLOR_YELLOWGREEN, kValueWidth, kValueHeight);
    }
    auto plate = drawUI(kNamePlate, item(kNamePlate));
    bossName =
        Misc::creatText(container, boss ? boss->cname : std::string(kNoBoss), plate->x(), plate->y(),
                        R::FONT_SIZE_23, R::FONT_COLOR_YELLOW, plate->width(), plate->height(), "center");
}

void MissionInfo::drawButtons() {
    // No drop rates, boss skills or mop-up are offered from here.
    for (std::string_view idle : {kDropRates, kBossSkills, kMopUp})
        if (auto button = drawBtn(idle, item(idle))) button->clickHandler = [] {};
    if (auto next = drawBtn(kNext, item(kNext)))
        next->clickHandler = [] { Misc::redirect(R::WINDOW_STATUS_WARREADY); };
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [] {
            if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
            // Choosing an activity mission in the level list sets missionLevel to that mission's
            // own level, so the activity type is put back before the list is shown again.
            if (UserData::currentMissionType == R::MISSION_TYPE_ACTIVITY)
                UserData::missionLevel = std::string(R::MISSION_TYPE_ACTIVITY);
            MainData::setWStatus(R::WINDOW_STATUS_SELECTMISSIONLEVEL);
        };
}
