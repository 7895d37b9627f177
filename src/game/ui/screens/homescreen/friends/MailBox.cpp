/*
 * Draws the mailbox's title, back button and division bar when the window reaches the stage, then
 * starts a timeout whose callback creates the mail list. A nonzero timer_ means that timeout is
 * pending; leaving the stage or destroying the window cancels it.
 */
#include "ui/screens/homescreen/friends/MailBox.h"

#include "Game.h"
#include "data/MainData.h"
#include "engine/Application.h"
#include "manager/R.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/friends/MailBoxScroll.h"
#include "utils/ResetRegistry.h"

namespace {

const bool kMailBoxFresh = ResetRegistry::atFresh("MailBox", [] { MailBox::layoutInfo.reset(); });

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_MAILBOX, name); }

engine::Application* runtime() { return Game::game ? Game::game->app : nullptr; }

}  // namespace

MailBox::MailBox() {
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        // The target check ignores the removal of a child, should that event arrive here too.
        if (e.target() == container.get()) cancelTimer();
    });
}

MailBox::~MailBox() {
    // The listener captures a raw this, so it must go before the object does.
    container->removeEventListener(removedListener_);
    cancelTimer();
}

void MailBox::onAddedToStage() {
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_MAILBOX);
    drawUI(R::UI_BG_MAIL_TITLE, item(R::UI_BG_MAIL_TITLE));
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [] {
            if (MainData::wStatus() != R::WINDOW_STATUS_HOME) MainData::setWStatus(R::WINDOW_STATUS_HOME);
        };
    drawUI(R::UI_DIVISION_BAR, item(R::UI_DIVISION_BAR));
    auto* app = runtime();
    if (!app) return;
    std::weak_ptr<GameObject> self = weak_from_this();
    timer_ = app->setTimeout(R::ADDPANELTIME, [self] {
        auto window = std::static_pointer_cast<MailBox>(self.lock());
        if (!window || window->isReleased()) return;
        // The timeout has fired, so its id is dropped first and cancelTimer won't clear a spent
        // one.
        window->timer_ = 0;
        window->list = MailBoxScroll::create(window, item(R::UI_BG_PAGE_GROUND));
    });
}

void MailBox::cancelTimer() {
    if (timer_ == 0) return;
    if (auto* app = runtime()) app->clearTimeout(timer_);
    timer_ = 0;
}
