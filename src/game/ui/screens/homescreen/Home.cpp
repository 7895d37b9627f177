/*
 * Builds the hub scene in stages, then animates it from the per-frame update. Coming on stage
 * reads the level gates and draws background, buildings and ambience; a short timer then starts a
 * chain of requests whose end shows the badges. The update counts frames down to the next flight
 * of crane and clouds, and a finished flight sets that count again. A static pointer to the hub on
 * stage lets the badge checks run without an instance; leaving the stage stops timers and tweens
 * and clears it.
 */
#include "ui/screens/homescreen/Home.h"

#include <algorithm>
#include <string>

#include "Game.h"
#include "data/EmailData.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "dataclass/MailModel.h"
#include "dataclass/TaskModel.h"
#include "engine/Application.h"
#include "engine/ColorMatrixFilter.h"
#include "engine/Json.h"
#include "engine/Image.h"
#include "engine/MovieClip.h"
#include "engine/Sprite.h"
#include "engine/TextureAtlas.h"
#include "manager/Assets.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/newbie/NewbieCheck.h"
#include "ui/task/LoginReward.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "utils/ResetRegistry.h"

namespace {

constexpr std::string_view kCranePrefix = "鹤_";
constexpr std::string_view kCloud = "cloud";
constexpr std::string_view kCloud1 = "cloud1";
constexpr std::string_view kCloud2 = "cloud2";
constexpr std::string_view kEmailBadge = "newContent";
constexpr std::string_view kTaskBadge = "newTask";
constexpr int kChainDelayMs = 20;
constexpr int kFrameRest = 1800;  // 30 s at 60 frames a second between two flights

engine::Application* runtime() {
    return Game::game ? Game::game->app : nullptr;
}

// Once the home screen holds its layout, that page alone decides: a name it lacks gives null, with
// no second look through PageLayout.
std::shared_ptr<const LayoutModel> item(std::string_view name) {
    if (HomeScreen::layoutInfo) {
        if (const auto* found = HomeScreen::layoutInfo->find(name)) return *found;
        return nullptr;
    }
    return PageLayout::item(R::PAGE_HOME, name);
}

const bool kHomeFresh = ResetRegistry::atFresh("Home", [] { Home::home.reset(); });

}  // namespace

Home::Home() {
    // The target check ignores removals of other objects that reach this listener. It captures a
    // bare this, which is why the destructor takes it off again.
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        if (e.target() == container.get()) onRemoved();
    });
}

Home::~Home() {
    container->removeEventListener(removedListener_);
}

void Home::onAddedToStage() {
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    // Must come before the scene is built: addBuildings compares these levels with the player's to
    // choose what to grey.
    readGates();
    home = std::static_pointer_cast<Home>(shared_from_this());
    // The first hub after a sign-in builds a moment late.
    if (Game::game && !Game::game->isFirstLogin) {
        // Set on the first pass, so the next hub finds it true and builds at once.
        Game::game->isFirstLogin = true;
        later(R::TIMEDELAYED, &Home::addHomeUI);
    } else {
        addHomeUI();
    }
    if (Game::game) Game::game->container->dispatchEventWith(R::API_ACTION_SHOWFLOATBUTTON);
}

void Home::readGates() {
    // Before the settings have come (no record) the buildings keep their default levels.
    const auto& settings = SystemData::systemDataModel;
    if (!settings) return;
    societyLevel = engine::jint32(settings->society, "open");
    challengeLevel = engine::jint32(settings->challenge, "open");
}

void Home::exit() {
    if (Game::game) Game::game->container->dispatchEventWith(R::API_ACTION_HIDEFLOATBUTTON);
}

// Runs a step after a delay, or at once when there is no application to time it. The timer holds
// only a weak pointer, so a destroyed hub is skipped, and its id is kept so that onRemoved can
// cancel it when the hub leaves the stage but still lives.
void Home::later(int ms, void (Home::*step)()) {
    auto* app = runtime();
    if (!app) {
        (this->*step)();
        return;
    }
    std::weak_ptr<GameObject> self = weak_from_this();
    timers_.push_back(app->setTimeout(ms, [self, step] {
        if (auto hub = std::static_pointer_cast<Home>(self.lock())) (hub.get()->*step)();
    }));
}

void Home::addHomeUI() {
    NewbieCheck::missionEnter();
    // The background goes in first, the buildings over it and the ambience on top; the ambience
    // takes no touches, so taps still reach the buildings.
    draw(R::UI_MAINSCENE, R::ATLAS_UI_2, false, 0, 165);
    addBuildings();
    addAmbience();
    // Lets update start the first flight, which needs the crane and clouds made above.
    isBuilt = true;
    later(kChainDelayMs, &Home::startDataChain);
}

void Home::addBuildings() {
    const int level = UserData::userInfo.level();
    struct Building {
        std::string_view name;
        std::function<void()> onTap;
        std::shared_ptr<UIButton>* keep;
    };
    const auto go = [](int state) {
        return [state] {
            if (MainData::wStatus() != state) MainData::setWStatus(state);
        };
    };
    std::weak_ptr<GameObject> self = weak_from_this();
    // Makes a tap handler for a building with a level gate. The gate is a pointer to member read
    // at each tap, not a copied number: with societyLevel 25, a player of level 24 gets a hint
    // beginning with "25", and one of level 25 goes through. checkState ignores a tap when that
    // window state is already set, and checkLoading ignores one while data is loading.
    const auto gated = [self](int Home::*gate, std::string_view text, int state, bool checkState, bool checkLoading) {
        return [self, gate, text = std::string(text), state, checkState, checkLoading] {
            auto hub = std::static_pointer_cast<Home>(self.lock());
            if (!hub) return;
            const int needed = (*hub).*gate;
            if (UserData::userInfo.level() < needed) {
                Misc::showHint(std::to_string(needed) + Misc::lang(text));
                return;
            }
            if (checkState && MainData::wStatus() == state) return;
            if (checkLoading && MainData::isLoading) return;
            MainData::setWStatus(state);
        };
    };
    const Building buildings[] = {
        {"reward", go(R::WINDOW_STATUS_ASSIGNMENTREWARD), nullptr},
        {"pub", go(R::WINDOW_STATUS_BUYHERO), nullptr},
        {"hero", go(R::WINDOW_STATUS_MYTEAM), nullptr},
        {"upgrade", go(R::WINDOW_STATUS_UpGrade), nullptr},
        {"mission", go(R::WINDOW_STATUS_MISSION), nullptr},
        {"challenge", gated(&Home::challengeLevel, "openchallenge", R::STATE_MYCHALLENGE, true, true), &challengeBtn},
        {"prison", go(R::WINDOW_STATUS_SALECAPTIVE), nullptr},
        {"equip", go(R::WINDOW_STATUS_HEROEQUIP), nullptr},
        {R::UI_BUTTON_EMAIL,
         [] {
             if (MainData::wStatus() != R::WINDOW_STATUS_MAILBOX && !MainData::isLoading)
                 MainData::setWStatus(R::WINDOW_STATUS_MAILBOX);
         },
         nullptr},
        {"society", gated(&Home::societyLevel, "opensociety", R::STATE_SOCIETYLIST, true, false), &societyBtn},
        {"elixir", gated(&Home::societyLevel, "openelixir", R::STATE_FURNACEMY, false, false), &elixirBtn},
    };
    for (const auto& b : buildings) {
        auto button = drawBtn(b.name, item(b.name));
        // A building without a usable button is passed over, and its kept pointer stays null,
        // which grey accepts.
        if (!button || button->name.empty()) continue;
        button->clickHandler = b.onTap;
        if (b.keep) *b.keep = button;
    }
    // Decided once, when the buildings are drawn.
    const auto grey = [](const std::shared_ptr<UIButton>& button) {
        if (button) button->container->setFilter(engine::ColorMatrixFilter::saturation(-1));
    };
    if (level < challengeLevel) grey(challengeBtn);
    if (level < societyLevel) {
        grey(societyBtn);
        grey(elixirBtn);
    }
}

void Home::addAmbience() {
    ambience = engine::Sprite::create();
    ambience->setY(146);
    // The clip hides whatever lies outside 640 by 704, so sprites can wait and end their flights
    // beyond the edges. Flight positions count from this sprite: a cloud at y 100 appears at 246
    // in the container.
    ambience->setClipRect(engine::Rect{0, 0, 640, 704});
    ambience->setTouchable(false);
    container->addChild(ambience);

    std::vector<std::shared_ptr<engine::Texture>> frames;
    if (auto birds = Assets::getAtlas(R::ATLAS_BIRD)) frames = birds->getTextures(kCranePrefix);
    if (!frames.empty()) {
        crane = engine::MovieClip::create(frames, 6);
        crane->setLoop(true);
        crane->play();
        crane->setVisible(false);
        ambience->addChild(crane);
        // The juggler advances the wing frames; onRemoved has to take the clip out again.
        if (auto* app = runtime()) app->juggler().add(crane);
    }
    for (auto [name, scale] : {std::pair{kCloud, 1.0f}, std::pair{kCloud1, 1.5f}, std::pair{kCloud2, 1.5f}}) {
        auto cloud = Misc::getImage(name, R::ATLAS_UI_1);
        cloud->setScale(scale);
        cloud->setVisible(false);
        ambience->addChild(cloud);
        clouds.push_back(cloud);
    }
}

int Home::update() {
    if (isBuilt && frameCount < 1) {
        // A holding value, about 166 s at 60 frames a second, that outlasts the longest flight of
        // 15 s, so no second round starts during the first. Without an application fly does
        // nothing, and the next try comes only after this count.
        frameCount = 10000;
        fly();
    }
    --frameCount;
    return GameObject::update();
}

void Home::fly() {
    auto* app = runtime();
    if (!app) return;
    std::weak_ptr<GameObject> self = weak_from_this();
    const auto flight = [&](const std::shared_ptr<engine::DisplayObject>& sprite, float fromX, float fromY, float toX,
                            float toY, float fromScale, float toScale, double seconds) {
        if (!sprite) return;
        sprite->setPosition(fromX, fromY);
        sprite->setScale(fromScale);
        sprite->setVisible(true);
        auto t = app->juggler().tween(sprite, seconds);
        t->moveTo(toX, toY);
        if (fromScale != toScale) t->scaleTo(toScale);
        t->onComplete = [self, sprite] {
            sprite->setVisible(false);
            // Each sprite that lands sets the rest anew. They land after 10, 10, 12 and 15 s, so
            // the last cloud decides, and the next round starts 1800 updates after it.
            if (auto hub = std::static_pointer_cast<Home>(self.lock())) hub->frameCount = kFrameRest;
        };
    };
    flight(crane, 1000, 1000, -100, 50, 1.1f, 0.5f, 10);
    if (clouds.size() == 3) {
        // The clouds drift at different mean speeds: 1600 points in 10 s is 160 a second, 1800 in
        // 12 s is 150, and 2100 in 15 s is 140.
        flight(clouds[0], 1300, 100, -300, 100, 1, 1, 10);
        flight(clouds[1], 1500, 300, -300, 300, 1.5f, 1.5f, 12);
        flight(clouds[2], 1800, 450, -300, 450, 1.5f, 1.5f, 15);
    }
}

// ---------------------------------------------------------------- badges and the data chain

void Home::startDataChain() {
    // The server clock, then the mailbox, then the tasks; each step answers from its cache when
    // loaded, and a failed step ends the chain (no badges for this hub).
    std::weak_ptr<GameObject> self = weak_from_this();
    // The requests are nested because showStatusNew reads both mail and tasks. Each answer first
    // checks that the hub still exists, and otherwise asks for nothing more.
    SystemData::getTime([self] {
        if (!self.lock()) return;
        EmailData::getMail([self] {
            if (!self.lock()) return;
            TaskData::getTaskDatas([self] {
                if (auto hub = std::static_pointer_cast<Home>(self.lock())) hub->showStatusNew();
            });
        });
    });
}

// Ends the data chain. The tests for the reward run left to right, so missionEnter is called only
// when a reward is offered, and the search by name keeps a second reward panel from being added.
void Home::showStatusNew() {
    newEmail();
    newTask();
    // A new player is led to the missions instead (the tutorial's first step).
    if (LoginReward::isOffered(UserData::userInfo.login_lottery) && !NewbieCheck::missionEnter() &&
        !getChildByName(LoginReward::kName))
        addChild(std::make_shared<LoginReward>());
}

// The badge argument is the hub's own member, filled on the first call; later calls return early,
// so repeated checks never stack images.
void Home::showBadge(std::shared_ptr<engine::Image>& badge, std::string_view name, float x, float y) {
    if (badge) return;
    badge = Misc::getImage(R::UI_ICON_NEW, R::ATLAS_UI_2);
    badge->setName(std::string(name));
    badge->setTouchable(false);
    badge->setPosition(x, y);
    container->addChild(badge);
}

void Home::newEmail() {
    if (!home || !UserData::emailArr || UserData::emailArr->empty()) return;
    const auto& mail = *UserData::emailArr;
    // One unread mail is enough, and null entries are skipped.
    if (std::any_of(mail.begin(), mail.end(), [](const auto& m) { return m && m->isread == 0; }))
        home->showBadge(home->emailNew, kEmailBadge, 54, 156);
}

void Home::newTask() {
    if (!home || !UserData::taskDatas || UserData::taskDatas->empty()) return;
    const auto& tasks = *UserData::taskDatas;
    // Here a nonzero isComplete on one task raises the badge.
    if (std::any_of(tasks.begin(), tasks.end(), [](const auto& t) { return t && t->isComplete != 0; }))
        home->showBadge(home->taskNew, kTaskBadge, 390, 299);
}

// ---------------------------------------------------------------- leaving

void Home::onRemoved() {
    if (auto* app = runtime()) {
        for (auto id : timers_) app->clearTimeout(id);
        if (crane) {
            // The crane is in the juggler twice, as a playing clip and as the target of a tween,
            // so both are removed; the clouds have only tweens.
            app->juggler().remove(crane.get());
            app->juggler().removeTweens(crane.get());
        }
        for (const auto& cloud : clouds) app->juggler().removeTweens(cloud.get());
    }
    timers_.clear();
    // If a newer hub has already taken the pointer, it must stay. The reset comes last because it
    // may drop the final reference to this hub, after which no member may be touched.
    if (home.get() == this) home.reset();
}
