/*
 * Draws a mission tab from its settings and, after a short delay, starts its chapter list. On
 * entry missionLevel is set to the tab's type, which has to happen before addList because the
 * list's load reads it. Button handlers check canLeaveTo when pressed, so they come alive by
 * themselves once the loading ends.
 */
#include "ui/screens/homescreen/missions/MissionTab.h"

#include <string>

#include "Game.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/missions/MissionScroll.h"

bool MissionTab::canLeaveTo(int state) {
    return MainData::wStatus() != state && !MainData::isLoading && MainData::isLoaderComplete;
}

// The reference is kept, not the pointer, so that entry can fill the derived class's static; the
// referred object has to outlive the window.
MissionTab::MissionTab(const Settings& s, std::shared_ptr<const PageLayout::Page>& layoutInfo)
    : settings(s), layoutInfo_(layoutInfo) {}

void MissionTab::onAddedToStage() {
    setY();
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    layoutInfo_ = PageLayout::gamePageLayout(settings.page);
    UserData::missionLevel = std::string(settings.type);

    drawUI(settings.ownTab, PageLayout::item(settings.page, settings.ownTab));
    const auto leaveTo = [](int state) {
        return [state] {
            if (canLeaveTo(state)) Misc::redirect(state);
        };
    };
    for (const Tab& tab : settings.otherTabs)
        if (auto button = drawBtn(tab.picture, PageLayout::item(settings.page, tab.picture)))
            button->clickHandler = leaveTo(tab.state);
    if (auto back = drawBtn(R::UI_BUTTION_BACK, PageLayout::item(settings.page, R::UI_BUTTION_BACK)))
        back->clickHandler = leaveTo(R::WINDOW_STATUS_HOME);

    engine::Application* app = Game::game ? Game::game->app : nullptr;
    // Without an application there is no timer to wait on, so the list is started at once.
    if (!app) {
        addList();
        return;
    }
    // The player may leave within the delay; the weak pointer and the release check then keep a
    // dead window from starting a load.
    std::weak_ptr<GameObject> self = weak_from_this();
    app->setTimeout(R::ADDPANELTIME, [self] {
        if (auto window = std::static_pointer_cast<MissionTab>(self.lock()); window && !window->isReleased())
            window->addList();
    });
}

void MissionTab::addList() {
    const std::string listName(R::UI_BG_MISSION);
    list = MissionScroll::create(listName, PageLayout::item(settings.page, listName), shared_from_this());
}
