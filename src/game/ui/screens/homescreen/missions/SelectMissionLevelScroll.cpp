/*
 * Lists the reachable missions of the chosen chapter, with the chapter's title and description
 * below the rows, and checks a tapped mission before the pre-battle window opens. load fetches the
 * tasks and the fragments, and the chapters too if none are held, then iniSelectMissionLevelData
 * picks and draws the rows. The rules at the top work out lists, labels, stars and energy. Choice
 * and progress travel through UserData, which the tap handler fills for the windows that follow;
 * the page is kept in a static between visits.
 */
#include "ui/screens/homescreen/missions/SelectMissionLevelScroll.h"

#include <algorithm>

#include "Game.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/MterialData.h"
#include "data/SystemData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "dataclass/SystemDataModel.h"
#include "engine/Application.h"
#include "engine/Juggler.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/newbie/NewbieCheck.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"
#include "ui/screens/homescreen/missions/MissionScroll.h"
#include "ui/screens/homescreen/drawItem/MissionSelectLevelListItem.h"
#include "utils/ResetRegistry.h"

namespace {

constexpr std::string_view kCapReached = "超过最大挑战次数";
// Three whole rows, then the chapter text scrolls under the page number's edge.
constexpr int kVisibleHeight = 530;
constexpr int kPageNumberY = 765;
// Has to agree with the number of places in SelectMissionLevel::starPos.
constexpr int kStarPlaces = 5;
// Room for the title of 36, a gap of 4 and the description of 150, 190 in all, with 10 to spare.
constexpr int kDecRoom = 200;
constexpr float kDecInset = 10;
constexpr float kDecWidth = 552;
constexpr float kTitleHeight = 36;
constexpr float kDecHeight = 150;
constexpr double kDecIn = 0.2;
constexpr double kTitleOut = 0.3;
constexpr double kDecOut = 0.33;

const bool kSelectMissionLevelScrollFresh = ResetRegistry::atFresh("SelectMissionLevelScroll", [] {
    SelectMissionLevelScroll::keepCurrentPanel = 0;
    SelectMissionLevelScroll::keepPrevY = 0;
});

// Null without a running application, in which case slide places things at once.
engine::Juggler* juggler() {
    return Game::game && Game::game->app ? &Game::game->app->juggler() : nullptr;
}

// Both paths end in the same state, so callers need not know whether anything was animated. A null
// object is skipped, which lets removeDec run on a list whose texts were never made.
void slide(const std::shared_ptr<engine::DisplayObject>& object, float x, double seconds, bool fade) {
    if (!object) return;
    if (auto* j = juggler()) {
        auto& tween = j->tween(object, seconds)->animate("x", x);
        if (fade) tween.fadeTo(0);
        return;
    }
    object->setX(x);
    if (fade) object->setAlpha(0);
}

// Activity missions have a table of their own; the three other types share one.
bool tablesLoaded(std::string_view type) {
    return type == R::MISSION_TYPE_ACTIVITY ? MissionData::activityMissions.has_value()
                                            : MissionData::missionArray.has_value();
}

}  // namespace

// ---------------------------------------------------------------- rules

SelectMissionLevelScroll::Listing SelectMissionLevelScroll::listMissions(const std::vector<Mission>& chapters,
                                                                         int selectType,
                                                                         std::string_view type) {
    Listing listing;
    // Missions above this id are hidden. The mark is the next one to play, so that mission is
    // listed too.
    int reach = MissionScroll::nextPlayableId(type);
    if (type == R::MISSION_TYPE_ACTIVITY) {
        // Activity chapters are numbered 1, 2, 3 ... in table order: the chapter at that position.
        const bool inRange = selectType >= 1 && selectType <= static_cast<int>(chapters.size());
        const auto& atPosition = inRange ? chapters[static_cast<size_t>(selectType - 1)] : nullptr;
        reach = atPosition ? atPosition->maxMissionID : 0;
    }
    // The chapter itself is found by id for every type; the position above serves only for the
    // reach.
    for (const auto& chapter : chapters)
        if (chapter && chapter->id == selectType) {
            listing.chapter = chapter;
            break;
        }
    if (!listing.chapter || !listing.chapter->chidrens) return listing;
    // With missions 6 to 10 and a reach of 8 this keeps 6, 7 and 8, which the reversal below turns
    // into 8, 7, 6, the newest on top. Null entries are dropped here, so the sort may dereference
    // without a test.
    for (const auto& m : *listing.chapter->chidrens)
        if (m && m->id <= reach) listing.missions.push_back(m);
    if (type == R::MISSION_TYPE_ACTIVITY)
        std::stable_sort(listing.missions.begin(), listing.missions.end(),
                         [](const Mission& a, const Mission& b) { return Misc::compareMission(*a, *b) < 0; });
    else
        std::reverse(listing.missions.begin(), listing.missions.end());
    return listing;
}

// Both ends of a chapter's range count: a chapter from 6 to 10 claims missions 6 and 10. Chapters
// without missions are passed over, and chapter 1 is the answer when none fits.
int SelectMissionLevelScroll::getPrevMissionType(int missionId) {
    for (const auto& chapter : UserData::userMission)
        if (chapter && chapter->missionStartLevel <= missionId && missionId <= chapter->maxMissionID &&
            chapter->chidrens)
            return chapter->id;
    return 1;
}

// 0 and anything from 8 up mean open on every day. 1 to 6 match the day of the same number, and 7
// matches day 0, as the days begin at 0.
bool SelectMissionLevelScroll::isOpenOn(int openWeek, int day) {
    if (openWeek >= 8 || openWeek == 0) return true;
    if (openWeek >= 1 && openWeek <= 6) return day == openWeek;
    return day == 0;
}

// A mission is not shut on other days but costs double: with open_week 3 and energy 6 it takes 6
// on day 3 and 12 on day 4.
int SelectMissionLevelScroll::activityEnergy(const MissionModel& mission, int day) {
    return isOpenOn(mission.open_week, day) ? mission.energy : mission.energy * 2;
}

// Ids run on across chapters, so the place within one is counted from its first id: mission 13 of
// chapter 2, which starts at 11, becomes "2-3". If the chapter has gone, the mission counts as its
// own start and gets place 1.
std::string SelectMissionLevelScroll::placeLabel(const MissionModel& mission) {
    const auto chapter = mission.parentMission.lock();
    const int first = chapter ? chapter->missionStartLevel : mission.id;
    return std::to_string(mission.parent) + "-" + std::to_string(mission.id - first + 1);
}

// Clamped because each star needs a place to be drawn at: 7 becomes 5 and -1 becomes 0. Activity
// missions have no stars.
int SelectMissionLevelScroll::starsOf(const MissionModel& mission, std::string_view type) {
    const int stars = type == R::MISSION_TYPE_EASY     ? mission.normalStar
                      : type == R::MISSION_TYPE_NORMAL ? mission.eliteStar
                      : type == R::MISSION_TYPE_HARD   ? mission.heroStar
                                                       : 0;
    return std::clamp(stars, 0, kStarPlaces);
}

// ---------------------------------------------------------------- the list

SelectMissionLevelScroll::SelectMissionLevelScroll() {
    maskHeight = kVisibleHeight;
    PageProportionY = kPageNumberY;
    setListItemClass<MissionSelectLevelListItem>();
}

std::shared_ptr<SelectMissionLevelScroll> SelectMissionLevelScroll::create(
    const std::string& listName, std::shared_ptr<const LayoutModel> layout,
    const std::shared_ptr<GameObject>& window) {
    auto list = std::make_shared<SelectMissionLevelScroll>();
    list->listName_ = listName;
    list->layout_ = std::move(layout);
    list->window_ = window;
    list->load();
    return list;
}

void SelectMissionLevelScroll::load() {
    std::weak_ptr<GameObject> self = weak_from_this();
    // The steps hold the list weakly, so a window closed during the requests ends the chain
    // without drawing.
    const auto listed = [self] {
        if (auto list = std::static_pointer_cast<SelectMissionLevelScroll>(self.lock()))
            list->iniSelectMissionLevelData();
    };
    const auto chapters = [listed] {
        if (!UserData::userMission.empty()) {
            listed();
            return;
        }
        // No chapter list since the sign-in (a resumed battle came back here): built for the type first.
        const auto build = [listed] { Misc::setMission(listed); };
        // Copied, because the type in UserData may change before the work that uses it is done.
        const std::string type = UserData::currentMissionType;
        // Tables that are already in memory are used as they are, which saves loading them again.
        if (tablesLoaded(type))
            build();
        else
            MissionData::initMissionData(type, build);
    };
    TaskData::getTaskDatas([chapters] { MterialData::getFragmentFromServices(chapters); });
}

void SelectMissionLevelScroll::iniSelectMissionLevelData() {
    auto window = window_.lock();
    // Loading may end after the window has closed, and a list already built must not add its layer
    // twice.
    if (isBuilt || !window || window->isReleased() || isReleased()) return;
    // Despite its name prevSelectType holds a mission id, which is turned into its chapter here.
    // It is zeroed at once so that it applies to one visit only and does not override the next
    // chosen chapter.
    if (UserData::prevSelectType > 0) {
        UserData::currentSelectType = getPrevMissionType(UserData::prevSelectType);
        UserData::prevSelectType = 0;
    }
    const std::string& type = UserData::currentMissionType;
    Listing listing = listMissions(UserData::userMission, UserData::currentSelectType, type);
    if (listing.chapter) {
        // Set even if no mission turns out to be listed; addDec reads both texts after the rows
        // are drawn.
        UserData::missionName = listing.chapter->title;
        missionDec = listing.chapter->description;
    }
    tempUserMissionArr = std::move(listing.missions);
    // Leaves isBuilt false and the window without rows; tabs and back button are not affected.
    if (tempUserMissionArr.empty()) return;
    isBuilt = true;

    // The mission id becomes the record's name, which ties a row to its mission when it is looked
    // up again.
    setDataArr(ListRecord::of(tempUserMissionArr, [](const Mission& m) { return std::to_string(m->id); }));
    setY(0);
    // The page is restored but the offset is not: each visit starts at the top of the page it was
    // left on.
    setCurrentPanel(keepCurrentPanel);
    setTopContainer(window->container);
    init();
    listenOnLayer(nullptr, &keepCurrentPanel, [] { keepPrevY = 0; });
    std::weak_ptr<GameObject> self = weak_from_this();
    setRemoveDec([self] {
        if (auto list = std::static_pointer_cast<SelectMissionLevelScroll>(self.lock())) list->removeDec();
    });
    window->container->addChild(maskLayer);
    window->childrens.put(listName_, shared_from_this());
    drawScrollPannel(listName_, layout_);
    // Has to follow drawScrollPannel, since the texts go into the scroll sprite and are placed by
    // the number of rows.
    addDec();
    NewbieCheck::missionSelect();
}

void SelectMissionLevelScroll::addDec() {
    if (!scrollSprite) return;
    const int rows = static_cast<int>(itemArr.size());
    // The texts begin just below the last row: from initY 0, three rows of 150 with gaps of 10
    // give 480, so the title stands at 480 and the description at 480 + 36 + 4 = 520.
    const float y = static_cast<float>(initY + rows * (itemHeight + itemSpace));
    const float x = static_cast<float>(initX) + kDecInset;
    // The side they slide in from depends on the row count: four rows bring them from -itemStartX,
    // three from itemStartX.
    const float from = static_cast<float>(rows % 2 == 0 ? -itemStartX : itemStartX);
    titleText = Misc::creatText(scrollSprite, UserData::missionName, from, y, R::FONT_SIZE_25,
                                R::FONT_COLOR_YELLOW, kDecWidth, kTitleHeight);
    decText = Misc::creatText(scrollSprite, "\t" + missionDec, from, y + kTitleHeight + 4, R::FONT_SIZE_20,
                              R::FONT_COLOR_YELLOWGREEN, kDecWidth, kDecHeight);
    decText->setVAlign(engine::VAlign::Top);
    slide(titleText, x, kDecIn, false);
    slide(decText, x, kDecIn, false);
    // Without the added room the description could not be scrolled into view. The height does not
    // fall below baseHeight: 300 + 200 with a base of 530 gives 530.
    pannelHeight = std::max(pannelHeight + kDecRoom, baseHeight);
}

// Both texts leave towards itemStartX whichever side they came from; only the description fades,
// and it takes slightly longer.
void SelectMissionLevelScroll::removeDec() {
    slide(decText, static_cast<float>(itemStartX), kDecOut, true);
    slide(titleText, static_cast<float>(itemStartX), kTitleOut, false);
}

// ---------------------------------------------------------------- taps

void SelectMissionLevelScroll::mouseUpClick() {
    if (!isTap()) return;
    const auto target = touchedObject();
    if (target) onClick(target->name());
}

void SelectMissionLevelScroll::onClick(std::string_view touchedName) {
    const auto id = MissionScroll::rowId(touchedName);
    if (!id) return;
    // Set before any check, so the id stays chosen even when the tap is refused further down.
    UserData::currentMissionID = *id;
    // Also fills the mission's monster cells and boss for the pre-battle window.
    MissionData::getMissionDetail(UserData::currentMissionType, *id);
    const auto& settings = SystemData::systemDataModel;
    // Without settings the cap is 0, which a count of 0 already reaches, so taps are refused until
    // the settings are there. With a cap of 5, the fifth battle is still allowed and the sixth is
    // not.
    const int cap = settings ? static_cast<int>(engine::jint(settings->mission, "battle", 0)) : 0;
    if (Misc::checkMissionCount(*id) >= cap) {
        Misc::showHint(std::string(kCapReached));
        return;
    }
    if (!Misc::checkMiss(*id)) return;
    // Has to come before the level check, which reads the required level from
    // UserData::currentMission.
    if (!setCurrentMission(*id)) return;
    const int needed = UserData::currentMission->limited;
    // Reaching the required level is enough: level 10 passes a limit of 10, level 9 does not.
    if (UserData::userInfo.level() < needed) {
        levelLimited(*id, needed);
        return;
    }
    HeroEvolution::vitCode.clear();
    Misc::redirect(R::WINDOW_STATUS_WARREADY);
}

// Searches only the missions listed here, so an id from elsewhere returns false and leaves
// UserData as it was. On success missionName changes from the chapter's title to the mission's
// name.
bool SelectMissionLevelScroll::setCurrentMission(int missionId) {
    const auto found = std::find_if(tempUserMissionArr.begin(), tempUserMissionArr.end(),
                                    [missionId](const Mission& m) { return m && m->id == missionId; });
    if (found == tempUserMissionArr.end()) return false;
    UserData::currentMission = *found;
    UserData::prevMission = *found;
    UserData::missionName = (*found)->name;
    // Activity missions carry their own level; for the other types missionLevel already equals the
    // type and stays.
    if (UserData::currentMissionType == R::MISSION_TYPE_ACTIVITY)
        UserData::missionLevel = (*found)->missLevel;
    return true;
}

void SelectMissionLevelScroll::levelLimited(int missionId, int limited) {
    // front() on an empty list would be undefined behaviour.
    if (itemArr.empty()) return;
    const std::string name = std::to_string(missionId);
    // The first row is the fallback, so the notice still has a row to appear on when none bears
    // the mission's id.
    auto row = itemArr.front();
    for (const auto& r : itemArr)
        if (r && r->name() == name) {
            row = r;
            break;
        }
    MissionSelectLevelListItem::levelLimited(row, limited);
}
