/*
 * Prepares the camp window on stage: bottom menu visible, vertical place set, page layout kept in
 * the static.
 */
#include "ui/screens/homescreen/shop/PrisonersCamp.h"

#include "manager/R.h"
#include "ui/screens/homescreen/HomeScreen.h"

void PrisonersCamp::onAddedToStage() {
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_CAPTIVECAMP);
}
