#include "support/BattleTestEnv.h"

#include "data/CharacterBaseData.h"
#include "data/EquipData.h"
#include "data/MainData.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "manager/SoundManager.h"
#include "ui/Misc.h"
#include "ui/ParticleHost.h"
#include "ui/character/CharacterBuff.h"
#include "ui/character/monsters/Barrier.h"
#include "ui/character/monsters/Boss.h"
#include "ui/screens/GameScreen.h"
#include "utils/Rnd.h"

namespace testing_support {

void BattleTestEnv::SetUp() {
    ScreenTestEnv::SetUp();
    ASSERT_TRUE(useBuiltArt()) << "the battle harness draws with the game's built art";
    // Every sound of the game known to the silent store, so that every play is recorded.
    SoundManager::loadMp3();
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
    particleLayer_ = std::make_shared<GameObject>();
    particleLayer_->name = "particleLayer";
    screen()->addChild(particleLayer_);
    ParticleHost::set(particleLayer_);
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
        if ((mode == 1) == (pickups < units)) screen()->container->swapChildren(assetsLayer_->container.get(), characterLayer_->container.get());
    };
    BattleState::sendDonAction = [this](std::string_view action, const std::shared_ptr<Character>& hero,
                                        std::string_view kind, const Cell& cell) {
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

void BattleTestEnv::TearDown() {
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

void BattleTestEnv::placeUnit(const std::shared_ptr<Character>& unit, int column, int row) {
    if (!unit) return;
    if (unit->name.empty() || unit->name == unit->code)
        unit->setInstanceName(unit->code + std::to_string(column) + "_" + std::to_string(row));
    unit->setLocX(column);
    unit->setLocY(row);
    unit->showHealth();
    characterLayer_->addChild(unit);
    if (auto asHero = std::dynamic_pointer_cast<Hero>(unit)) BattleState::heros.put(unit->name, asHero);
    else if (unit->charType == R::RACE_BARRIER) BattleState::barriers.put(unit->name, unit);
    else BattleState::monsters.put(unit->name, unit);
}

namespace {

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

std::shared_ptr<Monster> BattleTestEnv::barrier(const std::string& code, int column, int row) {
    auto unit = bare<Barrier>(code, R::RACE_BARRIER);
    unit->charType = std::string(R::RACE_BARRIER);
    return place(std::shared_ptr<Monster>(drawn(unit)), column, row);
}

void BattleTestEnv::clearUnits() {
    for (const auto& child : characterLayer_->childrens.values()) characterLayer_->removeChild(child);
    BattleState::heros.clear();
    BattleState::monsters.clear();
    BattleState::barriers.clear();
}

void BattleTestEnv::loadTables() {
    CharacterBaseData::initCharacter();
    EquipData::initEquipBaseData({});
}

std::vector<std::string> BattleTestEnv::shownTexts() const {
    std::vector<std::string> texts;
    const auto& layer = *particleLayer_->container;
    for (int i = 0; i < layer.numChildren(); ++i)
        if (auto text = std::dynamic_pointer_cast<engine::TextField>(layer.getChildAt(i))) texts.push_back(text->text());
    return texts;
}

void BattleTestEnv::makeTouchable(GameObject& object) {
    if (auto picture = object.draw(R::MONSTER_GROUND, R::ATLAS_HERO, true)) picture->setName(object.name);
}

std::shared_ptr<Character> BattleTestEnv::at(int column, int row) {
    const Cell cell{column, row};
    if (auto h = Misc::checkPosHero(cell)) return h;
    if (auto m = Misc::checkPosMonster(cell)) return m;
    return Misc::checkPosBarrier(cell);
}

}  // namespace testing_support
