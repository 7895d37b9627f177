/*
 * Builds the pages of the set-up overlay and hangs them in the slot that slotInUse gives. Page 0
 * is the picture of the creation form, and any other number gives the board's grid. addInfoPanel
 * puts the page of currentPanel in place at once, while addPanel slides it in.
 */
#include "ui/screens/homescreen/arena/ChallengeSetBase.h"

#include "engine/Quad.h"
#include "manager/R.h"
#include "ui/Misc.h"

namespace {
constexpr float kPanelX = 34, kPanelY = 228;
}  // namespace

ChallengeSetBase::ChallengeSetBase(int panels) {
    name = std::string(kName);
    panelNum = panels;
}

std::shared_ptr<engine::Sprite> ChallengeSetBase::buildPanel(int panel) {
    auto page = engine::Sprite::create();
    if (panel == 0) {
        auto form = Misc::getImage(R::UI_BG_PUTARENA_SET, R::ATLAS_UI_1);
        form->setPosition(kPanelX, kPanelY);
        page->addChild(form);
    } else {
        auto grid = engine::Sprite::create();
        grid->setPosition(kPanelX - 1, kPanelY);
        Misc::drawGrid(grid);
        page->addChild(grid);
    }
    return page;
}

void ChallengeSetBase::createBackGround() {
    auto shade = engine::Quad::create(640, 960, 0x000000);
    shade->setAlpha(0.6f);
    if (downContainer) downContainer->addChild(shade);
}

void ChallengeSetBase::addInfoPanel() {
    if (const auto& slot = slotInUse()) slot->addChild(buildPanel(currentPanel));
}

// The slider is left by the arena tabs under it, not by a close button of its own.
void ChallengeSetBase::addCloseBtn() {}

// pause is cleared on both ways out, also when there is no slot, so a page change that draws
// nothing does not leave it set.
void ChallengeSetBase::addPanel() {
    const auto& slot = slotInUse();
    if (!slot) {
        pause = false;
        return;
    }
    auto page = buildPanel(currentPanel);
    slot->addChild(page);
    slideIn(page);
    pause = false;
}

void ChallengeSetBase::onCloseClick() { ShowInfoBase::onCloseClick(); }
