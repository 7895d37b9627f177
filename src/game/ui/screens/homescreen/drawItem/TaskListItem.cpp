/*
 * Draws a task row: prize icon, title, description, and a seal showing whether the reward can be
 * claimed. Vertical positions are taken from the middle of the background box, so the box is
 * created first. Chapter-reward tasks also get a chapter title after the description, chosen by a
 * counter in TaskData. The box is named only at the end, and only for a claimable task.
 */
#include "ui/screens/homescreen/drawItem/TaskListItem.h"

#include <memory>
#include <string>

#include "data/MissionData.h"
#include "data/TaskData.h"
#include "dataclass/MissionModel.h"
#include "dataclass/TaskModel.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"

namespace {

constexpr float kHeadX = 14;
constexpr float kTextX = 120;
constexpr float kTextWidth = 320;
constexpr float kSealX = 452;

// The counter of a chapter-reward task: how many of its chapters have paid out; -1 for other tasks.
int chapterCounter(const TaskModel& task) {
    // Each of the three chapter task codes reads its own counter. The caller tests for 0 or more,
    // so a counter of 0 is valid and only -1 means there is no chapter to name.
    if (task.code == R::TASK_MISSION_NORMAL) return TaskData::normal;
    if (task.code == R::TASK_MISSION_ELITE) return TaskData::elite;
    if (task.code == R::TASK_MISSION_HERO) return TaskData::hero;
    return -1;
}

}  // namespace

void TaskListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* record = data.as<std::shared_ptr<TaskModel>>();
    if (!record || !*record) return;
    const TaskModel& task = **record;

    auto box = Misc::getImage(R::UI_BG_ASSIGNMENTREWARD_INFO, R::ATLAS_UI_1, true);
    container->addChild(box);
    // Everything stands centred on the box's height.
    const float middle = (box->height() > 0 ? box->height() : 96) / 2;

    const std::string kind = Misc::getTaskAtt(task).first;
    const std::string_view iconName = Misc::getPrizeName(kind);
    auto icon = Misc::getImage(iconName, R::ATLAS_UI_1);
    // The prize picture may be in either atlas: the hero atlas is tried when the first lookup
    // gives no name or no width.
    if (icon->name().empty() || icon->width() <= 0) icon = Misc::getImage(iconName, R::ATLAS_HERO);
    // If neither atlas has the picture, the head frame is left out along with the icon, and the
    // texts keep their places.
    if (!icon->name().empty()) {
        auto head = Misc::getImage(R::BG_HEAD_BASE, R::ATLAS_UI_1);
        const float headY = middle - R::HEADIMG_WIDTH / 2.0f;
        head->setPosition(kHeadX, headY);
        container->addChild(head);
        // One constant serves as both width and height of the head, so the icon is centred in a
        // square.
        icon->setPosition(kHeadX + (R::HEADIMG_WIDTH - icon->width()) / 2,
                          headY + (R::HEADIMG_WIDTH - icon->height()) / 2);
        container->addChild(icon);
    }

    Misc::creatText(container, Misc::analysisTaskTitle(task), kTextX, middle - 36, R::FONT_SIZE_20, R::FONT_COLOR_YELLOW,
                    kTextWidth, 30);
    // Type 3 descriptions are built by the helper; other types show their stored text unchanged.
    const std::string desc = task.type == 3 ? Misc::analysisTaskDesc(task) : task.desc;
    auto descText = Misc::creatText(container, desc, kTextX, middle + 6, R::FONT_SIZE_18, R::FONT_COLOR_WHITE, kTextWidth, 30);

    const int counter = chapterCounter(task);
    if (counter >= 0) {
        const auto chapters = MissionData::getMissionList(R::MISSION_TYPE_EASY);
        // The counter serves as a zero-based index, so it points at the chapter after those
        // already paid: with 2 paid out, chapters[2], the third, is named. Once the counter
        // reaches the list's size no title is drawn.
        if (counter < static_cast<int>(chapters.size()) && chapters[static_cast<size_t>(counter)]) {
            // The title follows the measured description with a gap of 8. A text 100 wide gives
            // used = 108, so the title starts at 228 and is 232 wide. The cap at 320 keeps at
            // least 20 units of width for it.
            const float used = descText ? std::min(descText->textWidth() + 8, kTextWidth) : 0;
            Misc::creatText(container, chapters[static_cast<size_t>(counter)]->title, kTextX + used, middle + 6,
                            R::FONT_SIZE_18, R::FONT_COLOR_GREEN, kTextWidth - used + 20, 30);
        }
    }

    const bool claimable = task.isComplete == 1;
    auto seal = Misc::getImage(claimable ? R::UI_SEAL_COMPLETE : R::UI_SEAL_HAVE_IN_HAND, R::ATLAS_UI_1);
    seal->setPosition(kSealX, middle - seal->height() / 2);
    container->addChild(seal);
    // Only a claimable box gets this name: for task 12 it is the item prefix followed by "yes12".
    if (claimable) box->setName(std::string(R::ITEMNAME) + "yes" + std::to_string(task.id));
}
