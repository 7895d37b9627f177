#include "support/BattleTestEnv.h"

#include "data/MainData.h"
#include "manager/R.h"
#include "manager/SoundManager.h"
#include "ui/Misc.h"
#include "ui/ParticleHost.h"
#include "ui/character/CharacterBuff.h"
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

    characterLayer_ = std::make_shared<GameObject>();
    characterLayer_->name = "characterLayer";
    screen()->addChild(characterLayer_);
    particleLayer_ = std::make_shared<GameObject>();
    particleLayer_->name = "particleLayer";
    screen()->addChild(particleLayer_);
    ParticleHost::set(particleLayer_);
}

void BattleTestEnv::TearDown() {
    ParticleHost::set(nullptr);
    characterLayer_.reset();
    particleLayer_.reset();
    ScreenTestEnv::TearDown();
}

void BattleTestEnv::seed(std::uint64_t value) { Rnd::seed(value); }

void BattleTestEnv::placeUnit(const std::shared_ptr<Character>& unit, int column, int row) {
    if (!unit) return;
    if (unit->name.empty()) unit->name = unit->code + std::to_string(column) + "_" + std::to_string(row);
    unit->setLocX(column);
    unit->setLocY(row);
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

}  // namespace

std::shared_ptr<Hero> BattleTestEnv::hero(const std::string& code, int column, int row) {
    return place(bare<Hero>(code, R::RACE_HUMAN), column, row);
}

std::shared_ptr<Monster> BattleTestEnv::monster(const std::string& code, int column, int row) {
    return place(bare<Monster>(code, R::RACE_MONSTER), column, row);
}

std::shared_ptr<Monster> BattleTestEnv::boss(const std::string& code, int column, int row) {
    auto unit = bare<Monster>(code, R::RACE_MONSTER);
    unit->charType = std::string(R::RACE_BOSS);
    return place(unit, column, row);
}

std::shared_ptr<Monster> BattleTestEnv::barrier(const std::string& code, int column, int row) {
    auto unit = bare<Monster>(code, R::RACE_BARRIER);
    unit->charType = std::string(R::RACE_BARRIER);
    unit->canMove = false;
    return place(unit, column, row);
}

void BattleTestEnv::clearUnits() {
    for (const auto& child : characterLayer_->childrens.values()) characterLayer_->removeChild(child);
    BattleState::heros.clear();
    BattleState::monsters.clear();
    BattleState::barriers.clear();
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
