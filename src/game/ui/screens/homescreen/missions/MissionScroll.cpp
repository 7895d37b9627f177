/*
 * Loads and shows the chapters of one mission tab and turns a tap on a row into the chosen
 * chapter. create starts a chain of asynchronous loads; its last step has the chapter list built
 * into UserData::userMission, which build then turns into rows. Statics outlive the list and carry
 * its offset and page from removeThis to the next build. A tap passes through rowId and
 * gateRefusal before it may redirect to the level window.
 */
#include "ui/screens/homescreen/missions/MissionScroll.h"

#include <algorithm>
#include <charconv>

#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/MterialData.h"
#include "data/SystemData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "dataclass/SystemDataModel.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/newbie/NewbieCheck.h"
#include "ui/screens/homescreen/drawItem/MissionListItem.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {

constexpr int kVisibleHeight = 563;

// Shared by both registrations below, so a new account does not open its lists at the place the
// former one left.
void zero() {
    MissionScroll::keepPrevY = MissionScroll::superMissionY = MissionScroll::heroMissionY = 0;
    MissionScroll::keepCurrentPanel = MissionScroll::superMissionCurrentPanel =
        MissionScroll::heroMissionCurrentPanel = 0;
}

const bool kMissionScrollFresh = ResetRegistry::atFresh("MissionScroll", &zero);
const bool kRelogin = ResetRegistry::atRelogin("MissionScroll", &zero);

}  // namespace

MissionScroll::MissionScroll() {
    maskHeight = kVisibleHeight;
    setListItemClass<MissionListItem>();
}

// The activity type has no progress mark of its own and gets 0, so isPassed holds for no activity
// chapter with a last id of 0 or more.
int MissionScroll::nextPlayableId(std::string_view type) {
    if (type == R::MISSION_TYPE_EASY) return UserData::maxMissionID;
    if (type == R::MISSION_TYPE_NORMAL) return UserData::superMaxMissionID;
    if (type == R::MISSION_TYPE_HARD) return UserData::heroMaxMissionID;
    return 0;
}

// Yields 0 also while the server's settings have not been loaded.
int MissionScroll::energyOf(std::string_view type) {
    const char* key = type == R::MISSION_TYPE_EASY     ? "normal_energy"
                      : type == R::MISSION_TYPE_NORMAL ? "elite_energy"
                      : type == R::MISSION_TYPE_HARD   ? "hero_energy"
                                                       : nullptr;
    if (!key || !SystemData::systemDataModel) return 0;
    return static_cast<int>(engine::jint(SystemData::systemDataModel->mission, key, 0));
}

// The whole rest of the name has to be a number that fits an int: "bg_12" gives 12, while "bg_",
// "bg_12a" and an overflowing number give none. This is what lets a tap on another object of the
// row pass unheeded.
std::optional<int> MissionScroll::rowId(std::string_view name) {
    if (!StringUtil::startsWith(name, R::ITEMNAME)) return std::nullopt;
    const std::string_view digits = name.substr(R::ITEMNAME.size());
    int id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return id;
}

// The mark is the next mission to play, so the comparison is strict: a chapter ending at 10 is
// passed at mark 11 but not at 10.
bool MissionScroll::isPassed(const MissionModel& chapter, std::string_view type) {
    return chapter.maxMissionID < nextPlayableId(type);
}

std::optional<std::string> MissionScroll::gateRefusal(int chapterId, int windowState) {
    const bool elite = windowState == R::WINDOW_STATUS_SUPERMISSION;
    if (!elite && windowState != R::STATE_HEROMISSION) return std::nullopt;
    // Each tab is judged by the progress of the type before it: elite by normal, hero by elite.
    const int mark =
        std::min(elite ? UserData::maxMissionID : UserData::superMaxMissionID, MissionData::missionMax);
    // At the maximum no chapter is held back, so the mission at the mark need not be looked up.
    if (mark >= MissionData::missionMax) return std::nullopt;
    // The chapter that holds the mark is itself still closed: with the mark on a mission of
    // chapter 3, chapters 1 and 2 open while 3 and later ones are refused, and the text names the
    // mission at the mark.
    const auto atMark = MissionData::missions ? MissionData::missions->get(mark) : nullptr;
    // Without the mission there is nothing to judge by here; the level list judges each mission again.
    if (!atMark || chapterId < atMark->parent) return std::nullopt;
    return Misc::lang(elite ? "nomal_mission_max" : "elite_mission_max") + "\n" + atMark->name;
}

std::shared_ptr<MissionScroll> MissionScroll::create(const std::string& listName,
                                                     std::shared_ptr<const LayoutModel> layout,
                                                     const std::shared_ptr<GameObject>& window) {
    auto list = std::make_shared<MissionScroll>();
    list->listName_ = listName;
    list->layout_ = std::move(layout);
    list->window_ = window;
    // Has to be cleared before load, because the chain sets it again at its end, and would be
    // overridden if it ended at once.
    MainData::isLoaderComplete = false;
    list->load();
    return list;
}

void MissionScroll::load() {
    // weak_from_this works only once a shared_ptr owns the list, which is why create calls load
    // and the constructor does not.
    std::weak_ptr<GameObject> self = weak_from_this();
    const auto loaded = [self] {
        auto list = std::static_pointer_cast<MissionScroll>(self.lock());
        auto window = list ? list->window_.lock() : nullptr;
        if (!list || list->isReleased() || !window || window->isReleased()) {
            // Its window has gone: nothing to draw, but the next window's buttons must not stay inert.
            MainData::isLoaderComplete = true;
            return;
        }
        // The callback refers to the local list by reference, so it has to run before setMission
        // returns.
        Misc::setMission([&list] { list->build(); });
        NewbieCheck::missionCapter();
    };
    TaskData::getTaskDatas([loaded] {
        MterialData::getFragmentFromServices(
            [loaded] { MissionData::initMissionData(UserData::missionLevel, loaded); });
    });
}

void MissionScroll::build() {
    auto window = window_.lock();
    // isBuilt is set only once there are chapters, and it keeps a second call from adding the rows
    // and the layer twice.
    if (isBuilt || !window || UserData::userMission.empty()) return;
    isBuilt = true;

    double offset = 0;
    int page = 0;
    // The activity tab falls to the default and keeps offset 0 and page 0.
    switch (MainData::wStatus()) {
        case R::WINDOW_STATUS_SUPERMISSION:
            offset = superMissionY;
            page = superMissionCurrentPanel;
            break;
        case R::WINDOW_STATUS_MISSION:
            offset = keepPrevY;
            page = keepCurrentPanel;
            break;
        case R::STATE_HEROMISSION:
            offset = heroMissionY;
            page = heroMissionCurrentPanel;
            break;
        default:
            break;
    }
    setDataArr(ListRecord::of(UserData::userMission, [](const std::shared_ptr<MissionModel>& c) {
        return std::to_string(c ? c->id : 0);
    }));
    // The kept place has to be in the list before drawScrollPannel draws it.
    setY(offset);
    setCurrentPanel(page);
    setTopContainer(window->container);
    init();
    // Held weakly so that the callback does not keep the list alive; if the list has gone, no
    // place is saved.
    std::weak_ptr<GameObject> self = weak_from_this();
    listenOnLayer(nullptr, nullptr, [self] {
        if (auto list = std::static_pointer_cast<MissionScroll>(self.lock())) list->removeThis();
    });
    window->container->addChild(maskLayer);
    window->childrens.put(listName_, shared_from_this());
    drawScrollPannel(listName_, layout_);
    MainData::isLoaderComplete = true;
}

// The place is filed by currentMissionType, while build picks it by window state, so both must
// stand for the same tab for the list to reopen where it was. Activity lists match no branch and
// save nothing.
void MissionScroll::removeThis() {
    const std::string& type = UserData::currentMissionType;
    if (type == R::MISSION_TYPE_EASY) {
        keepPrevY = offset();
        keepCurrentPanel = currentPage;
    } else if (type == R::MISSION_TYPE_NORMAL) {
        superMissionY = offset();
        superMissionCurrentPanel = currentPage;
    } else if (type == R::MISSION_TYPE_HARD) {
        heroMissionY = offset();
        heroMissionCurrentPanel = currentPage;
    }
}

void MissionScroll::mouseUpClick() {
    // Letting go after a drag also ends up here and must not choose a chapter.
    if (!isTap()) return;
    const auto target = touchedObject();
    if (target) onClickMission(target->name());
}

void MissionScroll::onClickMission(std::string_view touchedName) {
    const auto id = rowId(touchedName);
    if (!id) return;
    // Kept also when the gate refuses.
    UserData::currentSelectType = *id;
    if (auto refusal = gateRefusal(*id, MainData::wStatus())) {
        Misc::showConfirmationDialog(*refusal);
        return;
    }
    Misc::redirect(R::WINDOW_STATUS_SELECTMISSIONLEVEL);
}
