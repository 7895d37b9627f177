#include "support/BattleTestEnv.h"

#include "Game.h"
#include "data/CharacterBaseData.h"
#include "data/EquipData.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "dataclass/SystemDataModel.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "manager/SoundManager.h"
#include "ui/Misc.h"
#include "ui/ParticleHost.h"
#include "ui/character/CharacterBuff.h"
#include "ui/character/monsters/Barrier.h"
#include "ui/character/monsters/Boss.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/battlescreen/ActionObject.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/CharacterLayer.h"
#include "ui/screens/battlescreen/DialogueLayer.h"
#include "ui/screens/battlescreen/LocalAction.h"
#include "ui/screens/battlescreen/ParticleLayer.h"
#include "ui/screens/battlescreen/PatternLayer.h"
#include "utils/Rnd.h"

namespace testing_support {

void BattleTestEnv::SetUp() {
    ScreenTestEnv::SetUp();
    ASSERT_TRUE(useBuiltArt()) << "the battle harness draws with the game's built art";
    // Every sound of the game known to the silent store, so that every play is recorded.
    SoundManager::loadMp3();
    // A fixed seed makes the random choices of a case repeat from run to run.
    seed(kSeed);

    MainData::gStatus = R::STATE_SCREEN_BATTLE;
    MainData::isPlaying = false;
    BattleState::beginScreen();
    BattleState::beginCharacterLayer();

    // Bottom to top as on the battle screen: pattern, pickups, characters, particles.
    patternLayer_ = std::make_shared<GameObject>();
    patternLayer_->name = "patternLayer";
    patternLayer_->container->setTouchable(false);
    screen()->addChild(patternLayer_);
    assetsLayer_ = std::make_shared<AssetsLayer>();
    screen()->addChild(assetsLayer_);
    characterLayer_ = std::make_shared<GameObject>();
    characterLayer_->name = "characterLayer";
    screen()->addChild(characterLayer_);
    // A real particle layer under the stand-in's name: projectiles and hold markers need its cells.
    particleLayer_ = std::make_shared<ParticleLayer>();
    particleLayer_->name = "particleLayer";
    screen()->addChild(particleLayer_);
    ParticleHost::set(particleLayer_);
    // The slots come last because fillSlots copies the pickup layer and the pattern container,
    // which must exist by then.
    fillSlots();
}

void BattleTestEnv::fillSlots() {
    BattleState::assetsLayer = assetsLayer_;
    BattleState::patternContainer = patternLayer_->container;
    BattleState::clearPattern = [this] { patternLayer_->container->removeChildren(); };
    BattleState::setPatternTarget = [this](const std::shared_ptr<Character>& unit) { patternTarget_ = unit; };
    BattleState::shake = [this] { ++shakes_; };
    BattleState::setAssetDeps = [this](int mode) {
        assetDeps_.push_back(mode);
        const int units = screen()->container->getChildIndex(characterLayer_->container.get());
        const int pickups = screen()->container->getChildIndex(assetsLayer_->container.get());
        // Mode 1 wants the pickups above the units, other modes want them below, and the swap
        // happens when the order is wrong. With pickups at index 1 and units at 2, mode 1 gives
        // true == true and swaps; a second mode 1 call gives true == false and changes nothing.
        if ((mode == 1) == (pickups < units)) screen()->container->swapChildren(assetsLayer_->container.get(), characterLayer_->container.get());
    };
    BattleState::sendDonAction = [this](std::string_view action, const std::shared_ptr<Character>& hero,
                                        std::string_view kind, const Cell& cell) {
        // The views and the unit's name are copied into strings, so a report stays readable after
        // the pickup and the unit are gone.
        pickUpReports_.push_back({std::string(action), hero ? hero->name : "", std::string(kind), cell});
    };
    BattleState::getGoldPos = [] { return kGoldPos; };
    BattleState::getMoneyPos = [] { return kMoneyPos; };
    BattleState::showMonsterInfo = [this](const std::shared_ptr<Character>& unit) {
        monsterInfos_.push_back(unit ? unit->name : "");
    };
    BattleState::newbieDrops = [this](engine::Point point, std::string_view kind) {
        newbieDrops_.emplace_back(std::string(kind), point);
    };
}

// The order matters: closing the battle screen refills the slots with handlers that capture this
// fixture, so it has to come before the reset. Sprite bindings are then undone last in, first out,
// and the layers are let go before the base class takes its screen down.
void BattleTestEnv::TearDown() {
    closeBattleScreen();
    while (!spriteBindings_.empty()) spriteBindings_.pop_back();
    ParticleHost::set(nullptr);
    // The slots capture this fixture.
    BattleState::reset();
    patternLayer_.reset();
    assetsLayer_.reset();
    characterLayer_.reset();
    particleLayer_.reset();
    ScreenTestEnv::TearDown();
}

void BattleTestEnv::seed(std::uint64_t value) { Rnd::seed(value); }

// Names the unit, sets its cell and enters it in the layer and in one BattleState list. A null
// unit is ignored.
void BattleTestEnv::placeUnit(const std::shared_ptr<Character>& unit, int column, int row) {
    if (!unit) return;
    // A name that is empty or equals the code counts as not yet given. The cell is then added to
    // keep keys apart: code "x" at column 2, row 5 becomes "x2_5". This comes before the lists are
    // filled, since they are keyed by name.
    if (unit->name.empty() || unit->name == unit->code)
        unit->setInstanceName(unit->code + std::to_string(column) + "_" + std::to_string(row));
    unit->setLocX(column);
    unit->setLocY(row);
    unit->showHealth();
    characterLayer_->addChild(unit);
    // The class decides first, so a hero goes to heros whatever its charType. Bosses have no list
    // of their own and land among the monsters.
    if (auto asHero = std::dynamic_pointer_cast<Hero>(unit)) BattleState::heros.put(unit->name, asHero);
    else if (unit->charType == R::RACE_BARRIER) BattleState::barriers.put(unit->name, unit);
    else BattleState::monsters.put(unit->name, unit);
}

namespace {

// Fills in the fields by hand instead of from the character tables, so these units work without
// loadTables. Health starts full at 100.
template <class T>
std::shared_ptr<T> bare(const std::string& code, std::string_view race) {
    auto unit = std::make_shared<T>();
    unit->code = code;
    unit->characterTexture = code;
    unit->race = std::string(race);
    unit->buff = std::make_shared<CharacterBuff>();
    unit->health = unit->healthMax = 100;
    return unit;
}

// Kept apart from bare so that a factory can set charType before create runs.
template <class T>
std::shared_ptr<T> drawn(std::shared_ptr<T> unit) {
    unit->create(unit->code);
    return unit;
}

}  // namespace

std::shared_ptr<Hero> BattleTestEnv::hero(const std::string& code, int column, int row) {
    return place(drawn(bare<Hero>(code, R::RACE_HUMAN)), column, row);
}

std::shared_ptr<Monster> BattleTestEnv::monster(const std::string& code, int column, int row) {
    return place(drawn(bare<Monster>(code, R::RACE_MONSTER)), column, row);
}

std::shared_ptr<Monster> BattleTestEnv::boss(const std::string& code, int column, int row) {
    auto unit = bare<Boss>(code, R::RACE_MONSTER);
    unit->charType = std::string(R::RACE_BOSS);
    return place(std::shared_ptr<Monster>(drawn(unit)), column, row);
}

// The charType set here is what makes placeUnit file the unit under barriers instead of monsters.
std::shared_ptr<Monster> BattleTestEnv::barrier(const std::string& code, int column, int row) {
    auto unit = bare<Barrier>(code, R::RACE_BARRIER);
    unit->charType = std::string(R::RACE_BARRIER);
    return place(std::shared_ptr<Monster>(drawn(unit)), column, row);
}

// Undoes both halves of placeUnit, since a unit removed from the layer alone would still stand in
// its list.
void BattleTestEnv::clearUnits() {
    for (const auto& child : characterLayer_->childrens.values()) characterLayer_->removeChild(child);
    BattleState::heros.clear();
    BattleState::monsters.clear();
    BattleState::barriers.clear();
}

// useMission and teamHero call this themselves when their table is absent; the other factories do
// not need it.
void BattleTestEnv::loadTables() {
    CharacterBaseData::initCharacter();
    EquipData::initEquipBaseData({});
}

// Looks at the direct children of the current particle layer, from bottom to top, and skips what
// is not a text field. With the battle screen open this is the real layer.
std::vector<std::string> BattleTestEnv::shownTexts() const {
    std::vector<std::string> texts;
    const auto& layer = *particleLayer_->container;
    for (int i = 0; i < layer.numChildren(); ++i)
        if (auto text = std::dynamic_pointer_cast<engine::TextField>(layer.getChildAt(i))) texts.push_back(text->text());
    return texts;
}

// The ground picture takes the object's own name; if draw yields no picture, nothing is changed.
void BattleTestEnv::makeTouchable(GameObject& object) {
    if (auto picture = object.draw(R::MONSTER_GROUND, R::ATLAS_HERO, true)) picture->setName(object.name);
}

std::shared_ptr<BattleScreen> BattleTestEnv::openBattleScreen() {
    closeBattleScreen();
    battleScreen_ = BattleScreen::create();
    // The test screen is just taken off the stage, since closeBattleScreen puts the same container
    // back.
    stage().stage().removeChild(screen()->container, false);
    stage().stage().addChild(battleScreen_->container);
    Game::game->currentScreen = battleScreen_;
    // Saved before the next lines overwrite the members; closeBattleScreen restores from here.
    standIns_ = {patternLayer_, assetsLayer_, characterLayer_, particleLayer_};
    characterLayer_ = battleScreen_->characterLayer();
    particleLayer_ = battleScreen_->particleLayer();
    patternLayer_ = battleScreen_->patternLayer();
    assetsLayer_ = battleScreen_->assetsLayer();
    recordScreenSlots();
    return battleScreen_;
}

namespace {

// An engine that takes every call of the battle and notes it.
class RecordingEngine : public ActionObject {
public:
    // Holds references to the fixture's own log, lock flag and items, so a case can read them
    // after the engine is gone, but the fixture must outlive the engine.
    RecordingEngine(std::vector<std::string>& calls, bool& locked, engine::Json& played)
        : calls_(calls), locked_(locked), played_(played) {}
    bool isPlaying() const override { return locked_; }
    // The flag lives in the fixture, so a case can also lock the engine without a log entry by
    // setting it directly.
    void setIsPlaying(bool value) override {
        locked_ = value;
        calls_.push_back(value ? "lock" : "release");
    }
    void disForward() override { calls_.push_back("disForward"); }
    // Logs the hero, the target cell and, if there is one, the swapped unit: hero "a" to column 3,
    // row 4 over "b" gives "drag a 3_4 b". A null hero leaves its name empty.
    void doDragAction(const std::shared_ptr<Hero>& hero, const Cell& cell, const std::string& swapped) override {
        calls_.push_back("drag " + (hero ? hero->name : std::string()) + " " + std::to_string(cell.x) + "_" +
                         std::to_string(cell.y) + (swapped.empty() ? "" : " " + swapped));
    }
    void setActionType(int command) override { calls_.push_back("command " + std::to_string(command)); }
    void sendDonAction(std::string_view action, const std::shared_ptr<Character>&, std::string_view,
                       const Cell&) override {
        calls_.push_back("send " + std::string(action));
    }
    void playAction(const engine::Json& items, bool) override {
        // Keeps the items of the latest call, replacing those of an earlier one.
        played_ = items;
        calls_.push_back("playAction");
    }

private:
    std::vector<std::string>& calls_;
    bool& locked_;
    engine::Json& played_;
};

}  // namespace

// Clears the earlier log and lock, then installs the maker. It affects engines made from now on,
// so call it before openBattleScreen.
void BattleTestEnv::recordEngine() {
    engineCalls_.clear();
    engineLocked_ = false;
    BattleScreen::actionLayerMaker = [this](bool) {
        return std::make_shared<RecordingEngine>(engineCalls_, engineLocked_, playedItems_);
    };
}

// Wraps three slots so that a call is noted first and then passed on to the handler that was
// there. The old handlers are captured by value, because the slot itself is overwritten. Calling
// this twice on the same slots would note a call twice; fillSlots discards the wrappers on close.
void BattleTestEnv::recordScreenSlots() {
    const auto shake = BattleState::shake;
    BattleState::shake = [this, shake] {
        ++shakes_;
        if (shake) shake();
    };
    const auto deps = BattleState::setAssetDeps;
    BattleState::setAssetDeps = [this, deps](int mode) {
        assetDeps_.push_back(mode);
        if (deps) deps(mode);
    };
    const auto report = BattleState::sendDonAction;
    BattleState::sendDonAction = [this, report](std::string_view action, const std::shared_ptr<Character>& hero,
                                                std::string_view kind, const Cell& cell) {
        pickUpReports_.push_back({std::string(action), hero ? hero->name : "", std::string(kind), cell});
        if (report) report(action, hero, kind, cell);
    };
}

// Does nothing when no battle screen is open, so openBattleScreen and TearDown can call it
// unconditionally.
void BattleTestEnv::closeBattleScreen() {
    if (!battleScreen_) return;
    stage().stage().removeChild(battleScreen_->container, false);
    battleScreen_->dispose();
    battleScreen_.reset();
    if (Game::game) Game::game->currentScreen = screen();
    // The test screen is added only if it has no parent, so it does not enter the stage a second
    // time.
    if (screen() && !screen()->container->parent()) stage().stage().addChild(screen()->container);
    patternLayer_ = standIns_.pattern;
    assetsLayer_ = standIns_.assets;
    characterLayer_ = standIns_.characters;
    particleLayer_ = standIns_.particles;
    standIns_ = {};
    // Follows the restoring of the members, because both this line and fillSlots hand those
    // members on.
    ParticleHost::set(particleLayer_);
    fillSlots();
}

std::shared_ptr<Character> BattleTestEnv::patternTarget() const {
    return battleScreen_ ? PatternLayer::targetCharacter.lock() : patternTarget_.lock();
}

void BattleTestEnv::setAppearRow(int rows) {
    if (!SystemData::systemDataModel) SystemData::systemDataModel = std::make_shared<SystemDataModel>();
    SystemData::systemDataModel->monster_appear_row = rows;
}

// Registers a mission in the tables and makes it the current one. Id and code get the same number.
std::shared_ptr<MissionModel> BattleTestEnv::useMission(const std::vector<std::string>& layout, const std::string& map,
                                                        const std::string& type, int id, int chapter) {
    if (!CharacterBaseData::monstersData) loadTables();
    auto mission = std::make_shared<MissionModel>();
    mission->id = id;
    mission->code = id;
    mission->parent = chapter;
    mission->map = map;
    mission->layout = layout;
    // Activity missions have a table of their own; other types share the general one. A table that
    // does not exist yet is created empty.
    auto& table = type == R::MISSION_TYPE_ACTIVITY ? MissionData::activityMissions : MissionData::missions;
    if (!table) table.emplace();
    table->put(id, mission);
    UserData::currentMissionType = type;
    UserData::currentMissionID = id;
    // The mission is fetched through the regular lookup instead of being assigned directly, so the
    // case works with what the game itself would find.
    UserData::currentMission = MissionData::getMissionDetail(type, id);
    return UserData::currentMission;
}

// Adds a copy of a public hero to the player's team with its cell set, but does not put it on the
// field. Gives null for an unknown code or when the team refuses the slot.
std::shared_ptr<Hero> BattleTestEnv::teamHero(const std::string& code, int column, int row, int slot) {
    if (!CharacterBaseData::herosData) loadTables();
    if (HeroData::pubHeros.isEmpty()) HeroData::setPubData();
    const auto prototype = HeroData::pubHeros.get(code);
    if (!prototype) return nullptr;
    // A negative slot means the first free one. In a full team the search stops at TEAMLEN, and
    // addMember decides on that value.
    if (slot < 0) {
        slot = 0;
        while (slot < UserTeam::TEAMLEN && UserData::team.getMember(slot)) ++slot;
    }
    // Cloned so that the cell and ids set below do not change the shared prototype. Slot 0 gives
    // u_id "u0" and id 1.
    auto member = prototype->clone();
    member->u_id = "u" + std::to_string(slot);
    member->id = slot + 1;
    member->setLocX(column);
    member->setLocY(row);
    if (!UserData::team.addMember(member, slot)) return nullptr;
    return member;
}

// Heroes are looked up first, then monsters, then barriers, so a cell holding more than one
// reports the first of these. An empty cell ends with the barrier lookup's result.
std::shared_ptr<Character> BattleTestEnv::at(int column, int row) {
    const Cell cell{column, row};
    if (auto h = Misc::checkPosHero(cell)) return h;
    if (auto m = Misc::checkPosMonster(cell)) return m;
    return Misc::checkPosBarrier(cell);
}

// ---- The local turn engine

std::shared_ptr<LocalAction> BattleTestEnv::localEngine() {
    auto engine = LocalAction::create();
    engine->setY(LocalAction::POSITION_Y);
    screen()->addChild(engine);
    BattleState::actionLayer = engine;
    // Added after the engine, so the speech bubbles lie above it.
    auto bubbles = std::make_shared<DialogueLayer>();
    screen()->addChild(bubbles);
    BattleState::dialogLayer = bubbles;
    return engine;
}

// Advances frame by frame until the step ends or the time is up, at 60 frames a second: 0.5 s
// allows 30 frames. False means the step was still running at the limit.
bool BattleTestEnv::runStep(const std::shared_ptr<ActionObject>& engine, double maxSeconds) {
    const int frames = static_cast<int>(maxSeconds * 60);
    for (int i = 0; i < frames && engine->isStepRunning(); ++i) runFrames(1);
    return !engine->isStepRunning();
}

// Copies the cells, since an initializer list's storage does not outlast the call, and shares them
// as read-only.
std::shared_ptr<const std::vector<Cell>> BattleTestEnv::offsets(std::initializer_list<Cell> cells) {
    return std::make_shared<const std::vector<Cell>>(cells);
}

// Same set-up as hero, but with the sprite class; the cast back to Hero gives place the type that
// is returned.
std::shared_ptr<Hero> BattleTestEnv::spriteHero(const std::string& code, int column, int row) {
    auto unit = bare<SpriteHero>(code, R::RACE_HUMAN);
    return place(std::shared_ptr<Hero>(drawn(unit)), column, row);
}

std::shared_ptr<Monster> BattleTestEnv::spriteMonster(const std::string& code, int column, int row) {
    auto unit = bare<SpriteMonster>(code, R::RACE_MONSTER);
    return place(std::shared_ptr<Monster>(drawn(unit)), column, row);
}

// The binding stays in force until TearDown removes it, and several can be stacked in one case.
void BattleTestEnv::bindSpriteUnits(const std::vector<std::string>& heroCodes, const std::vector<std::string>& monsterSymbols) {
    spriteBindings_.push_back(std::make_unique<SpriteUnitBinding>(heroCodes, monsterSymbols));
}

}  // namespace testing_support
