/*
 * Builds the options window and keeps its two sound switches in step with the flags in UserData.
 * onAddedToStage draws both boxes, centres a check mark on each and adds a wide tap area bound to
 * one mark and one flag. A tap goes through that area's callback to flip, which changes the mark
 * and the flag and then writes the settings.
 */
#include "ui/screens/homescreen/SystemSet.h"

#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/button/EquipSelectBtn.h"
#include "utils/ResetRegistry.h"

namespace {

const bool kSystemSetFresh = ResetRegistry::atFresh("SystemSet", [] { SystemSet::layoutInfo.reset(); });

// The second box stands this far right of the first.
constexpr float kSecondBoxDx = 220;
// Each tap area takes the label left of its box as well.
constexpr int kAreaWidth = 160;
constexpr int kAreaHeight = 80;
// The area starts this far left of its box: a box at x 300 is tapped from 180 to 340.
constexpr int kAreaReach = 120;

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_SYSTEMSET, name); }

}  // namespace

void SystemSet::onAddedToStage() {
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_SYSTEMSET);
    for (auto name : {R::UI_SYSTEMSET_TITLE, R::UI_SYSTEMSET_MUSICSET, R::UI_SYSTEMSET_MUSIC_BG,
                      R::UI_SYSTEMSET_MUSIC_WAR})
        drawUI(name, item(name));

    const auto first = drawUI(R::UI_ICON_SELECTPIC, item(R::UI_ICON_SELECTPIC));
    auto second = draw(R::UI_ICON_SELECTPIC, R::ATLAS_UI_2);
    if (second) second->setPosition(first->x() + kSecondBoxDx, first->y());
    const auto mark = [this](const std::shared_ptr<engine::Image>& box, bool on) {
        auto m = draw(R::UI_ICON_SELECTICON, R::ATLAS_UI_2);
        if (!m) return m;
        m->setTouchable(false);
        m->setPosition(box->x() + (box->width() - m->width()) / 2, box->y() + (box->height() - m->height()) / 2);
        // The mark stays in place while its switch is off; a flip only shows or hides it.
        m->setVisible(on);
        return m;
    };
    musicMark = mark(first, UserData::bgMusic);
    soundMark = second ? mark(second, UserData::warMusic) : nullptr;

    // Held weakly, so that the callbacks do not keep the window alive; a tap after it has gone
    // does nothing.
    std::weak_ptr<GameObject> self = weak_from_this();
    const auto area = [&](const char* name, const std::shared_ptr<engine::Image>& box,
                          std::shared_ptr<engine::Image> SystemSet::*markOf, bool* flag) {
        // Centres the area on the box: y 200 and height 40 give 220 - 40 = 180.
        const int y = static_cast<int>(box->y() + box->height() / 2) - kAreaHeight / 2;
        EquipSelectBtn::create(
            name, shared_from_this(),
            [self, markOf, flag](const std::string&) {
                if (auto window = std::static_pointer_cast<SystemSet>(self.lock())) window->flip((*window).*markOf, *flag);
            },
            static_cast<int>(box->x()) - kAreaReach, y, kAreaWidth, kAreaHeight);
    };
    area("btn1", first, &SystemSet::musicMark, &UserData::bgMusic);
    if (second) area("btn2", second, &SystemSet::soundMark, &UserData::warMusic);

    auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK));
    if (back) back->clickHandler = [] {
        if (MainData::wStatus() != R::WINDOW_STATUS_HELP) MainData::setWStatus(R::WINDOW_STATUS_HELP);
    };
}

// The mark leads and the flag copies it, so a tap leaves the two in agreement; with no mark the
// flag flips alone.
void SystemSet::flip(const std::shared_ptr<engine::Image>& mark, bool& flag) {
    if (mark) {
        mark->setVisible(!mark->visible());
        flag = mark->visible();
    } else {
        flag = !flag;
    }
    UserConfigManager::writeMusicInfo(UserData::bgMusic ? "1" : "0", UserData::warMusic ? "1" : "0");
}
