/*
 * Assembles the battle view out of stacked layers, runs its timing on a private clock, and carries
 * the player back to the home screen at the end. Creation goes in one direction: the layers are
 * built and published in BattleState, callbacks into them are stored there, and the opening is
 * scheduled for a replay or a fresh mission. Other battle code then reaches the screen through
 * those links, while the screen holds the layers by shared pointers and hands out weak ones in its
 * callbacks. A result passes through the win logic before the overlay goes up, since the unlock
 * flags must be set by then. Leaving cancels the battle by mission id and switches the game's
 * status values.
 */
#include "ui/screens/battlescreen/BattleScreen.h"

#include <algorithm>
#include <string>

#include "Game.h"
#include "connection/DataBridge.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "dataclass/SystemDataModel.h"
#include "engine/Application.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/SafeCall.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleHost.h"
#include "ui/UIButton.h"
#include "ui/button/StoneButton.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/battlescreen/ActionObject.h"
#include "ui/screens/battlescreen/AssetsLayer.h"
#include "ui/screens/battlescreen/BattleAction.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/CharacterLayer.h"
#include "ui/screens/battlescreen/DialogueLayer.h"
#include "ui/screens/battlescreen/Drop.h"
#include "ui/screens/battlescreen/GroundLayer.h"
#include "ui/screens/battlescreen/LocalAction.h"
#include "ui/screens/battlescreen/ParticleLayer.h"
#include "ui/screens/battlescreen/PatternLayer.h"
#include "ui/screens/battlescreen/RedLine.h"
#include "ui/screens/battlescreen/Scoreboard.h"
#include "ui/screens/battlescreen/SettleAccounts.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/ShowUserInfo.h"
#include "ui/screens/homescreen/heroes/RaceGrams.h"
#include "utils/ResetRegistry.h"

namespace {

// Null while there is no game, and possibly null with one, so callers test it before touching the
// juggler.
engine::Application* runtime() { return Game::game ? Game::game->app : nullptr; }

// The guide lines: the top of the hero drag zone (five rows down) and, at first, its bottom.
constexpr int kLineX = 33;
constexpr int kRedLineY = 5 * 96;
constexpr int kBelowLineY = 8 * 96;
// The race-chart button, below the scoreboard's top bar at the left.
constexpr float kRaceX = 6;
constexpr float kRaceY = 88;
constexpr double kShakeSeconds = 1.0 / 30;

// Registers a reset that drops a replaced engine maker, so that one set for an earlier run does
// not build the action layer of the next.
const bool kBattleScreenFresh = ResetRegistry::atFresh("BattleScreen", [] { BattleScreen::actionLayerMaker = nullptr; });

// Decides three things here: the replay engine is built, the opening plays the fight answer, and
// no heroes are walked on stage.
bool isFight() { return MainData::gStatus == R::STATE_SCREEN_PVP; }

// Lets a lambda capture name a weak pointer without spelling its type. The screen owns the objects
// that hold these lambdas, so a strong capture of the screen would form a cycle and neither would
// be freed.
template <class T>
std::weak_ptr<T> weakOf(const std::shared_ptr<T>& p) {
    return p;
}

}  // namespace

// Makes the clock but starts nothing: shared_from_this does not work until a shared pointer owns
// the object, so the rest waits for build.
BattleScreen::BattleScreen() : clock_(std::make_shared<engine::Juggler>()) {
    (void)kBattleScreenFresh;
    name = "BattleScreen";
}

BattleScreen::~BattleScreen() {
    // Covers a screen destroyed without dispose. The application may already be gone by then,
    // hence the test.
    if (auto* app = runtime()) app->juggler().remove(clock_.get());
}

std::shared_ptr<BattleScreen> BattleScreen::create() {
    // The order matters: build calls shared_from_this, which needs this shared pointer to exist
    // first.
    auto screen = std::shared_ptr<BattleScreen>(new BattleScreen());
    screen->build();
    return screen;
}

engine::Juggler* BattleScreen::frameClock() {
    // A released screen can still be held by someone, but its clock no longer ticks after dispose,
    // so work scheduled there would never run. Such a screen falls through to the application's
    // clock.
    if (auto screen = BattleState::instance.lock())
        if (!screen->isReleased()) return screen->clock_.get();
    auto* app = runtime();
    return app ? &app->juggler() : nullptr;
}

void BattleScreen::build() {
    auto self = std::static_pointer_cast<BattleScreen>(shared_from_this());
    if (auto* app = runtime()) app->juggler().add(clock_);
    BattleState::instance = self;
    // The home screen's status bar was released with its tree; it stays detached during the battle.
    if (!Config::testFX) ShowUserInfo::container = nullptr;
    BattleState::beginScreen();
    // The link to this screen is written after beginScreen, and the layers follow. fillSlots needs
    // the scoreboard, pattern and action layers to exist, and start needs the action and character
    // layers, so these calls cannot be swapped.
    BattleState::battleScreen = self;
    buildLayers();
    fillSlots();
    start();
}

// A maker that returns null counts as no maker, so the result comes from one of the two built-in
// engines. The name is set here for a custom engine too, and depends on the replay flag alone.
std::shared_ptr<ActionObject> BattleScreen::makeActionLayer(bool replay) const {
    std::shared_ptr<ActionObject> layer = actionLayerMaker ? actionLayerMaker(replay) : nullptr;
    if (!layer) layer = replay ? std::static_pointer_cast<ActionObject>(BattleAction::create()) : LocalAction::create();
    layer->name = replay ? "BattleAction" : "LocalAction";
    return layer;
}

// The order of the addChild calls is the drawing order, later ones on top. Each layer is linked in
// BattleState soon after it is added, so that code run by a later layer can find the earlier ones.
void BattleScreen::buildLayers() {
    Drop::clear();

    ground_ = std::make_shared<GroundLayer>();
    const auto& mission = UserData::currentMission;
    // Without a current mission the village ground is used.
    ground_->create(mission ? std::string_view(mission->map) : R::ATLAS_GROUND_VILLAGE);
    addChild(ground_);
    BattleState::groundLayer = ground_;

    pattern_ = std::make_shared<PatternLayer>();
    addChild(pattern_);
    BattleState::patternLayer = pattern_;
    assets_ = std::make_shared<AssetsLayer>();
    addChild(assets_);
    BattleState::assetsLayer = assets_;

    // In the effects test there are no units: characters_ stays null, which is why later uses of
    // it are guarded.
    if (!Config::testFX) {
        characters_ = std::make_shared<CharacterLayer>();
        addChild(characters_);
        BattleState::characerLayer = characters_;
        // Called once the layer is attached and linked. At this point the ground, pattern and
        // pickup layers exist, but the particle, action and scoreboard layers do not, so init must
        // not count on them.
        characters_->init();
    }

    particles_ = std::make_shared<ParticleLayer>();
    addChild(particles_);
    BattleState::particleLayer = particles_;
    ParticleHost::set(particles_);

    redLine_ = std::make_shared<RedLine>();
    redLine_->setX(kLineX);
    redLine_->setY(kRedLineY);
    // Both lines start hidden, and nothing in this class shows them: whoever needs them goes
    // through the BattleState links.
    redLine_->setVisible(false);
    addChild(redLine_);
    BattleState::redLine = redLine_;
    belowLine_ = std::make_shared<RedLine>();
    belowLine_->name = "belowLine";
    belowLine_->setX(kLineX);
    belowLine_->setY(kBelowLineY);
    belowLine_->setVisible(false);
    addChild(belowLine_);
    BattleState::belowLine = belowLine_;

    // A fight gets the replay engine whatever the action status says; a mission gets it when that
    // status is the server-driven one.
    action_ = makeActionLayer(Config::actionStatus == R::BATTLE_NET || isFight());
    // No command is taken until the heroes stand or the replay runs.
    if (!BattleState::isGoOnBattle) action_->setIsPlaying(true);
    action_->setY(kActionY);
    addChild(action_);
    BattleState::actionLayer = action_;
    // The boss counts as in view from three rows before its appearance row: with a row of 10, a
    // saved value of 7 or more disables the forward command. With no system data the row is 0, so
    // any positive value does.
    const int appear = SystemData::systemDataModel ? SystemData::systemDataModel->monster_appear_row : 0;
    // A resumed battle whose boss is already in view.
    if (BattleState::bossSetp > 0 && BattleState::bossSetp >= appear - 3) action_->disForward();

    if (BattleState::isGoOnBattle) {
        // The saved counts go back before the action layer is told to continue. With a step count
        // of 0 no step was taken, so there is nothing to continue from.
        BattleState::stepNum = BattleState::lastBattleSetp;
        BattleState::goldNum = BattleState::lastBattleGold;
        BattleState::moneyNum = BattleState::lastBattleMoney;
        // Already zeroed by the construction: the revives used before count in resumeTime.
        BattleState::resumeAmount = BattleState::lastBattleHeroResume;
        if (BattleState::stepNum > 0) action_->setStepGoOn();
    }
    // Built after a resumed battle's counts are back, so that it shows them from the start.
    scoreboard_ = std::make_shared<Scoreboard>();
    addChild(scoreboard_);
    BattleState::scoreboard = scoreboard_;
    // The kills are recounted into the board, whose bar starts at 1 % when it is built.
    if (BattleState::isGoOnBattle && characters_) characters_->setCharacterPro();

    dialog_ = std::make_shared<DialogueLayer>();
    addChild(dialog_);
    BattleState::dialogLayer = dialog_;

    auto race = std::make_shared<UIButton>();
    race->name = std::string(R::UI_BG_ZHONGZHUXIANGKETUBIAO);
    // The picture is drawn first and the container scaled afterwards, so picture and touch area
    // shrink together to about a quarter.
    race->image = race->draw(R::UI_BG_ZHONGZHUXIANGKETUBIAO, R::ATLAS_UI_1, true);
    race->container->setScale(kRaceScale);
    race->setX(static_cast<int>(kRaceX));
    race->setY(static_cast<int>(kRaceY));
    // The button belongs to the screen, so it holds the screen weakly; a click that arrives after
    // the screen is gone does nothing.
    race->clickHandler = [weak = weakOf(std::static_pointer_cast<BattleScreen>(shared_from_this()))] {
        if (auto screen = weak.lock()) screen->raceInfoFun();
    };
    addChild(race);
    raceInfoBtn_ = race;
    BattleState::raceInfoBtn = race;

    // A fight has no back button, so backBtn_ stays null there and restack skips it.
    if (MainData::gStatus == R::STATE_SCREEN_BATTLE) {
        auto back = std::make_shared<UIButton>();
        back->name = std::string(R::UI_BUTTION_BACK);
        // The game's width is known once something has been drawn; before that, the design width.
        const float width = Game::game ? Game::game->gameWidth() : 0;
        // Left edge of the hit area: a game 640 wide gives 640 - 70 = 570. A width below 1 means
        // that nothing has been measured yet.
        const float corner = (width >= 1 ? width : static_cast<float>(R::SCREEN_WIDTH)) - kBackWidth;
        // A tap anywhere in the corner presses it.
        auto area = engine::Quad::create(kBackWidth, kBackHeight, 0x000000);
        // Invisible, yet it bears the button's name, which ties the touch area to the button. The
        // visible picture is smaller or larger than this area without changing it.
        area->setAlpha(0);
        area->setName(back->name);
        area->setPosition(corner, 0);
        back->container->addChild(area);
        back->bgImage = nullptr;
        back->image = back->draw(R::UI_BUTTION_BACK, R::ATLAS_GROUND_ACTION, false);
        if (back->image) {
            // Centred by hand in the 70 x 80 area: a picture 50 wide and 40 high sits 10 from the
            // left edge and 20 from the top.
            back->image->setPosition(corner + (kBackWidth - back->image->width()) / 2,
                                     (kBackHeight - back->image->height()) / 2);
        }
        back->clickHandler = [weak = weakOf(std::static_pointer_cast<BattleScreen>(shared_from_this()))] {
            if (auto screen = weak.lock()) screen->backFun();
        };
        addChild(back);
        backBtn_ = back;
        BattleState::backBtn = back;
    }
}

// Stores callbacks in BattleState so that units and layers can reach the screen without knowing
// its class. They are static and can outlast the screen, so they hold weak pointers: once the
// target is gone they do nothing, and the two position queries answer with a default point.
void BattleScreen::fillSlots() {
    const std::weak_ptr<BattleScreen> self = std::static_pointer_cast<BattleScreen>(shared_from_this());
    BattleState::shake = [self] {
        if (auto screen = self.lock()) screen->shake();
    };
    // Unlike its neighbours, this one captures no screen: it acts on whichever screen is the
    // current instance when called.
    BattleState::setAssetDeps = [](int mode) { BattleScreen::setAssetDeps(mode); };
    BattleState::getGoldPos = [weak = weakOf(scoreboard_)] {
        auto board = weak.lock();
        return board ? board->getGoldPos() : engine::Point{};
    };
    BattleState::getMoneyPos = [weak = weakOf(scoreboard_)] {
        auto board = weak.lock();
        return board ? board->getMoneyPos() : engine::Point{};
    };
    BattleState::patternContainer = pattern_->container;
    BattleState::clearPattern = [weak = weakOf(pattern_)] {
        if (auto layer = weak.lock()) layer->clear();
    };
    BattleState::setPatternTarget = [weak = weakOf(pattern_)](const std::shared_ptr<Character>& unit) {
        if (auto layer = weak.lock()) layer->setTargetCharacter(unit);
    };
    BattleState::sendDonAction = [weak = weakOf(action_)](std::string_view action, const std::shared_ptr<Character>& hero,
                                                           std::string_view kind, const Cell& cell) {
        if (auto layer = weak.lock()) layer->sendDonAction(action, hero, kind, cell);
    };
}

// Nothing here plays at once: both openings are delayed calls on the screen's clock, so disposing
// of the screen within the half second cancels them.
void BattleScreen::start() {
    const std::weak_ptr<BattleScreen> self = std::static_pointer_cast<BattleScreen>(shared_from_this());
    if (isFight()) {
        auto& account = UserData::userInfo;
        // The attempt is used up when the replay opens, not when it ends; a count of 0 stays 0.
        account.pvp = std::max(0, account.pvp - 1);
        // The pointer serves this block only. The delayed call reads the shared data afresh,
        // because the data may have been replaced or cleared in the meantime; it then plays an
        // empty list.
        const engine::Json* fight = UserData::societyBattleData ? &*UserData::societyBattleData : nullptr;
        if (fight && engine::jset(*fight, "gameover")) UserData::pathMissionData = engine::jget(*fight, "gameover");
        clock_->delayCall([self] {
            auto screen = self.lock();
            if (!screen || !screen->action_) return;
            const engine::Json items = UserData::societyBattleData ? engine::jget(*UserData::societyBattleData, "items")
                                                                   : engine::Json();
            screen->action_->playAction(items);
        }, kStageDelay);
        return;
    }
    // A resumed battle is left out, as its units already stand on their cells.
    if (MainData::gStatus == R::STATE_SCREEN_BATTLE && !BattleState::isGoOnBattle && characters_) {
        clock_->delayCall([self] {
            if (auto screen = self.lock())
                if (screen->characters_) screen->characters_->herosComeOnStage();
        }, kStageDelay);
    }
}

// The return tween is chained to the first and is not added to the clock itself, so the two run in
// turn. It ends at the absolute place 0, 0, not at the place where the shake began, so repeated
// shakes cannot make the screen drift.
void BattleScreen::shake() {
    auto there = engine::Tween::create(container, kShakeSeconds);
    there->moveTo(5, 5);
    auto back = engine::Tween::create(container, kShakeSeconds);
    back->moveTo(0, 0);
    there->nextTween = back;
    clock_->add(there);
    BattleState::tween = there;
}

void BattleScreen::setAssetDeps(int mode) {
    if (auto screen = BattleState::instance.lock()) screen->restack(mode);
}

// Walks the wanted order and gives the nodes indices 0, 1, 2 and so on. Pickups and units swap
// places by mode, and any mode other than 1 puts the pickups below. The speech bubbles and
// overlays are not listed, so they end up above.
void BattleScreen::restack(int mode) {
    std::shared_ptr<GameObject> order[] = {
        ground_, pattern_, mode == 1 ? std::static_pointer_cast<GameObject>(characters_) : assets_,
        mode == 1 ? std::static_pointer_cast<GameObject>(assets_) : characters_,
        particles_, redLine_, belowLine_, action_, scoreboard_, raceInfoBtn_, backBtn_,
    };
    int depth = 0;
    for (const auto& node : order) {
        // A missing or detached node takes no index, which keeps the numbering free of gaps:
        // without units, the pickups have 2 and the particles 3. The parent test matters because
        // an index makes sense only for a child of this container.
        if (!node || node->container->parent() != container.get()) continue;
        container->setChildIndex(node->container.get(), depth++);
    }
}

// Does nothing for a server-driven battle. It is static and goes through the weak link, so a retry
// pressed after the action layer is gone is harmless.
void BattleScreen::reSave() {
    if (Config::actionStatus != R::BATTLE_LOCAL) return;
    engine::safeCall("battle report resend", [] {
        if (auto layer = BattleState::actionLayer.lock()) layer->reSyncData();
    });
}

namespace {

// A stone button whose background bears the button's name and takes the touch, its label centred on it.
std::shared_ptr<UIButton> netErrorButton(std::string_view label) {
    auto button = std::make_shared<UIButton>();
    button->name = std::string(label) + "_bg";
    auto bg = button->draw(R::UI_COMMON_BUTTON_BG, R::ATLAS_UI_2, true);
    if (bg) bg->setName(button->name);
    auto text = button->draw(label, R::ATLAS_UI_2);
    // The label may live in either atlas: a missing or zero-width picture from the first leads to
    // a try in the second.
    if (!text || text->width() == 0) text = button->draw(label, R::ATLAS_UI_1);
    if (bg && text) text->setPosition((bg->width() - text->width()) / 2, (bg->height() - text->height()) / 2);
    return button;
}

}  // namespace

void BattleScreen::showNetError() {
    // The first callback belongs to the retry button and the second to the give-up button, in the
    // order of the two buttons passed last. Both look up their target when pressed, not when the
    // window opens.
    Misc::showSelectWindows(
        Misc::lang("battle_net_error"), [] { BattleScreen::reSave(); },
        [] {
            if (auto screen = BattleState::battleScreen.lock()) screen->goMissionLevel();
        },
        netErrorButton("tx_chongshi"), netErrorButton("tx_fangqi"));
}

void BattleScreen::backFun() {
    // A failed request clears the lock mid-step: the step itself still holds the button.
    const bool playing = action_ ? action_->isPlaying() || action_->isStepRunning() : MainData::isPlaying;
    if (playing || BattleState::isOver) return;
    const std::weak_ptr<BattleScreen> self = std::static_pointer_cast<BattleScreen>(shared_from_this());
    // With this code set, the question has its own text and offers no rematch. The code is cleared
    // before leaving, even if the screen has gone by then.
    if (!HeroEvolution::vitCode.empty()) {
        Misc::showSelectWindows(Misc::lang("is_quit_vit"), [self] {
            Misc::setVitCode();
            if (auto screen = self.lock()) screen->goMissionLevel();
        });
        return;
    }
    // The extra button and the last callback belong together: they add the rematch to the plain
    // leave-or-stay question.
    Misc::showSelectWindows(
        Misc::lang("out_battle"),
        [self] {
            if (auto screen = self.lock()) screen->goMissionLevel();
        },
        {}, nullptr, nullptr, std::make_shared<BtnAgainBattle>(),
        [self] {
            if (auto screen = self.lock()) screen->reBattle();
        });
}

void BattleScreen::raceInfoFun() {
    // The screen holds one chart at a time: a second is refused by its name.
    RaceGrams::showInBattle(shared_from_this());
}

void BattleScreen::goMissionLevel() {
    DataBridge::cancelBattle(UserData::currentMissionID);
    // Cleared so that the next battle is built as a fresh one and not restored from saved counts.
    BattleState::isGoOnBattle = false;
    BattleState::hasSyncBattle = false;
    BaseDialog::clearAll();
    BattleState::isOver = false;
    HomeScreen::isLoadEnergy = true;
    MainData::gStatus = R::STATE_SCREEN_HOME;
    MainData::setWStatus(R::WINDOW_STATUS_SELECTMISSIONLEVEL);
}

void BattleScreen::reBattle() {
    DataBridge::cancelBattle(UserData::currentMissionID);
    BattleState::isGoOnBattle = false;
    HomeScreen::isLoadEnergy = true;
    // The same way home as goMissionLevel, but with the pre-battle window as the target.
    MainData::gStatus = R::STATE_SCREEN_HOME;
    MainData::setWStatus(R::WINDOW_STATUS_WARREADY);
}

void BattleScreen::showPVEResult(int result) {
    // These saved values feed a resumed battle in buildLayers, so a finished one must not leave
    // them behind. The win flags are cleared in the same go, before pveWinLogic may set them
    // again.
    BattleState::lastBattleSoul = 0;
    BattleState::lastBattleGold = 0;
    BattleState::lastBattleSetp = 0;
    BattleState::lastBattleMoney = 0;
    BattleState::lastBattleHeroResume = 0;
    BattleState::isWin = false;
    BattleState::isNextMission = false;
    BattleState::missionType.clear();
    // Any result other than 1 is treated as lost for the sound and the flags, while the overlay
    // receives the number unchanged.
    if (result == 1) {
        BattleState::isWin = true;
        Misc::playSound(R::MP3_PK_WIN);
        pveWinLogic();
    } else {
        Misc::playSound(R::MP3_PK_FAIL);
    }
    addSettleAccounts(result, 1);
    BattleState::isGoOnBattle = false;
}

// The second argument tells the overlay the kind of battle: 1 for a mission, 2 for a fight.
void BattleScreen::showPVPWine() { addSettleAccounts(1, 2); }

void BattleScreen::showPVPLost() { addSettleAccounts(0, 2); }

void BattleScreen::addSettleAccounts(int result, int kind) {
    auto overlay = std::make_shared<SettleAccounts>(result, kind);
    // An overlay still shown (a second result) gives way to the new one.
    if (auto old = getChildByName(overlay->name)) removeChild(old);
    addChild(overlay);
    overlay->show();
}

void BattleScreen::pveWinLogic() {
    // Taken before the progress rises, so it keeps the value from before this win, and it is set
    // for every mission type.
    BattleState::unlockHeroMissionId = UserData::maxMissionID;
    const std::string& type = UserData::currentMissionType;
    // Points at the one counter that matches the mission type, so the steps below serve all three.
    // It stays null for other types.
    int* progress = nullptr;
    std::string_view task;
    if (type == R::MISSION_TYPE_EASY) {
        progress = &UserData::maxMissionID;
        task = R::TASK_MISSION_NORMAL;
    } else if (type == R::MISSION_TYPE_NORMAL) {
        progress = &UserData::superMaxMissionID;
        task = R::TASK_MISSION_ELITE;
    } else if (type == R::MISSION_TYPE_HARD) {
        progress = &UserData::heroMaxMissionID;
        task = R::TASK_MISSION_HERO;
    }
    // Activity missions keep no progress; an older mission won again moves nothing.
    if (!progress || UserData::currentMissionID != *progress) return;
    // With progress at 12, winning mission 12 makes it 13, while winning 11 leaves it at 12.
    ++*progress;
    auto next = MissionData::getMissionDetail(type, *progress);
    const auto& previous = UserData::prevMission;
    // The counter has already risen here, even when no further mission exists. The chapter
    // selection changes only if the new mission's parent differs from the previous one's, so a win
    // inside a chapter leaves isNextMission false.
    if (!next || !previous || next->parent == previous->parent) return;
    UserData::prevMission = next;
    UserData::currentSelectType = next->parent;
    BattleState::isNextMission = true;
    BattleState::missionType = std::string(task);
}

void BattleScreen::dispose() {
    // A second call must not run the teardown again.
    if (isReleased()) return;
    if (auto* app = runtime()) app->juggler().remove(clock_.get());
    // Pending tweens and delayed calls are dropped before the base class releases the tree, so
    // none of them can act on released layers.
    clock_->purge();
    // Cleared only while it is still this screen's layer: a newer screen may have put its own
    // there already.
    if (particles_ && ParticleHost::get() == particles_) ParticleHost::set(nullptr);
    GameScreen::dispose();
}
