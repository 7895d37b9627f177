/*
 * Draws the notice window and lays the platform's web view over its middle. onAddedToStage sets
 * the position, loads the layout that item() reads, draws the title and Back button, and then
 * creates, places and loads the view. The view goes through removeWebView whether the container
 * leaves the stage or the window is destroyed.
 */
#include "ui/screens/homescreen/NetNotice.h"

#include "Game.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "engine/Application.h"
#include "engine/Sprite.h"
#include "engine/WebView.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "utils/ResetRegistry.h"

namespace {

const bool kNetNoticeFresh = ResetRegistry::atFresh("NetNotice", [] { NetNotice::layoutInfo.reset(); });

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_NETNOTICE, name); }

}  // namespace

NetNotice::NetNotice() {
    // The target check lets only the container's own removal close the view, not one reported for
    // a child.
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        if (e.target() == container.get()) removeWebView();
    });
}

NetNotice::~NetNotice() {
    // The listener captures a raw this, so it must go before the window does.
    container->removeEventListener(removedListener_);
    removeWebView();
}

engine::Rect NetNotice::webViewRect(const engine::Rect& gameRect) {
    // Multiplying by the stage's share scales the box: a 1280 by 1920 rectangle at (0, 0) gives
    // (20, 456), 1240 by 1132.
    return {gameRect.x + gameRect.width * 10 / 640, gameRect.y + gameRect.height * 228 / 960,
            gameRect.width * 620 / 640, gameRect.height * 566 / 960};
}

void NetNotice::onAddedToStage() {
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_NETNOTICE);
    drawUI(R::UI_TX_GONGGAO, item(R::UI_TX_GONGGAO));
    auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK));
    if (back) back->clickHandler = [] {
        if (MainData::wStatus() != R::WINDOW_STATUS_HELP) MainData::setWStatus(R::WINDOW_STATUS_HELP);
    };

    engine::Application* app = Game::game ? Game::game->app : nullptr;
    if (!app || webView_) return;
    // Without the entry object's rectangle, the one the runtime draws the stage into.
    const engine::Rect gameRect = MainData::gameRect ? *MainData::gameRect : app->stageTransform().view();
    webView_ = std::make_unique<engine::WebView>(*app);
    webView_->setViewPort(webViewRect(gameRect));
    webView_->setCaption(Misc::lang("notice_open_browser"));
    webView_->attach();
    webView_->loadURL(Config::noticeURL);
}

void NetNotice::removeWebView() {
    if (!webView_) return;
    webView_->detach();
    webView_.reset();
}
