#pragma once
#include <memory>
#include <string>
#include <vector>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/ScrollPanel.h"

class TaskModel;

// The list of the three task tabs: the tasks of one type (1 newbie, 2 daily, 3 level, by the window
// state), claimable ones first, then by the level they name. Before it draws it loads, one after
// the other, the warehouse (when not loaded), the bead table and the task list, since a claim pays
// into all three; the daily tab first drops a task list of an earlier server day. A tap on a
// claimable row claims it (a daily energy reward asks first unless the energy is empty); every
// path of a tap releases the re-entry latch.
class TaskScroll : public ScrollPanel {
public:
    using Task = std::shared_ptr<TaskModel>;

    // The list built last, while it lives: the "task is taken" notice reloads it.
    static inline std::weak_ptr<TaskScroll> _this;
    // Where each tab's list reopens (its page; the offsets are kept but a list opens at the top).
    static inline int newbiePanel = 0;
    static inline int keepCurrentPanel = 0;
    static inline int normalPanel = 0;
    static inline double newbiePrevY = 0;
    static inline double keepPrevY = 0;
    static inline double normalPrevY = 0;

    // A list for the window: it loads what it needs and then draws itself into the window's
    // container and joins the window's children under `listName`. The window holds the list.
    static std::shared_ptr<TaskScroll> create(const std::string& listName, std::shared_ptr<const LayoutModel> layout,
                                              const std::shared_ptr<GameObject>& window);
    // The task type the window state lists: 10 newbie, 59 daily, 60 level; 0 for any other state.
    static int typeForState(int state);

    TaskScroll();

    int taskType = 0;
    // The rows shown, in their order.
    std::vector<Task> rows;
    // The task under claim.
    Task currentTask;
    // Drawn once the loading chain has ended.
    bool isBuilt = false;

    // The tasks of the list's type, sorted.
    std::vector<Task> selectRows() const;
    // Loads the task list anew (TaskData keeps or fetches it), then refreshes.
    void updateTaskDatas();
    // The rows selected and sorted again and redrawn at the top of the current page, without the
    // "all done" text; releases the re-entry latch.
    void updataItem();
    // The tap on a row's box "bg_yes" + id.
    void taskClick(const std::string& boxName);

protected:
    void mouseUpClick() override;

private:
    void load();
    void build();
    void claim(const Task& task);

    std::string listName_;
    std::shared_ptr<const LayoutModel> layout_;
    std::weak_ptr<GameObject> window_;
};
