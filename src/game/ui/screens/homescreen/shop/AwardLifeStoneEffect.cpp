/*
 * Passes the prizes through a static: show stores them before it switches the status, so they are
 * in place when the window reaches the stage and lays them out.
 */
#include "ui/screens/homescreen/shop/AwardLifeStoneEffect.h"

#include "data/MainData.h"
#include "manager/R.h"

AwardLifeStoneEffect::AwardLifeStoneEffect() : DrawResultWindow(R::PAGE_AWARDLIFESTONEEFFECT, R::STATE_SUMMON) {}

void AwardLifeStoneEffect::show(const ShopData::Prizes& list) {
    prizes = list;
    MainData::setWStatus(R::STATE_AWARDLIFESTONEEFFECT);
}

void AwardLifeStoneEffect::onAddedToStage() {
    layoutInfo = PageLayout::gamePageLayout(page_);
    drawFrame();
    showPrizes(prizes);
}
