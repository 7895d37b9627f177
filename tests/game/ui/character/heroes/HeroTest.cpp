/*
 * Checks how a hero's values follow the equipment put on and taken off. Test pieces go on through
 * takeEquip, which raises the hero's own values and records the bonus in equipBuff; disEquip must
 * bring both back. Most cases build a bare hero with no screen and compare the two sides after
 * each step. The last case needs a screen, because changing equipment there opens a dialog. Shared
 * state is reset around the cases of the plain fixture.
 */
#include "ui/character/heroes/Hero.h"

#include <gtest/gtest.h>

#include "data/UserData.h"
#include "support/ScreenTestEnv.h"
#include "support/TableFixtures.h"
#include "ui/screens/GameScreen.h"
#include "utils/EquipType.h"
#include "utils/ResetRegistry.h"

namespace {

using testing_support::tableRow;

// The code is built from the type, so type 5 gives "piece5" and a slot's content can be recognised
// by its text. The optional callback runs last and can override anything set here.
std::shared_ptr<EquipModel> piece(int type, std::function<void(EquipModel&)> set = {}) {
    auto p = std::make_shared<EquipModel>();
    p->equip_type = type;
    p->code = "piece" + std::to_string(type);
    if (set) set(*p);
    return p;
}

class HeroTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRegistry::fresh(); }
    void TearDown() override { ResetRegistry::fresh(); }

    // A hero before equipment: health, damage and armour as the roster gives them.
    static std::shared_ptr<Hero> hero(int health, int damage = 100, double armor = 0.1) {
        auto h = std::make_shared<Hero>();
        h->health = h->healthMax = h->healthTotal = health;
        h->damage = h->damageTotal = damage;
        h->base_armor = h->oldArmor = armor;
        h->num_shots = 1;
        h->buff = std::make_shared<CharacterBuff>();
        return h;
    }
};

TEST_F(HeroTest, ConstructedAsTheFriendlyReaderOfTheHeroTable) {
    Hero h;
    EXPECT_EQ(h.characterType, "hero");
    EXPECT_EQ(h.allegiance, 1);
    EXPECT_TRUE(h.canDrag);
    EXPECT_FALSE(h.canForward);
    EXPECT_TRUE(h.canTouch);
    EXPECT_EQ(h.dieSound, "death_hero");
    EXPECT_EQ(h.shooterSound, "shooter");
    // The constructor makes the bonus record itself, which is why the other cases read it without
    // setting it up.
    ASSERT_TRUE(h.equipBuff);
}

// A tenth of 1000 adds 100. Taking a tenth off the raised 1100 would remove 110 and leave 990, so
// coming back to 1000 needs the amount recorded when the piece went on.
TEST_F(HeroTest, AFractionalHealthPieceComesOffWithoutCostingHealth) {
    auto h = hero(1000);
    ASSERT_TRUE(h->takeEquip(piece(EquipType::ROBE, [](EquipModel& p) { p.health = 0.1; })));
    EXPECT_EQ(h->health, 1100);
    EXPECT_EQ(h->healthMax, 1100);
    EXPECT_EQ(h->equipBuff->health, 100);
    ASSERT_TRUE(h->disEquip(EquipType::ROBE));
    EXPECT_EQ(h->health, 1000);
    EXPECT_EQ(h->healthMax, 1000);
    EXPECT_EQ(h->equipBuff->health, 0);

    // 56.7 on 567: the whole 56 goes on and comes off again.
    auto odd = hero(567);
    odd->takeEquip(piece(EquipType::ROBE, [](EquipModel& p) { p.health = 0.1; }));
    EXPECT_EQ(odd->health, 623);
    EXPECT_EQ(odd->equipBuff->health, 56);
    odd->disEquip(EquipType::ROBE);
    EXPECT_EQ(odd->health, 567);
    EXPECT_EQ(odd->healthMax, 567);
    EXPECT_EQ(odd->equipBuff->health, 0);
}

// Small values act as fractions and large ones as plain amounts. A quarter of 401 is 100.25, of
// which 100 counts, giving 501; a damage of 800 is simply added to 100.
TEST_F(HeroTest, BonusesAreFractionsOfTheValueBeforeEquipmentOrAmounts) {
    auto h = hero(1000, 401, 0.1);
    h->takeEquip(piece(EquipType::WEAPON, [](EquipModel& p) { p.damage = 0.25; }));
    EXPECT_EQ(h->damage, 501);
    EXPECT_EQ(h->equipBuff->damage, 100);
    h->takeEquip(piece(EquipType::ROBE, [](EquipModel& p) { p.health = 0.1; }));
    h->takeEquip(piece(EquipType::HAT, [](EquipModel& p) { p.health = 0.2; p.armor = 0.5; }));
    // 1000 + 100 + 200; applying the second fraction to the raised 1100 would give 1320.
    EXPECT_EQ(h->health, 1300) << "both fractions of 1000, not of the raised health";
    // Armour follows the same rule: half of 0.1 is 0.05, added to the 0.1 the hero had.
    EXPECT_DOUBLE_EQ(h->base_armor, 0.15);
    EXPECT_DOUBLE_EQ(h->equipBuff->armor, 0.05);

    auto flat = hero(1000, 100);
    flat->takeEquip(piece(EquipType::WEAPON, [](EquipModel& p) { p.damage = 800; }));
    EXPECT_EQ(flat->damage, 900);
    EXPECT_EQ(flat->equipBuff->damage, 800);
}

// Shots and miss add up over the pieces (miss is 0.05 + 0.1 = 0.15), while freezer takes the value
// of the latest piece, 3 after 2.
TEST_F(HeroTest, SumsAndLastValues) {
    auto h = hero(1000);
    h->takeEquip(piece(EquipType::TREASURE, [](EquipModel& p) {
        p.num_shots = 1; p.healthRecovery = 0.1; p.break_barrier = 1; p.exp = 0.2; p.pushback = 1; p.miss = 0.05;
        p.freezer = 2; p.healthHelp = 0.3; p.fix = 1;
    }));
    h->takeEquip(piece(EquipType::SHOE, [](EquipModel& p) { p.miss = 0.1; p.freezer = 3; p.reduceArmor = 0.25; p.reduceDamage = 0.1; }));
    // A reference, so the checks after the pieces come off read the live record and not an earlier
    // copy.
    const EquipBuffModel& b = *h->equipBuff;
    EXPECT_EQ(h->num_shots, 2);
    EXPECT_EQ(b.num_shots, 1);
    EXPECT_DOUBLE_EQ(b.miss, 0.15);
    EXPECT_EQ(b.pushBack, 1);
    EXPECT_DOUBLE_EQ(b.exp, 0.2);
    EXPECT_EQ(b.freezer, 3) << "the piece put on last decides";
    EXPECT_EQ(h->buff->buff_freezer, 3);
    EXPECT_DOUBLE_EQ(b.healthHelp, 0.3);
    EXPECT_EQ(b.fix, 1);
    EXPECT_EQ(b.reduceArmor, 0) << "reduceArmor never enters the record";
    EXPECT_EQ(b.reduceDamage, 0);

    h->disEquip(EquipType::SHOE);
    h->disEquip(EquipType::TREASURE);
    EXPECT_EQ(b.freezer, 3) << "taking pieces off leaves the last hold turns";
    EXPECT_EQ(h->buff->buff_freezer, 3);
    EXPECT_EQ(b.num_shots, 0);
    EXPECT_EQ(h->num_shots, 1);
    // Adding and subtracting 0.05 and 0.1 in floating point may leave a tiny remainder, so an
    // exact zero is not asked for.
    EXPECT_NEAR(b.miss, 0, 1e-12);
    EXPECT_EQ(b.pushBack, 0);
}

// A slot must be emptied before another piece goes in. The refused robe may leave no trace: health
// stays at 1100, and the first robe keeps its place. Empty slots, unknown types and null are
// answered with false.
TEST_F(HeroTest, ATakenSlotOrAnEmptyOneIsRefused) {
    auto h = hero(1000);
    auto first = piece(EquipType::ROBE, [](EquipModel& p) { p.health = 100; });
    ASSERT_TRUE(h->takeEquip(first));
    EXPECT_FALSE(h->takeEquip(piece(EquipType::ROBE, [](EquipModel& p) { p.health = 500; })));
    EXPECT_EQ(h->equipRobe, first);
    EXPECT_EQ(h->health, 1100);
    EXPECT_EQ(h->equipBuff->health, 100);
    EXPECT_FALSE(h->disEquip(EquipType::HAT));
    EXPECT_FALSE(h->disEquip(9));
    EXPECT_FALSE(h->takeEquip(piece(7))) << "evolution items take no slot";
    EXPECT_FALSE(h->takeEquip(nullptr));
}

// The list has six places, with an empty string for each free slot. Slot order is not type order:
// the hat, type 5, comes fourth and the shoe, type 3, comes last.
TEST_F(HeroTest, EquipmentCodesInSlotOrder) {
    auto h = hero(1000);
    h->takeEquip(piece(EquipType::HAT));
    EXPECT_EQ(h->getEquipsCode(), (std::vector<std::string>{"", "", "", "piece5", "", ""}));
    h->takeEquip(piece(EquipType::WEAPON));
    h->takeEquip(piece(EquipType::SHOE));
    EXPECT_EQ(h->getEquipsCode(), (std::vector<std::string>{"piece1", "", "", "piece5", "", "piece3"}));
}

class HeroDialogTest : public testing_support::ScreenTestEnv {};

// With nothing in the slot to swap out, the player gets a dialog, but the change still goes on:
// the robe's flat 100 brings health from 1000 to 1100.
TEST_F(HeroDialogTest, ChangingIntoAnEmptySlotTellsThePlayerAndStillPutsThePieceOn) {
    auto h = std::make_shared<Hero>();
    h->health = h->healthTotal = 1000;
    auto robe = piece(EquipType::ROBE, [](EquipModel& p) { p.health = 100; });
    h->chageEquip(robe);
    EXPECT_EQ(h->equipRobe, robe);
    EXPECT_EQ(h->health, 1100);
    EXPECT_NE(screen()->getChildByName("confirmationDialog"), nullptr);
}

}  // namespace
