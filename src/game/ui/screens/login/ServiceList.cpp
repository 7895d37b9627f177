/*
 * Shows the server's name, the enter button and a warning text, laid out once the layer reaches
 * the stage. Pressing the button starts the game's login, announces the entry through the game's
 * container and ends the layer.
 */
#include "ui/screens/login/ServiceList.h"

#include "Game.h"
#include "data/Config.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"

namespace {

// The panel the line and the warning stand across.
constexpr float kPanelX = 75, kPanelWidth = 490;
// The warning starts this far below the enter button's picture and has this much height for its
// lines.
constexpr float kWarningGap = 16, kWarningHeight = 96;

}  // namespace

ServiceList::ServiceList() { name = "ServiceList"; }

ServiceList::~ServiceList() {
    if (addedListener_) container->removeEventListener(addedListener_);
}

std::shared_ptr<ServiceList> ServiceList::create() {
    auto layer = std::make_shared<ServiceList>();
    std::weak_ptr<ServiceList> weak = layer;
    layer->addedListener_ = layer->container->addEventListener(engine::events::AddedToStage, [weak](engine::Event&) {
        if (auto s = weak.lock()) s->onAdded();
    });
    return layer;
}

// Replaces in place, so the length stays the same. "a&b&c&d" becomes the lines "a", "b" and "c&d",
// as the loop stops after the second replacement.
std::string ServiceList::warningText(std::string_view text) {
    std::string out(text);
    int turned = 0;
    for (char& c : out) {
        if (turned == 2) break;
        if (c == '&') {
            c = '\n';
            ++turned;
        }
    }
    return out;
}

void ServiceList::onAdded() {
    container->removeEventListener(addedListener_);
    addedListener_ = 0;
    Misc::removeInfoDialog();
    pageLayout = PageLayout::gamePageLayout(R::UI_PG_LOGIN_ENTER);
    auto item = [this](std::string_view n) { return pageLayout ? pageLayout->get(n) : nullptr; };

    const auto box = drawUI("bg_selectservice", item("bg_selectservice"));
    // The line takes the box's height, or 40 when the box reports none.
    serverLine = engine::TextField::create(kPanelWidth, box->height() > 0 ? box->height() : 40, Config::serverName,
                                           std::string(R::FONT), R::FONT_SIZE_30, R::FONT_COLOR_WHITE);
    serverLine->setName("serverName");
    serverLine->setTouchable(false);
    serverLine->setPosition(kPanelX, box->y());
    container->addChild(serverLine);

    std::weak_ptr<ServiceList> weak = std::static_pointer_cast<ServiceList>(shared_from_this());
    const auto enter = drawBtn("tx_btnenter", item("tx_btnenter"));
    enter->clickHandler = [weak] {
        if (auto s = weak.lock()) s->enterGame();
    };

    // The button's background picture is preferred, its plain image is the fallback. One at y 600
    // with height 60 puts the warning at 676; with neither, it goes to the top.
    const auto& under = enter->bgImage ? enter->bgImage : enter->image;
    const float top = under ? under->y() + under->height() + kWarningGap : 0;
    warning = engine::TextField::create(kPanelWidth, kWarningHeight, warningText(Misc::lang("game_warning")),
                                        std::string(R::FONT), R::FONT_SIZE_18, R::FONT_COLOR_YELLOW);
    warning->setName("game_warning");
    warning->setTouchable(false);
    warning->setPosition(kPanelX, top);
    container->addChild(warning);
}

// Without a game object nothing happens and the layer stays open.
void ServiceList::enterGame() {
    if (!Game::game) return;
    Game::game->loginGame();
    Game::game->container->dispatchEventWith(R::API_ACTION_ENTERGAME);
    die = true;
}
