/*
 * Lays out the bag window's buttons and its list, and turns each tap into a change of the window
 * state in MainData. Which window comes next depends on the selection fields in UserData, which
 * the list and this window share. When the container leaves the stage, removeThis clears those
 * fields according to the state already set, so the state must change before the window is taken
 * off.
 */
#include "ui/screens/homescreen/equipment/EquipBag.h"

#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/equipment/EquipBagScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"

namespace {

// Asking for the state already set does nothing, so no second switch is started.
void go(int state) {
    if (MainData::wStatus() != state) MainData::setWStatus(state);
}

}  // namespace

EquipBag::EquipBag() {
    // An event whose target is some other object is ignored; only the container's own removal
    // tidies the fields.
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        if (e.target() == container.get()) removeThis();
    });
}

EquipBag::~EquipBag() {
    // The listener captures a bare this, so it must not outlive the window.
    container->removeEventListener(removedListener_);
}

void EquipBag::onAddedToStage() {
    setY();
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_EQUIPBAG);
    auto item = [](std::string_view name) { return PageLayout::item(R::PAGE_EQUIPBAG, name); };

    drawUI(R::UI_BG_HEROEQUIP_BAG, item(R::UI_BG_HEROEQUIP_BAG));
    // The handlers hold the window weakly: a strong pointer in its own buttons or list would keep
    // it alive in a cycle.
    std::weak_ptr<GameObject> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<EquipBag>(weak.lock()); };
    if (auto b = drawBtn(R::UI_BG_HEROEQUIP_TITLE, item(R::UI_BG_HEROEQUIP_TITLE)))
        b->clickHandler = [] { go(R::WINDOW_STATUS_HEROEQUIP); };
    if (auto b = drawBtn(R::UI_BG_HEROEQUIP_SYNTHETIZE, item(R::UI_BG_HEROEQUIP_SYNTHETIZE)))
        b->clickHandler = [self] {
            if (auto bag = self()) bag->redirectEquipJoip();
        };
    if (auto b = drawBtn(R::UI_TX_FRAGMENT, item(R::UI_TX_FRAGMENT)))
        b->clickHandler = [] { go(R::STATE_EQUIPMATERIAL); };
    if (auto b = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        b->clickHandler = [self] {
            if (auto bag = self()) bag->onBack();
        };

    list = EquipBagScroll::create(std::string(R::UI_BG_PAGE_GROUND), item(R::UI_BG_PAGE_GROUND), container, childrens,
                                  layoutInfo, [self] {
                                      if (auto bag = self()) bag->gotoWhichWindow();
                                  });
}

void EquipBag::redirectEquipJoip() {
    SelectSwallowCaptiveScroll::selectSwallowPrisonerArr.clear();
    UserData::selectEquip = 0;
    go(R::WINDOW_STATUS_EQUIPJOIN);
}

// The slot pick is tested first and wins over the hero id. With no slot pick, an id of -2 leads to
// strengthening and an id of 0 leads home.
void EquipBag::onBack() {
    if (UserData::selectEquip == -1)
        go(R::WINDOW_STATUS_HEROEQUIP);
    else if (UserData::selectUpgradeHeroId < 0)
        go(R::WINDOW_STATUS_EQUIPJOIN);
    else
        go(R::WINDOW_STATUS_HOME);
}

void EquipBag::gotoWhichWindow() {
    go(UserData::selectEquip == -1 ? R::WINDOW_STATUS_HEROEQUIP : R::WINDOW_STATUS_EQUIPJOIN);
}

void EquipBag::removeThis() {
    auto& picked = SelectSwallowCaptiveScroll::selectSwallowPrisonerArr;
    // A confirmed pick has already replaced the negative id with 0 or a record's id, so its
    // selection survives this step and reaches the strengthening window.
    if (UserData::selectUpgradeHeroId < 0) {
        UserData::selectUpgradeHeroId = 0;
        picked.clear();
    }
    const int next = MainData::wStatus();
    if (next != R::WINDOW_STATUS_HEROEQUIP && next != R::WINDOW_STATUS_SellEQUIP && next != R::WINDOW_STATUS_EQUIPJOIN) {
        UserData::selectUpgradeHeroId = 0;
        UserData::selectEquip = 0;
        picked.clear();
    }
}
