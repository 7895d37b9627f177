/*
 * Checks that each unit of the roster is described by one row and is built from that row alone.
 * The rows are first compared with the factories and the character tables, and their families are
 * counted. Units are then built through the roster or a factory, and their sounds, sprites, shot
 * times and attack kinds are read back against the row. A unit keeps a pointer to its row, so many
 * checks compare addresses rather than contents. Expected counts and names are exact, so adding or
 * changing a row usually means changing numbers here too.
 */
#include "ui/character/UnitRoster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/CharacterBaseData.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "dataclass/FireModel.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/character/attack/Attack.h"
#include "ui/character/attack/AttackFactory.h"
#include "ui/character/attack/Jet.h"
#include "ui/character/attack/RayCircleAttack.h"
#include "ui/character/attack/Sabrecut.h"
#include "ui/character/attack/SpiderAttack.h"
#include "ui/character/attack/SpiderLight.h"
#include "ui/character/heroes/HeroFactory.h"
#include "ui/character/monsters/Barrier.h"
#include "ui/character/monsters/Boss.h"
#include "ui/character/monsters/MonsterFactory.h"
#include "ui/projectiles/Projectile.h"
#include "ui/projectiles/ProjectileRoster.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/ParticleLayer.h"
#include "ui/screens/battlescreen/SkillUnlockManager.h"

namespace {

using Kind = UnitRow::Kind;

// The kinds of the second attack-kind set: rows name them before they are registered.
const std::set<std::string> kLaterKinds{"IceScrystaAttack", "Jet",         "RaySwordAttack", "SpiderLight", "LeopardAttack",
                                        "RayBurst",         "HandAttack",  "TornadoAttact",  "Treatment",   "BoarAttack",
                                        "TrailDown",        "JetLiquid",   "SpiderAttack"};

// Sound names of the rows that the game's sound set lacks: those shots, hits and deaths are silent.
const std::set<std::string> kSilentSounds{
    "fly_spear",     "hit_dart3",        "death_bat",       "dead_pig",          "death_crabwill",
    "death_dragon",  "death_snake",      "death_millipedes", "death_monkey",     "death_scorpion",
    "death_skeletons", "death_spider",   "death_strangetree", "death_monster_human", "death_tiger",
    "death_tigerpioneer", "death_vampire", "damage_stone",  "throw_stump",      "wind",
};

// Fixture shared by the roster tests: it prepares the battle environment, then offers short ways
// to find a row, build its unit and count rows that meet a condition.
class UnitRosterTest : public testing_support::BattleTestEnv {
protected:
    // Runs before each test. The base environment comes first and the tables second; the tests
    // look up table rows by code, so the tables have to be loaded before any test body starts.
    void SetUp() override {
        BattleTestEnv::SetUp();
        loadTables();
    }

    // Builds the unit of either side from its row. The mode goes to monsters, barriers and bosses
    // only; for a hero row it is ignored.
    static std::shared_ptr<Character> make(const UnitRow& row, int mode = UnitRoster::kBuildMode) {
        if (row.heroRow()) return UnitRoster::makeHero(row);
        return UnitRoster::makeMonster(row, mode);
    }
    // Finds a hero row by code, and names the code in the failure message. The code has to exist
    // in the roster, because the result is a reference taken from the lookup's pointer.
    static const UnitRow& heroRow(std::string_view code) {
        const UnitRow* row = UnitRoster::hero(code);
        EXPECT_TRUE(row) << code;
        return *row;
    }
    // The counterpart for monsters, barriers and bosses, which share one lookup. Codes such as Fox
    // and Buddha exist on both sides, so the choice between the two helpers decides which unit is
    // tested.
    static const UnitRow& enemyRow(std::string_view code) {
        const UnitRow* row = UnitRoster::monster(code);
        EXPECT_TRUE(row) << code;
        return *row;
    }
    // A template so that the caller gets back the same pointer type it passed in, instead of a
    // plain Character.
    template <class T>
    std::shared_ptr<T> placed(std::shared_ptr<T> unit, int column, int row) {
        return place(std::move(unit), column, row);
    }
    // Counts over the whole roster, heroes and enemies together; a test that wants one kind has to
    // say so in its condition.
    static int count(const std::function<bool(const UnitRow&)>& test) {
        return static_cast<int>(std::count_if(UnitRoster::rows().begin(), UnitRoster::rows().end(), test));
    }
    int played(const std::string& sound) const {
        const auto all = playedSounds();
        return static_cast<int>(std::count(all.begin(), all.end(), sound));
    }
    static std::vector<std::shared_ptr<Projectile>> sprites(const GameObject& layer, std::string_view prefix) {
        std::vector<std::shared_ptr<Projectile>> out;
        for (const auto& [key, child] : layer.childrens.index())
            if (auto p = std::dynamic_pointer_cast<Projectile>(child); p && p->name.rfind(prefix, 0) == 0) out.push_back(p);
        return out;
    }
};

// ---------------------------------------------------------------- the rows

// Every code of both tables has one row of the right class, over the right table row, with a picture
// in its atlas; the sprite classes exist, the kinds are registered or of the later set, and the sounds
// are the game's or one of the known silent names.
TEST_F(UnitRosterTest, EveryCodeHasOneRowOverItsTableRow) {
    // The four kinds add up to 40 + 57 + 13 + 96 = 206 rows. A new row raises exactly one of these
    // numbers.
    EXPECT_EQ(count([](const UnitRow& r) { return r.kind == Kind::Hero; }), 40);
    EXPECT_EQ(count([](const UnitRow& r) { return r.kind == Kind::Monster; }), 57);
    EXPECT_EQ(count([](const UnitRow& r) { return r.kind == Kind::Barrier; }), 13);
    EXPECT_EQ(count([](const UnitRow& r) { return r.kind == Kind::Boss; }), 96);

    // The codes the factories know, gathered independently of the roster. The hero factory is
    // keyed by the code itself, while the monster factory is keyed by a symbol, so there the code
    // is read from the registered kind.
    std::set<std::string> heroCodes, enemyCodes;
    for (const auto& key : HeroFactory::getInstance().types.keys()) heroCodes.insert(key.text());
    for (const auto& [key, kind] : MonsterFactory::getInstance().types.index()) enemyCodes.insert(kind->code);
    std::set<std::string> heroRows, enemyRows, silent;
    for (const UnitRow& row : UnitRoster::rows()) {
        const std::string code(row.code);
        // The insertion reports false for a code already seen, which reveals duplicates. Heroes
        // and enemies go to separate sets because the same code may stand once on each side.
        EXPECT_TRUE((row.heroRow() ? heroRows : enemyRows).insert(code).second) << "two rows for " << code;
        // The allegiance selects the table side, so the hero Fox and the monster Fox get different
        // prototypes. The assertion ends the test when there is none, as the prototype is read
        // right after.
        const auto proto = CharacterBaseData::getCharacterData(code, row.heroRow() ? R::ALLEGIANCE_HERO : R::ALLEGIANCE_MONSTER);
        ASSERT_TRUE(proto) << code << " has no table row";
        // Only bosses and barriers have a fixed table type. For heroes and plain monsters the
        // expected name stays empty, and the check below just makes sure that the table does not
        // call them boss or barrier.
        const std::string expected = row.kind == Kind::Boss ? "boss" : row.kind == Kind::Barrier ? "barrier" : "";
        if (!expected.empty()) {
            EXPECT_EQ(proto->charType, expected) << code;
        } else {
            EXPECT_TRUE(proto->charType != "boss" && proto->charType != "barrier") << code;
        }
        for (std::string_view sprite : {row.sprite, row.attackSprite}) {
            // Lightning is accepted without a lookup in the projectile roster; every other sprite
            // name has to be found there. An empty name means that the row has no such sprite.
            if (!sprite.empty() && sprite != "Lightning") {
                EXPECT_TRUE(ProjectileRoster::find(sprite)) << code << " " << sprite;
            }
        }
        if (!row.attack.empty()) {
            // A kind name in neither place is most likely a misspelling, which would otherwise
            // show only as a unit without an attack.
            EXPECT_TRUE(AttackFactory::has(row.attack) || kLaterKinds.count(std::string(row.attack))) << code << " " << row.attack;
        }
        // An absent sound and an empty name are both passed over, so only real names missing from
        // the sound set are collected. The loop variable hides the fixture's method of the same
        // name, hence the explicit this.
        for (const auto& sound : {row.shotSound, row.hurtSound, row.deathSound})
            if (sound && !sound->empty() && !this->sound().has(std::string(*sound))) silent.insert(std::string(*sound));
    }
    // Set equality works in both directions: it fails for a registered code without a row and for
    // a row whose code is not registered.
    EXPECT_EQ(heroRows, heroCodes);
    EXPECT_EQ(enemyRows, enemyCodes);
    // This is exact as well: a new missing sound fails the test, and so does a listed name that
    // has gained its sound or is no longer used by a row.
    EXPECT_EQ(silent, kSilentSounds);
}

// How many of each family there are: who flies a plain sprite, who binds a kind, who takes the
// kind's time, who passes frames on, who holds and with what.
TEST_F(UnitRosterTest, FamiliesHaveTheirSizes) {
    const auto of = [](Kind k) { return [k](const UnitRow& r) { return r.kind == k; }; };
    // Joins two conditions. Both are captured by value, so the result stays valid after the
    // temporaries passed in are gone.
    const auto both = [](auto a, auto b) { return [a, b](const UnitRow& r) { return a(r) && b(r); }; };
    // Looks at the sprite only, so a row that names both a sprite and an attack kind is counted
    // here and under bound.
    const auto plain = [](const UnitRow& r) { return !r.sprite.empty(); };
    const auto bound = [](const UnitRow& r) { return !r.attack.empty(); };
    const auto kindTime = [](const UnitRow& r) { return r.shotTime == UnitRow::ShotTime::Kind; };
    const auto forwards = [](const UnitRow& r) { return r.forwardsUpdate; };
    const auto holder = [](const UnitRow& r) { return !r.holdMarker.empty(); };
    // With the 26 bound heroes below this makes 41 for 40 hero rows, so at least one hero has both
    // a sprite and a kind.
    EXPECT_EQ(count(both(of(Kind::Hero), plain)), 15) << "14 plain shooters and PrincessIronFan";
    EXPECT_EQ(count(both(of(Kind::Hero), bound)), 26);
    EXPECT_EQ(count(both(of(Kind::Hero), kindTime)), 23);
    EXPECT_EQ(count(both(of(Kind::Hero), forwards)), 12);
    EXPECT_EQ(count(both(of(Kind::Hero), [](const UnitRow& r) { return r.attack == "Treatment"; })), 3);
    EXPECT_EQ(count(both(of(Kind::Hero), holder)), 3);
    // Unlike the hero count, this leaves out rows that also bind a kind. The 18 here and the 32
    // bound ones are therefore disjoint, and 57 - 50 = 7 monsters have neither.
    EXPECT_EQ(count(both(of(Kind::Monster), [](const UnitRow& r) { return !r.sprite.empty() && r.attack.empty(); })), 18);
    EXPECT_EQ(count(both(of(Kind::Monster), bound)), 32);
    EXPECT_EQ(count(both(of(Kind::Monster), kindTime)), 26);
    EXPECT_EQ(count(both(of(Kind::Monster), forwards)), 16);
    EXPECT_EQ(count(both(of(Kind::Monster), holder)), 5);
    // 46 with a sprite and 50 with a kind add up to the 96 bosses, but the two counts are not
    // exclusive by themselves: a boss with both would appear in each.
    EXPECT_EQ(count(both(of(Kind::Boss), plain)), 46);
    EXPECT_EQ(count(both(of(Kind::Boss), bound)), 50);
    EXPECT_EQ(count(both(of(Kind::Boss), kindTime)), 41);
    EXPECT_EQ(count(both(of(Kind::Boss), forwards)), 31);
    EXPECT_EQ(count(both(of(Kind::Boss), holder)), 8);
    // Barriers do not shoot. The shot sound is tested for being present at all, so even an empty
    // name in a barrier row would be counted.
    EXPECT_EQ(count(both(of(Kind::Barrier), [bound, plain](const UnitRow& r) { return r.shotSound || bound(r) || plain(r); })), 0);
    // Counted over all kinds, heroes included.
    EXPECT_EQ(count([](const UnitRow& r) { return r.martyr; }), 2);
}

// Every unit built from its row: its class, code and picture, its sounds, its sprite, its kind with
// shooter and sprite class (unbound while the kind is not registered), its shot time and forwarding.
TEST_F(UnitRosterTest, EveryUnitIsBuiltAsItsRowSays) {
    for (const UnitRow& row : UnitRoster::rows()) {
        // Adds the code to every failure inside the loop. The hero suffix tells apart units whose
        // code exists on both sides.
        SCOPED_TRACE(std::string(row.code) + (row.heroRow() ? " (hero)" : ""));
        const auto unit = make(row);
        ASSERT_TRUE(unit);
        // The address is compared: the unit must refer to the roster's own row, not to a copy with
        // equal contents.
        EXPECT_EQ(unit->unitRow, &row);
        EXPECT_EQ(unit->code, row.code);
        EXPECT_EQ(unit->characterType, row.heroRow() ? R::ALLEGIANCE_HERO : R::ALLEGIANCE_MONSTER);
        switch (row.kind) {
            case Kind::Hero: EXPECT_TRUE(std::dynamic_pointer_cast<Hero>(unit)); break;
            case Kind::Boss: EXPECT_TRUE(std::dynamic_pointer_cast<Boss>(unit)); break;
            case Kind::Barrier: EXPECT_TRUE(std::dynamic_pointer_cast<Barrier>(unit)); break;
            case Kind::Monster:
                // Boss and Barrier derive from Monster, so a cast to Monster would succeed for
                // them too. A plain monster is recognised by being neither.
                EXPECT_FALSE(std::dynamic_pointer_cast<Boss>(unit) || std::dynamic_pointer_cast<Barrier>(unit));
                break;
        }
        ASSERT_TRUE(unit->characterImg) << "picture missing from its atlas";
        EXPECT_GT(unit->characterImg->width(), 1);
        // The default replaces only an absent sound. A row that gives an empty name keeps it, and
        // the unit gets no default shot sound.
        EXPECT_EQ(unit->shooterSound, row.shotSound.value_or(R::MP3_SHOOTER));
        // A fresh unit of the same class supplies the default hurt and death sounds, which belong
        // to the class and not to the roster. The first branch names Character explicitly because
        // a Hero pointer and a Monster pointer have no common type of their own.
        const std::shared_ptr<Character> bare = row.kind == Kind::Hero      ? std::shared_ptr<Character>(std::make_shared<Hero>())
                                                : row.kind == Kind::Barrier ? std::make_shared<Barrier>()
                                                : row.kind == Kind::Boss    ? std::make_shared<Boss>()
                                                                            : std::make_shared<Monster>();
        EXPECT_EQ(unit->takeDanagerSound, row.hurtSound.value_or(bare->takeDanagerSound));
        EXPECT_EQ(unit->dieSound, row.deathSound.value_or(bare->dieSound));
        EXPECT_EQ(unit->holdMarker, row.holdMarker);
        // The firing code aims exactly the healers at wounded heroes, by their table type.
        if (row.heroRow()) {
            EXPECT_EQ(unit->charType == R::CAREER_DOCTOR, row.attack == "Treatment") << "type " << unit->charType;
        }

        // A row with the Boar special hands out no sprite through getProjectile, whatever sprite
        // it names, so it is excepted from the sprite check below.
        const bool boarLocal = row.special == UnitRow::Special::Boar;
        const bool registered = !row.attack.empty() && AttackFactory::has(row.attack);
        EXPECT_EQ(unit->attackAction != nullptr, registered);
        if (unit->attackAction) {
            // The unit owns its kind, and the kind refers back weakly. A strong pointer here would
            // form a cycle that keeps both alive for good.
            EXPECT_EQ(unit->attackAction->shooter.lock(), unit);
            // Without a sprite name the kind must hold null; otherwise it must hold the very entry
            // that the projectile roster returns.
            const auto* sprite = row.attackSprite.empty() ? nullptr : ProjectileRoster::find(row.attackSprite);
            EXPECT_EQ(unit->attackAction->projectileClass, sprite);
        }
        const auto sprite = unit->getProjectile();
        EXPECT_EQ(sprite != nullptr, !row.sprite.empty() && !boarLocal);
        if (sprite) {
            EXPECT_EQ(sprite->shooter, unit);
            EXPECT_EQ(sprite->hasRotation, row.spin);
            EXPECT_FLOAT_EQ(sprite->alpha(), row.unseen ? 0.0f : 1.0f);
            // The first sprite is still held while the second is made, so different addresses
            // prove two separate objects. Shots in flight must not share one sprite.
            EXPECT_NE(unit->getProjectile(), sprite) << "a new sprite per call";
        }
        // Starts from the unit default and replaces it in two cases: a constant from the row, or
        // the time of a bound kind. A row that asks for the kind's time but has no kind bound
        // stays at the default.
        double time = Character::kShootDuration;
        if (row.shotTime == UnitRow::ShotTime::Constant) time = row.seconds;
        if (row.shotTime == UnitRow::ShotTime::Kind && unit->attackAction) time = unit->attackAction->getShoortTime();
        EXPECT_DOUBLE_EQ(unit->getShootDuration(), time);
    }
}

// The quirks, row by row, as the roster has them: shot sound, shot time (the kind's time where the
// kind is registered, else the unit default), whether frames are passed on, the hold marker.
TEST_F(UnitRosterTest, QuirksLiveInTheirRows) {
    // One expected line per unit, written out by hand, so that a wrong value in the roster cannot
    // confirm itself.
    struct Case {
        const char* code;
        bool hero;
        const char* sound;
        double seconds;  // once the kind is registered
        bool forwards;
        const char* marker;
    };
    // This time depends on the screen width, so it is computed rather than written down. A width
    // of 800, for example, gives 800 * 2.2 / 1000 + 0.9 = 2.66 seconds.
    const double pigsy = MainData::SCREENHWIDTH * 2.2 / 1000 + 0.9;
    const Case cases[] = {
        {"StarWolf", true, "wolf", 0.384, false, ""},
        {"YellowRobeBlame", true, "wolf", 0.384, true, ""},
        {"Buddha", true, "", 0.8, false, ""},
        {"Pigsy", true, "rake", pigsy, true, ""},
        {"PrincessIronFan", true, "wind2", 1, true, ""},
        {"Avalokitesvara", true, "health", 0.48, false, ""},
        {"Dryad", true, "hit_whip", 0.6, false, "Acane"},
        {"SonGoku", true, "hit_dart2", 0.48, false, "Icecake"},
        {"TownYuantaFairy", true, "hit_image", 0.384, true, "HoldRope"},
        {"WhiteHorse", true, "horse", 1.384, false, ""},
        {"Fox", false, "hit_image9", 0.48, true, ""},
        {"Wolf", false, "wolf", 0.384, true, ""},
        {"IceDragon", false, "shadow", 0.48, true, "Icecake"},
        {"SpiderMonster", false, "spit", 0.48, true, "SpiderWeb"},
        {"SpiderRed", false, "spit", 0.48, false, "SpiderWeb"},
        {"SpiderGreen", false, "shooter", 0.48, false, "SpiderWeb"},
        {"StrangeTree", false, "hit_whip", 0.6, false, "Acane"},
        {"Boar", false, "pig", 0.48, false, ""},
        {"Bull", false, "bull", 0.6, false, ""},
        {"Stoner", false, "hit_dart", 1, true, ""},
        {"SkeletonWarrior", false, "hit_smite3", 0.6, true, ""},
        {"Turtle", false, "shooter", 0.48, false, ""},
        {"Peento2", false, "shooter", 0.48, false, ""},
        {"Buddha", false, "", 0.8, false, ""},
        {"KongFuPanda", false, "shooter", 0.48, false, ""},
        {"LeopardFairy", false, "shooter", 0.48, false, ""},
        {"GeneralYin", false, "hit_throw", 0.5, false, ""},
        {"JinChiElders", false, "hit_monter1", 0.5, false, ""},
        {"Peasant", false, "hit_boxing2", 0.6, false, ""},
        {"GreenLionLord", false, "lion2", 0.48, false, ""},
        {"Thunder", false, "hit_lightning", 0.48, false, ""},
        {"SpiderRed_b", false, "spit", 0.48, false, "SpiderWeb"},
        {"SpiderPowder_b", false, "spit", 0.954667, true, "SpiderWeb"},
        {"DapengLord", false, "eagle", 2, true, ""},
        {"Rock", false, "shooter", 0.48, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.hero ? " (hero)" : ""));
        // The flag picks the side. It matters for Buddha, which is listed once as a hero and once
        // as an enemy.
        const UnitRow& row = c.hero ? heroRow(c.code) : enemyRow(c.code);
        const auto unit = make(row);
        EXPECT_EQ(unit->shooterSound, c.sound);
        EXPECT_EQ(row.forwardsUpdate, c.forwards);
        EXPECT_EQ(unit->holdMarker, c.marker);
        const bool unitTime = row.shotTime == UnitRow::ShotTime::Kind && !unit->attackAction;
        // The tolerance is needed for values given to six places, such as 0.954667, whose rounding
        // error is at most half a millionth.
        EXPECT_NEAR(unit->getShootDuration(), unitTime ? Character::kShootDuration : c.seconds, 1e-6);
    }
    // WhiteDragon is read through MONSTER_WHITEHORSE; the hero and monster Fox stay apart.
    EXPECT_EQ(make(enemyRow(R::MONSTER_WHITEHORSE))->code, "WhiteDragon");
    EXPECT_NE(UnitRoster::hero("Fox"), UnitRoster::monster("Fox"));
    EXPECT_EQ(make(heroRow("Fox"))->characterType, R::ALLEGIANCE_HERO);
    EXPECT_EQ(make(enemyRow("Fox"))->characterType, R::ALLEGIANCE_MONSTER);
    // Barriers keep the base's sounds unless the row names one.
    const auto rock = make(enemyRow("Rock"));
    EXPECT_EQ(rock->takeDanagerSound, "rock");
    EXPECT_EQ(rock->dieSound, "rock_break");
    const auto bone = make(enemyRow("Bone"));
    // The name is kept on the unit although the game's sound set lacks it; the name is one of
    // kSilentSounds.
    EXPECT_EQ(bone->takeDanagerSound, "damage_stone");
    EXPECT_EQ(bone->dieSound, "rock_break");
    // The spinning sprites are exactly three.
    std::set<std::string> spinning;
    for (const UnitRow& row : UnitRoster::rows())
        if (row.spin) spinning.insert(std::string(row.code));
    // Sets are compared, so the order of the rows in the roster does not matter.
    EXPECT_EQ(spinning, (std::set<std::string>{"GeneralYin", "LeopardFairy", "LionLiBlame"}));
}

// Settings the rows give their kinds reach the kind at binding: the ring count and rate of
// Millipedes; the Jet numbers, the spider colours and the silk line are handed over the same way.
TEST_F(UnitRosterTest, RowSettingsReachTheKind) {
    // The row's numbers are checked twice: in the fields the kind works with, and in the settings
    // it keeps. FineGhost, of the same kind, then shows the value that applies when a row gives
    // none.
    const auto millipedes = make(enemyRow("Millipedes"));
    const auto rings = std::dynamic_pointer_cast<RayCircleAttack>(millipedes->attackAction);
    ASSERT_TRUE(rings);
    EXPECT_EQ(rings->shootCount, 6);
    EXPECT_DOUBLE_EQ(rings->shootRate, 6);
    EXPECT_EQ(rings->settings.shootCount, 6);
    const auto ghost = make(enemyRow("FineGhost"));
    EXPECT_EQ(std::dynamic_pointer_cast<RayCircleAttack>(ghost->attackAction)->shootCount, 8) << "the kind's own";

    // First the rows themselves are read, without building a unit. If these pass and the checks on
    // the kinds below fail, the fault lies in the handover and not in the data.
    EXPECT_EQ(enemyRow("WhiteShowNow").settings.trailNum, 20);
    EXPECT_EQ(enemyRow("WhiteShowNow").settings.trailInterval, 2);
    EXPECT_EQ(enemyRow("WhiteShowNow").settings.rateNum, 5);
    // The empty settings make PourLady the control case for the jet defaults tested below.
    EXPECT_TRUE(enemyRow("PourLady").settings.empty());
    EXPECT_EQ(enemyRow("Spring13Niang").settings.colour, "black");
    EXPECT_EQ(enemyRow("SpiderMonster").settings.lineTexture, "spidermonster_p2");
    EXPECT_EQ(enemyRow("SpiderMonster").settings.lineAtlas, R::ATLAS_HERO);

    // The kinds take them: WhiteShowNow's jet is 20 salvos every second frame, a plain jet row keeps 40
    // every frame; each light spider its colour; the silk spider its line picture.
    const auto jet = std::dynamic_pointer_cast<Jet>(make(enemyRow("WhiteShowNow"))->attackAction);
    ASSERT_TRUE(jet);
    EXPECT_EQ(jet->trailNum, 20);
    EXPECT_EQ(jet->trailInterval, 2);
    EXPECT_EQ(jet->rateNum, 5);
    // Nothing here holds the unit after this statement; the cast result keeps just the kind alive,
    // which is enough to read its fields.
    const auto plainJet = std::dynamic_pointer_cast<Jet>(make(enemyRow("PourLady"))->attackAction);
    ASSERT_TRUE(plainJet);
    EXPECT_EQ(plainJet->trailNum, 40);
    EXPECT_EQ(plainJet->trailInterval, 1);
    const auto light = std::dynamic_pointer_cast<SpiderLight>(make(enemyRow("Spring13Niang"))->attackAction);
    ASSERT_TRUE(light);
    EXPECT_EQ(light->color, "black");
    const auto silk = std::dynamic_pointer_cast<SpiderAttack>(make(enemyRow("SpiderMonster"))->attackAction);
    ASSERT_TRUE(silk);
    EXPECT_TRUE(silk->lineTexture) << "the line picture is found in its atlas";
}

// ---------------------------------------------------------------- the factories

// Symbols and codes: named symbols, case, unregistered ones; the resume path from a saved code to
// its table row, the row's `short` and back to the same class, for every registered class.
TEST_F(UnitRosterTest, FactoriesLookUpTheirRows) {
    auto& monsters = MonsterFactory::getInstance();
    EXPECT_EQ(monsters.create("六")->unitRow, UnitRoster::monster("Peento2"));
    // Symbols are case sensitive: a and A stand for two different monsters, so the lookup must not
    // fold case.
    EXPECT_EQ(monsters.create("a")->unitRow, UnitRoster::monster("SkeletonArchers"));
    EXPECT_EQ(monsters.create("A")->unitRow, UnitRoster::monster("BlackBear"));
    EXPECT_EQ(monsters.create("H")->unitRow, UnitRoster::monster("Fox"));
    // None of these is a registered symbol. The last two are codes in lower case, and an unknown
    // key has to give null instead of some default monster.
    for (const char* none : {"K", "L", "P", ".", " ", "", "peento2", "fox"}) EXPECT_FALSE(monsters.create(none)) << none;
    // The hero factory takes codes, and it must not fall through to the enemy side. The following
    // line shows that its case counts as well.
    EXPECT_FALSE(HeroFactory::getInstance().construct("Wolf")) << "a monster code makes no hero";
    EXPECT_FALSE(HeroFactory::getInstance().construct("fox"));
    EXPECT_EQ(HeroFactory::getInstance().construct("Fox")->unitRow, UnitRoster::hero("Fox"));

    for (const auto& [symbol, kind] : monsters.types.index()) {
        const auto proto = CharacterBaseData::getCharacterData(kind->code, R::ALLEGIANCE_MONSTER);
        ASSERT_TRUE(proto) << kind->code;
        // The way back from the table to the unit. If two codes shared one short, one of them
        // would come back as the other, which the code comparison below reveals.
        const auto rebuilt = monsters.create(proto->short_);
        ASSERT_TRUE(rebuilt) << kind->code << " short " << proto->short_;
        EXPECT_EQ(rebuilt->code, kind->code) << "short " << proto->short_;
        EXPECT_EQ(rebuilt->unitRow, UnitRoster::monster(kind->code));
    }
}

// create of the hero factory, from a prototype and from a server row, gives the row's hero with its
// own kind; a clone keeps the row and owns a fresh kind.
TEST_F(UnitRosterTest, HeroesFromPrototypesRowsAndClones) {
    const auto proto = CharacterBaseData::getCharacterData("Dryad", R::ALLEGIANCE_HERO);
    ASSERT_TRUE(proto);
    const auto fromProto = HeroFactory::getInstance().create(*proto);
    engine::Json server = engine::Json::object();
    server["code"] = "Dryad";
    // The level is sent as text and must arrive as the number 3, while the health is sent as a
    // number.
    server["level"] = "3";
    server["health"] = 900;
    const auto fromRow = HeroFactory::getInstance().create(server);
    ASSERT_TRUE(fromProto && fromRow);
    // Both ways of creation must give the same result, including the binding of the kind to its
    // own hero.
    for (const auto& hero : {fromProto, fromRow}) {
        EXPECT_EQ(hero->unitRow, UnitRoster::hero("Dryad"));
        EXPECT_EQ(hero->holdMarker, "Acane");
        ASSERT_TRUE(std::dynamic_pointer_cast<Sabrecut>(hero->attackAction));
        EXPECT_EQ(hero->attackAction->shooter.lock(), hero);
    }
    // A kind carries the state of a running attack, so two heroes of the same code must not share
    // one.
    EXPECT_NE(fromProto->attackAction, fromRow->attackAction);
    EXPECT_EQ(fromRow->level, 3);

    const auto copy = fromProto->clone();
    EXPECT_EQ(copy->unitRow, fromProto->unitRow);
    ASSERT_TRUE(copy->attackAction);
    EXPECT_NE(copy->attackAction, fromProto->attackAction);
    // The clone's kind has to point at the clone. If it still named the original, the copy's
    // attacks would be credited to the wrong hero.
    EXPECT_EQ(copy->attackAction->shooter.lock(), copy);
    EXPECT_EQ(fromProto->attackAction->shooter.lock(), fromProto);
    // Firing the copy's kind leaves the original's idle.
    auto placedCopy = placed(copy, 2, 1);
    auto target = monster("Snake", 2, 2);
    placedCopy->damage = 30;
    // Starts the attack on the copy. Sharing would show at once, because both kinds would then
    // report busy.
    placedCopy->addProjectileFX({target});
    EXPECT_TRUE(std::static_pointer_cast<Sabrecut>(copy->attackAction)->busy());
    EXPECT_FALSE(std::static_pointer_cast<Sabrecut>(fromProto->attackAction)->busy());
}

// A boss is built outside a battle (a mission learning its boss) without touching a layer.
TEST_F(UnitRosterTest, UnitsAreBuiltWithoutALayer) {
    // The children of both layers are added into one number, which must be unchanged after every
    // row has been built once.
    const size_t before = particleLayer()->childrens.size() + characterLayer()->childrens.size();
    for (const UnitRow& row : UnitRoster::rows()) make(row);
    EXPECT_EQ(particleLayer()->childrens.size() + characterLayer()->childrens.size(), before);
    // Nothing is placed in this test, so the battle lists must be empty: building a unit does not
    // enter it into the battle.
    EXPECT_EQ(BattleState::monsters.size(), 0);
    EXPECT_EQ(BattleState::heros.size(), 0);
}

}  // namespace
