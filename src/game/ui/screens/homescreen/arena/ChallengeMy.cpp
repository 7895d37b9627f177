/*
 * Wires the my-arenas window: the buttons come first, then the list, which loads and draws itself.
 * Create either changes the state or shows a hint, while refresh takes the latch
 * MainData::isTimeDelayed and relies on the list's refurbish to free it.
 */
#include "ui/screens/homescreen/arena/ChallengeMy.h"

#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/SystemDataModel.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/arena/ArenaTabs.h"
#include "ui/screens/homescreen/arena/ChallengeMyScroll.h"

namespace {

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_MYCHALLENGE, name); }

// Without server settings the level is 0, so the level test then holds nobody of level 0 or more
// back.
int createLevel() {
    const auto& settings = SystemData::systemDataModel;
    return settings ? static_cast<int>(engine::jint32(settings->challenge, "open")) : 0;
}

}  // namespace

void ChallengeMy::onAddedToStage() {
    setY();
    MainData::isTimeDelayed = false;
    ArenaTabs::draw(*this, R::PAGE_MYCHALLENGE);
    std::weak_ptr<GameObject> weak = weak_from_this();
    if (auto refreshBtn = drawBtn(R::UI_REFURBISH, item(R::UI_REFURBISH)))
        refreshBtn->clickHandler = [weak] {
            if (auto self = std::static_pointer_cast<ChallengeMy>(weak.lock())) self->refresh();
        };
    if (auto create = drawBtn(R::PAGE_PUTARENA, item(R::PAGE_PUTARENA)))
        create->clickHandler = [weak] {
            if (auto self = std::static_pointer_cast<ChallengeMy>(weak.lock())) self->goCreate();
        };
    list = ChallengeMyScroll::create(std::static_pointer_cast<GameObject>(shared_from_this()),
                                     item(R::UI_BG_PAGE_GROUND));
}

void ChallengeMy::goCreate() {
    const int level = createLevel();
    // The level needed is itself enough: with open at 10, level 10 goes on and level 9 gets the
    // hint.
    if (UserData::userInfo.level() < level) {
        Misc::showHint(std::to_string(level) + "级才能创建擂台");
        MainData::isTimeDelayed = false;
        return;
    }
    MainData::setWStatus(R::STATE_CHALLENGESET);
}

void ChallengeMy::refresh() {
    // The refresh button exists before the list does, hence the null test as well as the latch.
    if (MainData::isTimeDelayed || !list) return;
    MainData::isTimeDelayed = true;
    list->refurbish();
}
