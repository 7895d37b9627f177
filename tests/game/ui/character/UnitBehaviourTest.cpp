#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/CharacterBaseData.h"
#include "data/MainData.h"
#include "dataclass/FireModel.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/character/UnitRoster.h"
#include "ui/character/attack/AttackFactory.h"
#include "ui/character/attack/AreaTrail.h"
#include "ui/character/attack/Sabrecut.h"
#include "ui/character/heroes/HeroFactory.h"
#include "ui/character/monsters/MonsterFactory.h"
#include "ui/projectiles/Projectile.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/ParticleLayer.h"
#include "ui/screens/battlescreen/SkillUnlockManager.h"

namespace {

// The rows' own behaviours on the battle harness: units built by the factories from their rows,
// placed by cell, against the harness's bare units.
class UnitBehaviourTest : public testing_support::BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        loadTables();
    }
    std::shared_ptr<Hero> rosterHero(const std::string& code, int column, int row) {
        return place(HeroFactory::getInstance().construct(code), column, row);
    }
    std::shared_ptr<Monster> rosterMonster(const std::string& symbol, int column, int row) {
        return place(MonsterFactory::getInstance().create(symbol), column, row);
    }
    // A unit of 100 health that fires at one cell straight ahead (or behind, for an enemy, which
    // mirrors it) and has no skill of its own.
    static void aimAhead(Character& unit, int rows, int damage = 30) {
        unit.attackPos = offsets({{0, rows}});
        unit.num_shots = 1;
        unit.damage = damage;
        unit.buff->buff_freezer = 0;
        unit.buff->buff_hypnotize = 0;
    }
    std::vector<std::shared_ptr<Projectile>> sprites(std::string_view prefix) const {
        std::vector<std::shared_ptr<Projectile>> out;
        for (const auto& [key, child] : particleLayer()->childrens.index())
            if (auto p = std::dynamic_pointer_cast<Projectile>(child); p && p->name.rfind(prefix, 0) == 0) out.push_back(p);
        return out;
    }
    static std::string recorded(const Character& unit, const char* field) {
        const engine::Json* record = BattleState::actionCharacters.find(unit.name);
        return record ? record->at(field).dump() : "";
    }
    // Runs the seconds and counts, per unit, the frames in which its health fell: its hits.
    std::vector<int> hitsOver(double seconds, const std::vector<std::shared_ptr<Character>>& units) {
        std::vector<int> falls(units.size(), 0);
        std::vector<int> last;
        for (const auto& u : units) last.push_back(u->health);
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            runFrames(1);
            for (size_t i = 0; i < units.size(); ++i) {
                falls[i] += units[i]->health < last[i];
                last[i] = units[i]->health;
            }
        }
        return falls;
    }
    static std::shared_ptr<FireModel> killing(const std::shared_ptr<Character>& unit) {
        auto model = std::make_shared<FireModel>();
        model->character = unit;
        model->damage = unit->health;
        model->die = 1;
        return model;
    }
};

// The three hero holders and the five monster holders throw their own marker, register the lock for
// their freezer turns and mark the target held.
TEST_F(UnitBehaviourTest, HoldersThrowTheirMarkers) {
    struct Case {
        bool hero;
        const char* code;
        const char* kindWord;
    };
    const Case cases[] = {
        {true, "SonGoku", "icecake"}, {true, "Dryad", "acane"},          {true, "TownYuantaFairy", "holdrope"},
        {false, "R", "spiderweb"},    {false, "G", "spiderweb"},         {false, "z", "spiderweb"},
        {false, "B", "icecake"},      {false, "h", "acane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        clearUnits();
        SkillUnlockManager::clear();
        std::shared_ptr<Character> holder = c.hero ? std::shared_ptr<Character>(rosterHero(c.code, 2, 0))
                                                   : std::shared_ptr<Character>(rosterMonster(c.code, 2, 4));
        holder->buff->buff_freezer = 3;
        std::shared_ptr<Character> target = c.hero ? std::shared_ptr<Character>(monster("Snake", 2, 3))
                                                   : std::shared_ptr<Character>(hero("TangMonk", 2, 1));
        EXPECT_DOUBLE_EQ(holder->holdCharacter(target), 0.5);
        EXPECT_TRUE(target->hasLock);
        EXPECT_EQ(target->lockTime, 3);
        EXPECT_TRUE(SkillUnlockManager::lockCharacters.get(target->name));
        auto layer = std::dynamic_pointer_cast<ParticleLayer>(particleLayer());
        auto flying = std::dynamic_pointer_cast<Projectile>(layer->getProjectileByPos(target->loc));
        ASSERT_TRUE(flying);
        EXPECT_EQ(flying->lockToolName, c.kindWord);
        // A second hold on that cell while the marker flies registers and marks, but throws nothing.
        EXPECT_DOUBLE_EQ(holder->holdCharacter(target), 0);
        runSeconds(1);
    }
}

// A martyr that falls heals every living hero of the grid to full, those at full too; a dead hero
// is not healed. A martyr that does not fall heals nobody.
TEST_F(UnitBehaviourTest, MartyrsHealTheLivingWhenTheyFall) {
    for (const char* martyr : {"WhiteHorse", "Avalokitesvara"}) {
        SCOPED_TRACE(martyr);
        clearUnits();
        auto self = rosterHero(martyr, 2, 0);
        auto hurt = hero("TangMonk", 1, 0);
        auto full = hero("Erlang", 3, 0);
        auto dead = hero("HouYi", 4, 0);
        hurt->setHealth(-60);
        dead->takeDamage(killing(dead));
        ASSERT_TRUE(dead->isDie);

        auto scratch = std::make_shared<FireModel>();
        scratch->character = self;
        scratch->damage = 5;
        self->takeDamage(scratch);
        EXPECT_EQ(hurt->health, 40) << "no heal while the martyr stands";

        EXPECT_EQ(self->takeDamage(killing(self)), 100);
        EXPECT_TRUE(self->isDie);
        EXPECT_EQ(hurt->health, hurt->healthMax);
        EXPECT_EQ(full->health, full->healthMax);
        EXPECT_EQ(dead->health, 0);
        EXPECT_EQ(self->health, 0) << "the martyr itself stays dead";
        // A unit already off the grid heals nobody again.
        hurt->setHealth(-50);
        self->die = true;
        EXPECT_EQ(self->takeDamage(killing(self)), 0);
        EXPECT_EQ(hurt->health, 50);
    }
    // A hero of another row heals nobody when it falls.
    clearUnits();
    auto plain = rosterHero("HouYi", 2, 0);
    auto hurt = hero("TangMonk", 1, 0);
    hurt->setHealth(-60);
    plain->takeDamage(killing(plain));
    EXPECT_EQ(hurt->health, 40);
}

// The martyr heal follows the build's battle mode, not the screen: on the replay screen too.
TEST_F(UnitBehaviourTest, MartyrHealsOnTheReplayScreen) {
    auto self = rosterHero("WhiteHorse", 2, 0);
    auto hurt = hero("TangMonk", 1, 0);
    hurt->setHealth(-60);
    MainData::gStatus = R::STATE_SCREEN_PVP;
    self->takeDamage(killing(self));
    EXPECT_EQ(hurt->health, hurt->healthMax);
}

// Bull runs to the row in front of its first target, recording its cell before and after, its
// picture catching up over gap x 0.3 s; then its swing lands. In front already, it swings at once.
TEST_F(UnitBehaviourTest, BullChargesThenSwings) {
    auto bull = rosterMonster("u", 2, 5);
    auto target = hero("TangMonk", 2, 1);
    ASSERT_TRUE(std::dynamic_pointer_cast<Sabrecut>(bull->attackAction));
    bull->damage = 30;
    const int startY = bull->y();
    BattleState::actionCharacters.clear();
    bull->addProjectileFX({target});
    EXPECT_EQ(bull->locY(), 2) << "the row in front of its target, taken at once";
    EXPECT_EQ(bull->locX(), 2);
    EXPECT_EQ(recorded(*bull, "y0"), "5");
    EXPECT_EQ(recorded(*bull, "y"), "2");
    EXPECT_EQ(bull->y(), startY) << "the picture has not moved yet";
    const auto swing = std::static_pointer_cast<Sabrecut>(bull->attackAction);
    EXPECT_FALSE(swing->busy());
    runSeconds(3 * 0.3 - 1.0 / 60);
    EXPECT_FALSE(swing->busy());
    runFrames(2);
    EXPECT_TRUE(swing->busy()) << "the swing starts as the run ends";
    EXPECT_EQ(bull->y(), target->y() - R::GRID_SIZE);
    EXPECT_EQ(target->health, 100);
    runSeconds(0.45);
    EXPECT_LT(target->health, 100);
    EXPECT_DOUBLE_EQ(bull->getShootDuration(), 0.6) << "the engine waits the swing's time, not the run's";

    // In front of its target already: no move, no record, the swing at once.
    clearUnits();
    BattleState::actionCharacters.clear();
    auto near = rosterMonster("u", 3, 3);
    auto close = hero("TangMonk", 3, 2);
    near->addProjectileFX({close});
    EXPECT_EQ(near->locY(), 3);
    EXPECT_EQ(BattleState::actionCharacters.find(near->name), nullptr);
    EXPECT_TRUE(std::static_pointer_cast<Sabrecut>(near->attackAction)->busy());
}

// Boar pushes back whatever its row says; on the device it binds its kind and flies no sprite, in a
// server-driven battle it binds no kind and flies its tusks. It keeps 0.48 s both ways.
TEST_F(UnitBehaviourTest, BoarBindsByBattleMode) {
    const UnitRow* row = UnitRoster::monster("Boar");
    ASSERT_TRUE(row);
    const auto local = UnitRoster::makeMonster(*row, R::BATTLE_LOCAL);
    const auto net = UnitRoster::makeMonster(*row, R::BATTLE_NET);
    EXPECT_TRUE(local->pushback);
    EXPECT_TRUE(net->pushback);
    EXPECT_EQ(local->getProjectile(), nullptr);
    EXPECT_EQ(local->attackAction != nullptr, AttackFactory::has("BoarAttack"));
    EXPECT_EQ(net->attackAction, nullptr);
    auto tusks = net->getProjectile();
    ASSERT_TRUE(tusks);
    EXPECT_EQ(tusks->name.rfind("tusks", 0), 0u);
    EXPECT_DOUBLE_EQ(local->getShootDuration(), 0.48);
    EXPECT_DOUBLE_EQ(net->getShootDuration(), 0.48);

    // Its tusks push the hero they hit one row back, though the row's push-back is off.
    ASSERT_FALSE(CharacterBaseData::getCharacterData("Boar", R::ALLEGIANCE_MONSTER)->pushback);
    auto boar = place(net, 2, 3);
    aimAhead(*boar, 1);
    auto target = hero("TangMonk", 2, 2);
    target->healthMax = target->health = 1000;
    boar->fire();
    runSeconds(1.5);
    EXPECT_LT(target->health, 1000);
    EXPECT_EQ(target->locY(), 1);
}

// Generals and Monk turn the blade about its handle once the inherited swing has made it: half its
// width left of the pivot and one picture height above it. Another swinger keeps its sprite's place.
TEST_F(UnitBehaviourTest, BladeTurnsAboutItsHandle) {
    for (const char* symbol : {"Y", "@", "c"}) {
        SCOPED_TRACE(symbol);
        clearUnits();
        auto unit = rosterMonster(symbol, 2, 3);
        auto target = hero("TangMonk", 2, 2);
        unit->addProjectileFX({target});
        const auto blades = sprites("");
        std::shared_ptr<Projectile> blade;
        for (const auto& s : blades)
            if (s->name.find(unit->name) != std::string::npos) blade = s;
        ASSERT_TRUE(blade && blade->projectileImage);
        const auto& picture = *blade->projectileImage;
        const bool onHandle = std::string(symbol) != "c";
        EXPECT_EQ(picture.x() == -picture.width() / 2 && picture.y() == -picture.height(), onHandle)
            << picture.x() << "," << picture.y();
        runSeconds(1);
    }
}

// Stoner's unseen stones carry its hits, one per stone; its shower over the attack cells hurts
// nobody. PrincessIronFan's leaves do the same under her shower.
TEST_F(UnitBehaviourTest, ShowersHurtNobodyWhileTheSpritesHit) {
    auto stoner = rosterMonster("U", 2, 4);
    aimAhead(*stoner, 2);
    auto target = hero("TangMonk", 2, 2);
    auto aside = hero("Erlang", 3, 2);
    stoner->fire();
    const auto stones = sprites(stoner->name + "_pro");
    ASSERT_EQ(stones.size(), 1u);
    EXPECT_FLOAT_EQ(stones[0]->alpha(), 0);
    EXPECT_EQ(sprites(stoner->name + "_ATFX_").size(), static_cast<size_t>(AreaTrail::kPerCell)) << "the shower flies";
    EXPECT_EQ(hitsOver(2, {target, aside}), (std::vector<int>{1, 0})) << "hit once, by its stone";
    EXPECT_DOUBLE_EQ(stoner->getShootDuration(), 1);

    clearUnits();
    auto fan = rosterHero("PrincessIronFan", 2, 0);
    fan->attackPos = offsets({{0, 2}, {1, 2}, {-1, 2}});
    fan->num_shots = 3;
    fan->damage = 20;
    fan->buff->buff_freezer = 0;
    auto a = monster("Snake", 2, 2);
    auto b = monster("Wolf", 3, 2);
    auto c = monster("Bat", 1, 2);
    auto behind = monster("Mouse", 2, 4);
    fan->fire();
    EXPECT_EQ(sprites(fan->name + "_pro").size(), 3u);
    EXPECT_EQ(sprites(fan->name + "_ATFX_").size(), 3u * AreaTrail::kPerCell);
    EXPECT_EQ(hitsOver(2, {a, b, c, behind}), (std::vector<int>{1, 1, 1, 0})) << "one hit per leaf, none from the shower";
}

// A treasure monster that fires at a hero plays "shooter" and deals nothing; the engine waits 0.48 s.
TEST_F(UnitBehaviourTest, TreasureMonstersDealNothing) {
    for (const char* symbol : {"三", "六", "万", "参", "凤", "凰", "金"}) {
        SCOPED_TRACE(symbol);
        clearUnits();
        auto treasure = rosterMonster(symbol, 2, 3);
        aimAhead(*treasure, 1);
        auto target = hero("TangMonk", 2, 2);
        const size_t before = playedSounds().size();
        treasure->fire();
        runSeconds(1);
        EXPECT_EQ(target->health, 100);
        EXPECT_EQ(treasure->attackAction, nullptr);
        const auto sounds = playedSounds();
        EXPECT_NE(std::find(sounds.begin() + static_cast<std::ptrdiff_t>(before), sounds.end(), "shooter"), sounds.end());
        EXPECT_DOUBLE_EQ(treasure->getShootDuration(), 0.48);
    }
}

// StarWolf and YellowRobeBlame fire the same kind; only YellowRobeBlame passes its frames on, so
// only its shot shows the kind's echoes.
TEST_F(UnitBehaviourTest, OnlyForwardingRowsRunTheKindsFrames) {
    std::map<std::string, size_t> seen;
    for (const char* code : {"StarWolf", "YellowRobeBlame"}) {
        clearUnits();
        auto unit = rosterHero(code, 2, 0);
        aimAhead(*unit, 3);
        auto target = monster("Snake", 2, 3);
        unit->fire();
        size_t most = 0;
        for (int i = 0; i < 60; ++i) {
            runFrames(1);
            most = std::max(most, static_cast<size_t>(particleLayer()->childrens.size()));
        }
        seen[code] = most;
        EXPECT_LT(target->health, 100) << code << " lands its hit either way";
    }
    EXPECT_GT(seen["YellowRobeBlame"], seen["StarWolf"]);
}

}  // namespace
