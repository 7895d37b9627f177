/*
 * Hits units with hand-built fire models and checks what one hit leaves behind: health, place on
 * the grid, rising texts, sounds, shakes, kill counts, drops and the change record of the step.
 * Most tests build a unit, pass a model to takeDamage and then read the static BattleState, where
 * the counters and the records gather. As that state is shared, table tests compare differences or
 * clear it between cases. The last two tests cover units that fall below the view as the grid
 * moves on, and how several changes in one step merge into one record.
 */
#include "ui/character/Character.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/asset/HealthStone.h"
#include "ui/equip/EquipBase.h"
#include "ui/screens/battlescreen/AssetsLayer.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/vit/BaseVit.h"

namespace {

class CharacterHitTest : public testing_support::BattleTestEnv {
protected:
    // Death is a flag of its own and does not follow from the damage here, so a test that wants a
    // kill has to set both.
    static std::shared_ptr<FireModel> model(const std::shared_ptr<Character>& target, double damage, int die = 0) {
        auto m = std::make_shared<FireModel>();
        m->character = target;
        m->damage = damage;
        m->die = die;
        return m;
    }
    // Makes a deadly hit of 500, far above the usual health of 100. An empty asset code leaves the
    // field unset, which stands for a kill without a drop.
    static std::shared_ptr<FireModel> kill(const std::shared_ptr<Character>& target, const std::string& asset,
                                           int amount = 0) {
        auto m = model(target, 500, 1);
        if (!asset.empty()) m->asset = asset;
        m->assetNum = amount;
        return m;
    }
    // Gives null if the unit has no record in this step, so callers check the pointer before they
    // read from it.
    static const engine::Json* record(const std::string& unitName) {
        return BattleState::actionCharacters.find(unitName);
    }
    int played(const std::string& sound) const {
        const auto all = playedSounds();
        return static_cast<int>(std::count(all.begin(), all.end(), sound));
    }
    // The names of the pictures an item on the pickups layer shows.
    static std::vector<std::string> pictures(const BattleObject& item) {
        std::vector<std::string> names;
        // An item without a picture holder counts as showing nothing, so the comparison fails
        // cleanly instead of reading through null.
        if (!item.handleCenter) return names;
        for (int i = 0; i < item.handleCenter->numChildren(); ++i) names.push_back(item.handleCenter->getChildAt(i)->name());
        return names;
    }
    // Gives null both if the layer has no child of that name and if the child is not a
    // BattleObject.
    std::shared_ptr<BattleObject> shown(const std::string& itemName) const {
        return std::dynamic_pointer_cast<BattleObject>(assetsLayer()->getChildByName(itemName));
    }
};

}  // namespace

// Runs one hit per row on a fresh unit of 300 health at (2, 3) and compares every trace of it. The
// rows differ in the kind of unit and in the flags of the model.
TEST_F(CharacterHitTest, TakeDamage) {
    enum Kind { kHero, kMonster, kBoss, kBarrier, kNoBars };
    struct Case {
        const char* what;
        Kind kind;
        double damage;
        int die;
        bool dodge;
        bool hyp;
        // What follows.
        int health;
        bool left;  // the unit has left the grid (die)
        std::vector<std::string> texts;
        int kills;
        // An empty value means that the unit must have no record at all after the hit.
        std::optional<std::vector<int>> recorded;  // x, y, health of the change record
        int shakes;
        const char* sound;  // "" for none checked
    };
    // Health stops at 0 while the text shows the full damage: 400 on 300 gives 0 and "-400". A
    // killed hero keeps its cell in the record, whereas units that leave the grid are recorded at
    // 0, 0. A destroyed barrier leaves too, but is no kill.
    const Case cases[] = {
        {"a hit", kMonster, 120, 0, false, false, 180, false, {"-120"}, 0, {{2, 3, 180}}, 1, "damage"},
        {"a miss tints without a shake", kMonster, 0, 0, false, false, 300, false, {"MISS"}, 0, {{2, 3, 300}}, 0, ""},
        {"a replayed dodge", kMonster, 0, 0, true, false, 300, false, {"MISS"}, 0, {{2, 3, 300}}, 0, ""},
        {"a hypnotising hit", kMonster, 10, 0, false, true, 290, false, {"-10"}, 0, {{2, 3, 290}}, 1, ""},
        {"a hero killed stays as a tombstone", kHero, 400, 1, false, false, 0, false, {"-400"}, 0, {{2, 3, 0}}, 1,
         "death_hero"},
        {"a monster killed", kMonster, 400, 1, false, false, 0, true, {"-400"}, 1, {{0, 0, 0}}, 1, "die"},
        {"a boss killed", kBoss, 400, 1, false, false, 0, true, {"-400"}, 1, {{0, 0, 0}}, 1, "die"},
        {"a barrier destroyed", kBarrier, 400, 1, false, false, 0, true, {"-400"}, 0, {{0, 0, 0}}, 1, "rock_break"},
        {"a barrier standing reports nothing", kBarrier, 1, 0, false, false, 299, false, {}, 0, std::nullopt, 1,
         "rock"},
        {"a unit without bars keeps its health", kNoBars, 50, 0, false, false, 300, false, {"-50"}, 0, {{2, 3, 300}},
         1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<Character> unit;
        switch (c.kind) {
            case kHero: unit = hero("Pigsy", 2, 3); break;
            case kMonster: unit = monster("Snake", 2, 3); break;
            case kBoss: unit = boss("TuoDaPop", 2, 3); break;
            case kBarrier: unit = barrier("Rock", 2, 3); break;
            case kNoBars:
                // Built by hand and never given health bars. The hit of 50 still shows its text
                // and writes a record, but health stays at 300.
                unit = std::make_shared<Monster>();
                unit->setInstanceName("Snake2_3");
                unit->setLocX(2);
                unit->setLocY(3);
                characterLayer()->addChild(unit);
                break;
        }
        unit->health = unit->healthMax = 300;
        if (c.kind != kNoBars) unit->showHealth();
        // A barrier's record of this step, written before it was hit.
        if (c.kind == kBarrier && c.die == 0) BattleState::actionCharacters.put(unit->name, engine::Json::object({{"health", 300}}));
        // Shakes, kills and sounds add up over the whole table, so the checks below use the change
        // since this point.
        const int shakesBefore = shakes();
        const int killsBefore = BattleState::killNum;
        const size_t soundsBefore = playedSounds().size();

        auto m = model(unit, c.damage, c.die);
        m->dodge = c.dodge;
        m->HYP = c.hyp;
        // A hit that is taken answers 100, even a miss or a dodge. A unit that has already left
        // the grid answers 0.
        EXPECT_EQ(unit->takeDamage(m), 100);
        runFrames(1);

        EXPECT_EQ(unit->health, c.health);
        // Two flags tell two ends apart: die is for a unit that has left the grid, isDie for a
        // hero that stays on its cell as a tombstone.
        EXPECT_EQ(unit->die, c.left);
        EXPECT_EQ(unit->isDie, c.kind == kHero && c.die == 1);
        EXPECT_EQ(shownTexts(), c.texts);
        EXPECT_EQ(BattleState::killNum - killsBefore, c.kills);
        EXPECT_EQ(shakes() - shakesBefore, c.shakes);
        EXPECT_EQ(unit->HYP, c.hyp);
        // A killed hero's tombstone wears no tint.
        EXPECT_EQ(unit->trnTyp > 0, !c.dodge && !(c.kind == kHero && c.die == 1)) << "every hit but a dodge tints";
        const engine::Json* r = record(unit->name);
        // For the barrier left standing this also shows that the record written before the hit is
        // gone, not merely that no new one was added.
        ASSERT_EQ(r != nullptr, c.recorded.has_value());
        if (r) {
            EXPECT_EQ((*r)["x"], (*c.recorded)[0]);
            EXPECT_EQ((*r)["y"], (*c.recorded)[1]);
            EXPECT_EQ((*r)["health"], (*c.recorded)[2]);
            EXPECT_EQ((*r)["x0"], 2) << "where the hit found it";
            EXPECT_EQ((*r)["y0"], 3);
        }
        if (*c.sound) {
            const auto sounds = playedSounds();
            // Searches only the sounds added by this case, since an earlier row may have played
            // the same one.
            EXPECT_NE(std::find(sounds.begin() + static_cast<long>(soundsBefore), sounds.end(), c.sound), sounds.end());
        }
        if (c.kind == kHero) {
            EXPECT_EQ(unit->loc, (Cell{2, 3}));
        }
        EXPECT_EQ(BattleState::bossDie, c.kind == kBoss);

        runSeconds(3);  // the numbers fade
        // Several rows use the name Snake2_3. A record left over would merge with that of the next
        // hit and blur what it wrote.
        BattleState::actionCharacters.clear();
        BattleState::bossDie = false;
        clearUnits();
    }
    // These lists are not cleared in the loop, so they sum up the table: one monster, one boss and
    // one barrier. The killed hero is in neither.
    EXPECT_EQ(BattleState::dieMonsters, (std::vector<std::string>{"Snake2_3", "TuoDaPop2_3"}));
    EXPECT_EQ(BattleState::dieBarrier, (std::vector<std::string>{"Rock2_3"}));
}

// The first kill takes the Snake off the grid. Another deadly hit with the same gold and a plain
// hit both answer 0 and add no kill, drop or text.
TEST_F(CharacterHitTest, ASecondHitOnAUnitThatLeftTheGridChangesNothing) {
    auto snake = monster("Snake", 2, 3);
    ASSERT_EQ(snake->takeDamage(kill(snake, "gold", 35)), 100);
    EXPECT_EQ(snake->takeDamage(kill(snake, "gold", 35)), 0);
    EXPECT_EQ(snake->takeDamage(model(snake, 10)), 0);
    runSeconds(0.5);
    EXPECT_EQ(BattleState::killNum, 1);
    EXPECT_EQ(BattleState::goldNum, 35) << "one drop";
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"-500", "$35"}));
}

TEST_F(CharacterHitTest, KillsOnTheEffectTestScreenAreNotCounted) {
    // The unit still dies on this screen; only the kill count and the list of dead monsters stay
    // as they were.
    MainData::gStatus = R::STATE_SCREEN_TESTFX;
    auto snake = monster("Snake", 2, 3);
    snake->takeDamage(kill(snake, ""));
    EXPECT_TRUE(snake->die);
    EXPECT_EQ(BattleState::killNum, 0);
    EXPECT_TRUE(BattleState::dieMonsters.empty());
}

TEST_F(CharacterHitTest, TheDropOfEachKind) {
    loadTables();
    struct Case {
        const char* what;
        bool fromBoss;
        const char* asset;
        const char* item;                   // the child of the pickups layer; "" for none
        std::vector<std::string> pictures;  // what it shows
        const char* sound;
    };
    // The same code can depend on who dropped it: "h_m_TangMonk" shows a picture of three parts
    // from a boss and nothing from a monster, though the card sound is heard both times.
    const Case cases[] = {
        // A pickup's picture bears the pickup's name, so that touches find it.
        {"gold", false, "gold", "gold_0", {"gold_0"}, "gold"},
        {"a health stone", false, "health", "health_0", {"health_0"}, "bottle"},
        {"money", false, "money", "money_0", {"money_0"}, "gold"},
        {"an equipment fragment", false, "e_m_Bar", "Bar", {"Bar_l", "Material"}, ""},
        {"equipment", false, "Bar", "Bar", {"Bar"}, "card"},
        {"a card of a monster of every race", false, "Peento1", "Peento1", {"Peento1"}, "card"},
        {"a captive", false, "Snake", "Snake", {"Experience"}, "card"},
        {"an evolution item", false, "Relics", "Relics", {"Relics"}, "card"},
        {"soul", false, "soul", "IceDragon", {"Experience"}, "card"},
        {"a boss's hero fragment", true, "h_m_TangMonk", "TangMonk", {"bg_head", "TangMonk", "Material"}, "card"},
        {"a hero fragment of a monster shows nothing", false, "h_m_TangMonk", "", {}, "card"},
        {"an unknown code shows nothing", false, "Nothing", "", {}, "card"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The casts bring both branches to one pointer type, which the conditional needs.
        auto unit = c.fromBoss ? std::static_pointer_cast<Character>(boss("TuoDaPop", 2, 5))
                               : std::static_pointer_cast<Character>(monster("Wolf", 2, 3));
        const size_t soundsBefore = playedSounds().size();
        unit->takeDamage(kill(unit, c.asset, 7));
        runFrames(1);
        auto item = *c.item ? shown(c.item) : nullptr;
        // Counts the whole layer, so a code that shows nothing must not leave even an unnamed
        // child there.
        EXPECT_EQ(assetsLayer()->childrens.size(), *c.item ? 1 : 0);
        if (*c.item) {
            ASSERT_TRUE(item);
            EXPECT_EQ(pictures(*item), c.pictures);
        }
        const auto sounds = playedSounds();
        // An empty sound in this table is a check of its own: the equipment fragment must not play
        // the card sound.
        const bool card = std::find(sounds.begin() + static_cast<long>(soundsBefore), sounds.end(), "card") != sounds.end();
        if (*c.sound) EXPECT_NE(std::find(sounds.begin() + static_cast<long>(soundsBefore), sounds.end(), c.sound), sounds.end());
        else EXPECT_FALSE(card);
        runSeconds(2);
        // Dropped items can outlast the two seconds. The layer is emptied so that the next case
        // finds one child at most.
        for (const auto& child : assetsLayer()->childrens.values()) assetsLayer()->removeChild(child);
        clearUnits();
    }
}

TEST_F(CharacterHitTest, DropsAreShownAtTheCellOfTheKillAndABosssAtTheMiddleOfItsBlock) {
    loadTables();
    auto wolf = monster("Wolf", 2, 3);
    wolf->takeDamage(kill(wolf, "Bar"));
    auto bar = std::dynamic_pointer_cast<EquipBase>(shown("Bar"));
    ASSERT_TRUE(bar);
    // A column is 95 points wide with a margin of 33, so column 2 gives 223. Rows grow upwards
    // while y grows downwards: row 3 gives (9 - 5) * 96 = 384.
    EXPECT_EQ(bar->x(), 2 * 95 + 33);
    EXPECT_EQ(bar->y(), (9 - (3 + 2)) * 96);
    EXPECT_FALSE(bar->container->touchable());

    auto tuo = boss("TuoDaPop", 2, 5);
    tuo->takeDamage(kill(tuo, "Relics"));
    auto relics = std::dynamic_pointer_cast<BaseVit>(shown("Relics"));
    ASSERT_TRUE(relics);
    // (2.5, 4.5): between its two columns and its two rows.
    EXPECT_EQ(relics->x(), 270);
    // The middle of the block gives 2.5 * 95 + 33 = 270.5, cut to 270, for x, and (9 - 6.5) * 96 =
    // 240 for y.
    EXPECT_EQ(relics->y(), 240);
    EXPECT_TRUE(BattleState::bossDie);

    // A boss's captive is drawn at double size.
    clearUnits();
    auto big = boss("TuoDaPop", 2, 5);
    big->takeDamage(kill(big, "Snake"));
    auto card = shown("Snake");
    ASSERT_TRUE(card);
    EXPECT_FLOAT_EQ(card->handleCenter->getChildAt(0)->scaleX(), 2);
}

TEST_F(CharacterHitTest, AKilledMonstersGoldHealthAndMoney) {
    auto wolf = monster("Wolf", 2, 3);
    wolf->takeDamage(kill(wolf, "gold", 35));
    EXPECT_EQ(BattleState::goldNum, 35) << "counted at once";
    runSeconds(0.25);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"-500"}) << "the gold rises after 0.3 s";
    // Now 0.35 s have passed, beyond the delay of 0.3 s, and the damage number has not yet faded,
    // so both texts show.
    runSeconds(0.1);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"-500", "$35"}));
    EXPECT_EQ(BattleState::killNum, 1);
    const engine::Json* r = record("Wolf2_3");
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)["x"], 0);
    EXPECT_EQ((*r)["y"], 0);
    EXPECT_EQ((*r)["health"], 0);

    auto fox = monster("Fox", 4, 2);
    fox->takeDamage(kill(fox, "health", 40));
    // The number at the end of the name is 1 because the gold of the first kill still has its
    // place on the layer.
    auto stone = std::dynamic_pointer_cast<HealthStone>(assetsLayer()->getChildByName("health_1"));
    ASSERT_TRUE(stone) << "on the layer beside the flying gold";
    EXPECT_EQ(stone->loc, (Cell{4, 2}));
    EXPECT_EQ(stone->value, 40);

    auto bat = monster("Bat", 1, 1);
    bat->takeDamage(kill(bat, "money", 3));
    EXPECT_EQ(BattleState::moneyNum, 3);
    // The tutorial hears of health and money, at the pixel place of the kill.
    ASSERT_EQ(newbieDrops().size(), 2u);
    EXPECT_EQ(newbieDrops()[0].first, "health");
    EXPECT_FLOAT_EQ(newbieDrops()[0].second.x, 4 * 95 + 33);
    // The Fox stood on row 2, which is the fourth row of the view here: (9 - 4) * 96 = 480. The
    // gold of the first kill is not among the reports.
    EXPECT_FLOAT_EQ(newbieDrops()[0].second.y, (9 - 4) * 96);
    EXPECT_EQ(newbieDrops()[1].first, "money");
}

TEST_F(CharacterHitTest, ForwardBelowTheView) {
    auto low = monster("Snake", 1, -2);
    auto rock = barrier("Rock", 2, -2);
    auto monk = hero("TangMonk", 3, -2);
    auto ahead = monster("Wolf", 4, 0);
    // Moves the view up by one row, which leaves the three units on row -2 below its edge and the
    // Wolf on row 0 inside.
    UserData::currentGridRow = -1;
    // The list mixes several kinds of unit, so each is cast to the common base to give the loop
    // one element type.
    for (const auto& unit : {std::static_pointer_cast<Character>(low), std::static_pointer_cast<Character>(rock),
                             std::static_pointer_cast<Character>(monk), std::static_pointer_cast<Character>(ahead)})
        unit->forward();
    low->forward();  // a second call on a unit that left counts nothing
    runSeconds(0.45);
    EXPECT_TRUE(low->die);
    EXPECT_TRUE(rock->die);
    EXPECT_TRUE(monk->die);
    EXPECT_FALSE(ahead->die);
    // Row 0 is now one row above the grid row of -1, which gives y = (9 - 1) * 96 = 768.
    EXPECT_EQ(ahead->y(), (9 - 1) * 96) << "slid one row down the screen";
    EXPECT_EQ(BattleState::killNum, 1) << "the monster counts as a kill, without a drop";
    EXPECT_EQ(BattleState::dieMonsters, std::vector<std::string>{"Snake1_-2"});
    EXPECT_EQ(BattleState::dieBarrier, std::vector<std::string>{"Rock2_-2"});
    EXPECT_TRUE(assetsLayer()->childrens.isEmpty());
    runFrames(1);
    EXPECT_EQ(characterLayer()->childrens.size(), 1) << "the layer let them go";
}

TEST_F(CharacterHitTest, ChangeRecordsOfOneStepMerge) {
    auto snake = monster("Snake", 2, 5);
    // Marks (2, 5) as the start of the step. The later moves change x and y of the record but
    // leave x0 and y0 at this cell.
    snake->setInitPos();
    snake->addToChange();
    snake->setLocX(3);
    snake->setLocY(4);
    snake->HYPTime = 2;
    snake->holdProName = "ice";
    snake->lockTime = 1;
    snake->takeDamage(model(snake, 30));
    ASSERT_EQ(BattleState::actionCharacters.size(), 1);
    const engine::Json& r = *record("Snake2_5");
    // Compares the text of the whole record, so the order of the keys counts as well. Health is
    // 100 - 30 = 70, and the hold's name and turns come from the fields set just before the hit.
    EXPECT_EQ(r.dump(),
              R"({"name":"Snake2_5","x0":2,"y0":5,"x":3,"y":4,"health":70,"hypnotized":2,"freezed_type":"ice","freezed":1})")
        << "the first x0, y0 and the last x, y";

    // A unit never marked starts where it stands.
    auto wolf = monster("Wolf", 1, 2);
    wolf->addToChange();
    EXPECT_EQ((*record("Wolf1_2"))["x0"], 1);
    EXPECT_EQ((*record("Wolf1_2"))["y0"], 2);
    // A heal after a hit in the same step: one record, the last health.
    auto monk = hero("TangMonk", 0, 0);
    monk->takeDamage(model(monk, 40));
    monk->setHealth(25);
    // The hit of 40 leaves 60, and setHealth(25) adds to that instead of replacing it, which gives
    // 85.
    EXPECT_EQ((*record("TangMonk0_0"))["health"], 85);
    // Three units changed, some of them more than once, and each has a single record.
    EXPECT_EQ(BattleState::actionCharacters.size(), 3);
}
