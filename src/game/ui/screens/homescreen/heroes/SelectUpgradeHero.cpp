/*
 * Shows the hero picker for three calling windows and returns to the one that opened it. open
 * stores the caller in whichWindow before it changes the window state, because onAddedToStage
 * passes it to the list and selectGoBack turns it into the state to return to. The back button and
 * the list both leave through selectGoBack. Removal from the stage then decides, by the state that
 * follows, whether the shared choice is kept.
 */
#include "ui/screens/homescreen/heroes/SelectUpgradeHero.h"

#include <string>

#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"
#include "ui/screens/homescreen/heroes/SelectUpgradeHeroScroll.h"
#include "ui/screens/homescreen/heroes/UpGrade.h"

namespace {

constexpr std::string_view kTitle = "tx_xuanzeyingxiong";

}  // namespace

// 0 stands for an unknown caller, and selectGoBack then stays where it is.
int SelectUpgradeHero::callerState(int which) {
    switch (which) {
        case kForUpGrade: return R::WINDOW_STATUS_UpGrade;
        case kForEvolution: return R::WINDOW_STATUS_HEROEVOLUTION;
        case kForEquip: return R::WINDOW_STATUS_HEROEQUIP;
        default: return 0;
    }
}

void SelectUpgradeHero::open(int which) {
    whichWindow = which;
    if (MainData::wStatus() != R::WINDOW_STATUS_SELECTUPGRADEHERO) MainData::setWStatus(R::WINDOW_STATUS_SELECTUPGRADEHERO);
}

SelectUpgradeHero::SelectUpgradeHero() {
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        // The target is compared so that only the removal of the container itself counts, not an
        // event that comes from one of its children.
        if (e.target() == container.get()) removeThis();
    });
}

// The listener captures a bare this, so it has to go before the object does; the container may be
// held elsewhere and live longer.
SelectUpgradeHero::~SelectUpgradeHero() { container->removeEventListener(removedListener_); }

void SelectUpgradeHero::onAddedToStage() {
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_SELECTUPGRADEHERO);
    const auto item = [](std::string_view name) { return PageLayout::item(R::PAGE_SELECTUPGRADEHERO, name); };
    drawUI(kTitle, item(kTitle));
    std::weak_ptr<GameObject> weak = weak_from_this();
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK))) back->clickHandler = [weak] {
        if (auto w = std::static_pointer_cast<SelectUpgradeHero>(weak.lock())) w->goToUpGrade();
    };
    list = SelectUpgradeHeroScroll::create(std::string(R::UI_BG_PAGE_GROUND), container, childrens, whichWindow,
                                           &selectGoBack);
}

void SelectUpgradeHero::selectGoBack() {
    const int target = callerState(whichWindow);
    if (target != 0 && MainData::wStatus() != target) Misc::redirect(target);
}

void SelectUpgradeHero::goToUpGrade() {
    // Only the equipment caller loses its choice on back. For the other two the chosen hero and
    // the picks stay as they were.
    if (whichWindow == kForEquip) {
        UserData::selectUpgradeHeroId = 0;
        SelectSwallowCaptiveScroll::selectSwallowPrisonerArr.clear();
    }
    selectGoBack();
}

void SelectUpgradeHero::removeThis() {
    // Relies on the state already naming the next window at removal. A move to one of the three
    // callers keeps the hero and picks; a move to any other window clears them, so they do not
    // turn up in a later visit.
    const int next = MainData::wStatus();
    if (next != R::WINDOW_STATUS_UpGrade && next != R::WINDOW_STATUS_HEROEVOLUTION && next != R::WINDOW_STATUS_HEROEQUIP) {
        UserData::selectUpgradeHeroId = 0;
        UpGrade::isSelectHero = false;
        SelectSwallowCaptiveScroll::selectSwallowPrisonerArr.clear();
    }
}
