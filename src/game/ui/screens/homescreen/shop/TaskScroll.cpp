/*
 * Shows the tasks of one tab and lets the player claim them. create() takes the type from the
 * current window status and starts the loads, whose end calls build(); after that, updataItem()
 * selects and redraws the rows whenever the tasks change. A tap passes from mouseUpClick() to
 * taskClick(), which finds the task, and on to claim(). The task list itself is shared in
 * UserData, while MainData::isTimeDelayed keeps a second tap out until the first is finished.
 */
#include "ui/screens/homescreen/shop/TaskScroll.h"

#include <algorithm>

#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/SystemData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/TaskModel.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/drawItem/TaskListItem.h"
#include "ui/task/TaskConst.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {

constexpr std::string_view kClaimable = "bg_yes";
constexpr std::string_view kAllFinished = "task_all_finish";

// Page and offset are static so that they survive the list object, which is why they have to be
// cleared by hand.
void zero() {
    TaskScroll::_this.reset();
    TaskScroll::newbiePanel = TaskScroll::keepCurrentPanel = TaskScroll::normalPanel = 0;
    TaskScroll::newbiePrevY = TaskScroll::keepPrevY = TaskScroll::normalPrevY = 0;
}

// These constants exist for their initialisers, which register zero() at program start for both
// kinds of reset.
const bool kTaskScrollFresh = ResetRegistry::atFresh("TaskScroll", &zero);
const bool kRelogin = ResetRegistry::atRelogin("TaskScroll", &zero);

std::vector<ListRecord> records(const std::vector<TaskScroll::Task>& rows) {
    return ListRecord::of(rows, [](const TaskScroll::Task& t) { return std::to_string(t->id); });
}

}  // namespace

TaskScroll::TaskScroll() {
    itemHeight = 124;
    itemSpace = 12;
    // Four whole rows, the page number below them.
    maskHeight = 538;
    PageProportionY = 775;
    setListItemClass<TaskListItem>();
}

int TaskScroll::typeForState(int state) {
    if (state == R::WINDOW_STATUS_ASSIGNMENTREWARD) return 1;
    if (state == R::STATE_ASSIGNMENTDAILYREWARD) return 2;
    if (state == R::STATE_ASSIGNMENTNORMALREWARD) return 3;
    return 0;
}

std::shared_ptr<TaskScroll> TaskScroll::create(const std::string& listName, std::shared_ptr<const LayoutModel> layout,
                                               const std::shared_ptr<GameObject>& window) {
    auto list = std::make_shared<TaskScroll>();
    list->listName_ = listName;
    list->layout_ = std::move(layout);
    list->window_ = window;
    list->taskType = typeForState(MainData::wStatus());
    MainData::isTimeDelayed = false;
    _this = list;
    // A new server day brings new daily states: both lists are fetched again.
    if (MainData::wStatus() == R::STATE_ASSIGNMENTDAILYREWARD && TaskData::preTaskDate != SystemData::getDateSystem()) {
        UserData::taskDatas.reset();
        UserData::userTask.reset();
    }
    list->load();
    return list;
}

void TaskScroll::load() {
    std::weak_ptr<GameObject> self = weak_from_this();
    const auto tasks = [self] {
        VitData::initVitBaseData([self] {
            TaskData::getTaskDatas([self] {
                if (auto list = std::static_pointer_cast<TaskScroll>(self.lock())) list->build();
            });
        });
    };
    if (!PrisonerData::isLoaderUserWarehouse) PrisonerData::userWarehouseData(tasks);
    else tasks();
}

std::vector<TaskScroll::Task> TaskScroll::selectRows() const {
    std::vector<Task> selected;
    if (UserData::taskDatas)
        for (const auto& task : *UserData::taskDatas)
            if (task && task->type == taskType) selected.push_back(task);
    // Stable, so tasks that compare as equal keep their order from the task list and do not swap
    // places between redraws.
    std::stable_sort(selected.begin(), selected.end(),
                     [](const Task& a, const Task& b) { return Misc::compareTask(*a, *b) < 0; });
    return selected;
}

void TaskScroll::build() {
    // The window owns this list through its children, so the list refers back weakly to avoid a
    // cycle. If the window went away during loading, there is nothing to draw into.
    auto window = window_.lock();
    if (isBuilt || !window || isReleased()) return;
    isBuilt = true;
    rows = selectRows();
    // Type 3 and the unknown type 0 both use the normal tab's memory.
    int* page = taskType == 1 ? &newbiePanel : taskType == 2 ? &keepCurrentPanel : &normalPanel;
    double* offset = taskType == 1 ? &newbiePrevY : taskType == 2 ? &keepPrevY : &normalPrevY;
    setDataArr(records(rows));
    setY(0);
    setCurrentPanel(rows.empty() ? 0 : *page);
    setTopContainer(window->container);
    init();
    // An empty list remembers no page.
    if (rows.empty()) listenOnLayer();
    else listenOnLayer(offset, page);
    window->container->addChild(maskLayer);
    window->childrens.put(listName_, std::static_pointer_cast<GameObject>(shared_from_this()));
    drawScrollPannel(listName_, layout_);
    if (rows.empty()) {
        // Filled only for addExplain() and emptied straight after, so later redraws find no text
        // here.
        cueStr = std::string(kAllFinished);
        addExplain();
        cueStr.clear();
    }
}

void TaskScroll::updateTaskDatas() {
    std::weak_ptr<GameObject> self = weak_from_this();
    TaskData::getTaskDatas([self] {
        auto list = std::static_pointer_cast<TaskScroll>(self.lock());
        if (!list) {
            // The latch is global and outlives the list, so it must be freed even when no list is
            // left to refresh.
            MainData::isTimeDelayed = false;
            return;
        }
        if (list->isBuilt) list->updataItem();
        else list->build();
    });
}

void TaskScroll::updataItem() {
    rows = selectRows();
    setDataArr(records(rows));
    refreshContainer(0, false);
    MainData::isTimeDelayed = false;
}

void TaskScroll::mouseUpClick() {
    if (!isTap()) return;
    const auto target = touchedObject();
    if (!target || !StringUtil::startsWith(target->name(), R::ITEMNAME)) return;
    taskClick(target->name());
}

void TaskScroll::taskClick(const std::string& boxName) {
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    Task task;
    // The id is the text after the prefix: "bg_yes17" gives "17", compared with each id as text.
    // The length test rejects a bare "bg_yes".
    if (boxName.size() > kClaimable.size() && StringUtil::startsWith(boxName, kClaimable) && UserData::taskDatas) {
        const std::string id = boxName.substr(kClaimable.size());
        for (const auto& t : *UserData::taskDatas)
            if (t && std::to_string(t->id) == id) {
                task = t;
                break;
            }
    }
    if (!task) {
        MainData::isTimeDelayed = false;
        return;
    }
    if (Misc::getTaskAtt(*task).first != TaskConst::ENERGY) {
        claim(task);
        return;
    }
    const int energy = UserData::userInfo.energy();
    const auto release = [] { MainData::isTimeDelayed = false; };
    // Full energy refuses the claim with a notice, a partly filled one asks first, and zero claims
    // at once. If the maximum were 100, then 100 is refused, 40 asks and 0 claims.
    if (energy >= R::UI_ENERGY_MAX) {
        Misc::showConfirmationDialog(Misc::lang("enery_is_full"), release);
    } else if (energy > 0) {
        std::weak_ptr<GameObject> self = weak_from_this();
        Misc::showSelectWindows(
            Misc::lang("enery_is_not_full"),
            [self, task] {
                if (auto list = std::static_pointer_cast<TaskScroll>(self.lock())) list->claim(task);
                else MainData::isTimeDelayed = false;
            },
            release);
    } else {
        claim(task);
    }
}

void TaskScroll::claim(const Task& task) {
    currentTask = task;
    std::weak_ptr<GameObject> self = weak_from_this();
    TaskData::takeTask(task, [self] {
        // updataItem() frees the latch at its end; the other branch has to do it itself.
        if (auto list = std::static_pointer_cast<TaskScroll>(self.lock()); list && list->isBuilt) list->updataItem();
        else MainData::isTimeDelayed = false;
    });
}
