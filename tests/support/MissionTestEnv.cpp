/*
 * Fills the mission, task and player data by hand so that mission windows can draw without asking
 * a server. SetUp builds on the home set-up and installs a default chapter table, which a case may
 * replace through installChapters before it calls open. open makes a new home screen in the wanted
 * window state, and the remaining helpers read or close what that screen shows.
 */
#include "support/MissionTestEnv.h"

#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/SystemData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "dataclass/SystemDataModel.h"
#include "support/TableFixtures.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "ui/screens/homescreen/ScrollPanel.h"

namespace testing_support {

namespace {

const char* const kTitles[] = {"双叉岭", "鹰愁涧", "黑风山", "黄风岭",
                               "流沙河", "五庄观", "白虎岭", "平顶山"};

// Chapters count from 1 and the array from 0, so chapter 1 takes entry 0. Past the eighth, the
// title is made from the number, as in "第9章" for chapter 9.
std::string titleOf(int chapter) {
    return chapter <= static_cast<int>(std::size(kTitles)) ? kTitles[chapter - 1]
                                                           : "第" + std::to_string(chapter) + "章";
}

}  // namespace

void MissionTestEnv::SetUp() {
    HomeTestEnv::SetUp();
    // This replaces the empty task list that the home set-up left, so it has to come after it.
    UserData::taskDatas = TaskData::readTable();
    UserData::FragmentDatasArr.emplace();
    MissionData::missionStarArr.emplace();
    MissionData::isGetMissionCount = true;
    installChapters({4, 5, 5});
    MissionData::getActivityMissionInfo([] {});
    SystemData::systemDataModel = std::make_shared<SystemDataModel>();
    SystemData::systemDataModel->mission =
        *engine::parseJson(R"({"battle": 10, "normal_energy": 5, "elite_energy": 10, "hero_energy": 15})");
    UserData::userInfo.setLevel(10);
    UserData::userInfo.setEnergy(100);
}

void MissionTestEnv::installChapters(const std::vector<int>& missionsPerChapter) {
    engine::Json scenes = engine::Json::array();
    engine::Json missions = engine::Json::array();
    // The id runs on across chapters: with {4, 5, 5}, chapter 2 starts at 5, and mission 7 is its
    // third, titled "鹰愁涧3".
    int id = 0;
    for (size_t c = 1; c <= missionsPerChapter.size(); ++c) {
        const int chapter = static_cast<int>(c);
        scenes.push_back(tableRow(
            {{"id", chapter}, {"title", titleOf(chapter)}, {"desc", titleOf(chapter) + "的故事。"}}));
        for (int place = 1; place <= missionsPerChapter[c - 1]; ++place) {
            ++id;
            // The drops are JSON text held in a string, not a nested value; ids 3, 6, 9 and 12 of
            // the default table carry them.
            const std::string drops = id % 3 == 0 ? R"([{"value":[{"p":20,"code":"Eyebrow"}]}])" : "";
            missions.push_back(tableRow({{"id", id},
                                         {"parent", chapter},
                                         {"code", id},
                                         {"title", titleOf(chapter) + std::to_string(place)},
                                         {"level", 1},
                                         {"energy", 4},
                                         {"open_week", 0},
                                         {"layout", ""},
                                         {"drops", drops}}));
        }
    }
    std::vector<std::shared_ptr<MissionModel>> chapters;
    MissionData::Missions byId;
    // Grouping fills local tables that then replace the shared ones whole, so no chapters of an
    // earlier call remain.
    MissionData::group(scenes, missions, chapters, byId);
    MissionData::missionArray = std::move(chapters);
    MissionData::missions = std::move(byId);
    // The last id given out, 14 for the default table and 0 when there are no missions.
    MissionData::missionMax = id;
}

std::shared_ptr<BaseWindow> MissionTestEnv::open(int state) {
    // Set before the home screen is made, so that its first frame already finds the state; the
    // wait afterwards lets the list slide in.
    MainData::setWStatus(state);
    openHome();
    seconds(0.6);
    return home()->currentWindow;
}

std::vector<std::string> MissionTestEnv::rows(const ScrollPanel& list) {
    std::vector<std::string> names;
    for (const auto& row : list.itemArr) names.push_back(row->name());
    return names;
}

std::string MissionTestEnv::dialogText() const {
    auto dialog = home() ? std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName("confirmationDialog"))
                         : nullptr;
    // A dialog that is closed but still a child of the screen counts as none.
    return dialog && !dialog->isClosed() && dialog->txt ? dialog->txt->text() : "";
}

void MissionTestEnv::closeDialogs() {
    BaseDialog::clearAll();
    frames(2);
}

}  // namespace testing_support
