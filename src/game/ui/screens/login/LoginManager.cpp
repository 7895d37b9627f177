/*
 * Shows one sign-in layer at a time and swaps it when the static status changes. create hooks the
 * stage event; onAdded puts the background at the bottom and builds the first layer; after that
 * update compares status with currentStatus on each frame. A replaced layer is marked with die and
 * let go, and its successor is added in the same call.
 */
#include "ui/screens/login/LoginManager.h"

#include "Game.h"
#include "Main.h"
#include "data/Config.h"
#include "engine/Sprite.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "ui/screens/login/Login.h"
#include "ui/screens/login/Register.h"
#include "ui/screens/login/ServiceList.h"
#include "utils/LoginStatus.h"

LoginManager::LoginManager() = default;

LoginManager::~LoginManager() {
    if (addedListener_) container->removeEventListener(addedListener_);
}

std::shared_ptr<LoginManager> LoginManager::create() {
    auto screen = std::make_shared<LoginManager>();
    std::weak_ptr<LoginManager> weak = screen;
    // The handler holds a weak pointer: a shared one, stored in the screen's own container, would
    // keep the screen alive.
    screen->addedListener_ = screen->container->addEventListener(engine::events::AddedToStage, [weak](engine::Event&) {
        if (auto s = weak.lock()) s->onAdded();
    });
    return screen;
}

void LoginManager::onAdded() {
    container->removeEventListener(addedListener_);
    addedListener_ = 0;
    if (!Assets::loginBg) Assets::loginBg = Assets::getTexture(Assets::Background);
    background = engine::Image::create(Assets::loginBg);
    container->addChildAt(background, 0);
    // The sign-in screen has its own background now: the start-up splash can go.
    Main::clearBackground();
    switchLayer();
    hasAdded = true;
}

int LoginManager::update() {
    if (!hasAdded) return 1;
    if (status != currentStatus) switchLayer();
    GameScreen::update();
    return 1;
}

void LoginManager::switchLayer() {
    // Recorded before the choice and even when no layer results, as with -1. Otherwise update
    // would come back here every frame, and a store build would dispatch its sign-in event each
    // time.
    currentStatus = status;
    if (currentLayer) currentLayer->die = true;
    currentLayer.reset();
    switch (status) {
        case LoginStatus::LOGIN:
            if (Config::API.empty()) {
                currentLayer = Login::create();
            } else if (Game::game) {
                // A store build signs in through the store's own SDK.
                Game::game->container->dispatchEventWith(R::API_ACTION_LOGIN);
            }
            break;
        case LoginStatus::REGISTER: currentLayer = Register::create(); break;
        case LoginStatus::SERVICE_LIST: currentLayer = ServiceList::create(); break;
        default: break;
    }
    if (currentLayer) addChild(currentLayer);
}
