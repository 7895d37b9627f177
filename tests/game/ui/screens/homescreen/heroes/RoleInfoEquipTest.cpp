/*
 * Dresses a roster hero, opens the equipment page and checks its six slot frames, the pictures in
 * them and the texts of the chosen piece. The chosen slot is the one whose frame carries a filter,
 * and setGolw moves it. The slots depend on the equipment table, so the last case takes the table
 * away and plays the server's answer, once with the page still there and once with it disposed.
 */
#include "ui/screens/homescreen/heroes/RoleInfoEquip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/EquipData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/EquipModel.h"
#include "engine/HttpFakeClient.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/RoleInfoPageEnv.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"

namespace {

class RoleInfoEquipTest : public testing_support::RoleInfoPageEnv<RoleInfoEquip> {
protected:
    // The pieces are put on in the order given, which need not be slot order. A refused piece is
    // reported with its code.
    static std::shared_ptr<Hero> wearing(const std::vector<std::string>& codes) {
        auto hero = rosterHero("SonGoku", 7, 4);
        for (const auto& code : codes) EXPECT_TRUE(hero->takeEquip(Misc::getEquipBase(code))) << code;
        // Has to follow the last takeEquip, since it lays the worn pieces out in the hero's slot
        // array, from which the cases read each piece's slot.
        Misc::setHeroEquipArr(*hero);
        return hero;
    }
};

}  // namespace

// The lowest filled slot is chosen, not the piece put on first: "Kam" goes on before "Eyebrow" but
// sits in slot 5, so slot 0 is the one that glows. With nothing worn the selection is -1 and the
// description empty.
TEST_F(RoleInfoEquipTest, TheFirstWornSlotGlowsAndShowsItsPiece) {
    struct Case {
        const char* name;
        std::vector<std::string> worn;
        int selected;
        std::string desc;
    };
    const Case cases[] = {
        {"a treasure only", {"Cymbals"}, 2, "金铙。"},
        {"weapon and shoe", {"Kam", "Eyebrow"}, 0, "齐眉棍。"},
        {"robe and shoe", {"Kam", "Leather"}, 4, "皮甲。"},
        {"nothing worn", {}, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = drawPage(wearing(c.worn));
        ASSERT_EQ(page->bgContainerArr.size(), 6u);
        EXPECT_EQ(page->selectedSlot(), c.selected);
        EXPECT_EQ(page->descriptionText()->text(), c.desc);
        // Checks both directions at once: the chosen frame has a filter and the others have none.
        // With -1 no slot matches, so all six must be unlit.
        for (int slot = 0; slot < 6; ++slot)
            EXPECT_EQ(page->bgContainerArr[static_cast<size_t>(slot)]->filter() != nullptr, slot == c.selected) << slot;
        // Every worn piece is a touchable picture named by slot and code; empty slots have none.
        for (const auto& code : c.worn) {
            const auto piece = Misc::getEquipBase(code);
            // Finds the slot by pointer, which works because the hero wears the very object that
            // getEquipBase returns. If it were not found, the name would become "equip-1..." and
            // the check on the picture would stop the test before -1 is used as an index.
            const auto slotOf = [&] {
                for (int s = 0; s < 6; ++s)
                    if (page->currentHero->equipArr[static_cast<size_t>(s)] == piece) return s;
                return -1;
            }();
            auto picture = page->container->getChildByName("equip" + std::to_string(slotOf) + code);
            ASSERT_TRUE(picture) << code;
            EXPECT_TRUE(picture->touchable());
            const auto& frame = page->bgContainerArr[static_cast<size_t>(slotOf)];
            // The picture's centre is 48 pixels in from the frame's corner on both axes, so pieces
            // of different sizes are all centred.
            EXPECT_FLOAT_EQ(picture->x() + picture->width() / 2, frame->x() + 6 + 42);
            EXPECT_FLOAT_EQ(picture->y() + picture->height() / 2, frame->y() + 6 + 42);
        }
    }
}

// Slots 0 to 2 share the left column and 3 to 5 the right one.
TEST_F(RoleInfoEquipTest, TheFramesStandInTwoColumnsInSlotOrder) {
    auto page = drawPage(wearing({}));
    const std::vector<std::string> frames{"bg_equipsword", "bg_equipshield", "bg_equipgem",
                                          "bg_equiphead", "bg_equipclothing", "bg_equipshoes"};
    for (int slot = 0; slot < 6; ++slot) {
        const auto& frame = page->bgContainerArr[static_cast<size_t>(slot)];
        EXPECT_EQ(frame->name(), frames[static_cast<size_t>(slot)]);
        EXPECT_EQ(frame->x(), page->bgContainerArr[slot < 3 ? 0u : 3u]->x()) << slot;
        // Slots 0 and 3 head their columns, so they have no neighbour above to compare with.
        if (slot % 3) {
            EXPECT_GT(frame->y(), page->bgContainerArr[static_cast<size_t>(slot - 1)]->y()) << slot;
        }
    }
    EXPECT_LT(page->bgContainerArr[0]->x(), page->bgContainerArr[3]->x());
    EXPECT_TRUE(testing_support::showsText(*page->container, "孙悟空"));
}

// A piece may yield more attribute lines than the page has room for; this one is given enough
// figures for at least three. The case then goes on to the rules for moving the selection.
TEST_F(RoleInfoEquipTest, OnlyTheFirstTwoAttributeLinesAreShown) {
    auto rich = std::make_shared<EquipModel>();
    rich->code = "Bar";
    rich->equip_type = 1;
    rich->health = 100;
    rich->damage = 20;
    rich->armor = 0.05;
    rich->num_shots = 2;
    rich->desc = "如意金箍棒。";
    EquipData::equipBaseDatas->put("Bar", rich);
    const auto lines = Misc::getEquipAttribute(*rich);
    // The third line is read below, so the test must not go on with fewer.
    ASSERT_GE(lines.size(), 3u);
    auto hero = rosterHero("SonGoku", 7, 4);
    hero->takeEquip(rich);
    hero->takeEquip(Misc::getEquipBase("Kam"));
    Misc::setHeroEquipArr(*hero);
    auto page = drawPage(hero);
    EXPECT_EQ(page->firstAttributeText()->text(), lines[0]);
    EXPECT_EQ(page->secondAttributeText()->text(), lines[1]);
    EXPECT_FALSE(testing_support::showsText(*page->container, lines[2]));

    // The shoe: its own lines, the second empty.
    page->setGolw(5);
    EXPECT_EQ(page->selectedSlot(), 5);
    EXPECT_EQ(page->descriptionText()->text(), "布靴。");
    EXPECT_EQ(page->secondAttributeText()->text(), "");
    // The slot already selected, an index outside the six: nothing changes.
    page->setGolw(5);
    page->setGolw(6);
    page->setGolw(-1);
    EXPECT_EQ(page->selectedSlot(), 5);
    // An empty slot takes the glow and leaves the piece's information where it is.
    page->setGolw(3);
    // Only the glow moves to an empty slot, so after this call the chosen slot and the piece
    // described no longer belong together.
    EXPECT_EQ(page->selectedSlot(), 3);
    EXPECT_TRUE(page->bgContainerArr[3]->filter());
    EXPECT_FALSE(page->bgContainerArr[5]->filter());
    EXPECT_EQ(page->descriptionText()->text(), "布靴。");
}

// The table comes from the server: until it is built the frames are missing and nothing can be chosen.
TEST_F(RoleInfoEquipTest, TheSlotsWaitForTheEquipmentTable) {
    // The hero is dressed while the table still exists, because wearing looks the pieces up by
    // code.
    auto hero = wearing({"Cymbals"});
    UserData::systemEquip.reset();
    EquipData::equipBaseDatas.reset();
    SystemData::sysEquips = true;
    auto page = drawPage(hero);
    // With the tables gone, drawing the page sends exactly one request; its id is needed to answer
    // it.
    const auto asked = testing_support::requestsFor(http(), "equip");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(page->bgContainerArr.empty());
    // Slot 2 is where the piece belongs, but without frames the choice is refused and the
    // selection stays at -1.
    page->setGolw(2);
    EXPECT_EQ(page->selectedSlot(), -1);
    ASSERT_TRUE(http().complete(asked[0].id, R"({"ret":0,"item":[{"code":"Cymbals","equip_type":6,"level_type":2,"desc":"金铙。"}]})"));
    // The frames and the first selection appear once the answer has been handled, with no further
    // call on the page.
    frames(1);
    ASSERT_EQ(page->bgContainerArr.size(), 6u);
    EXPECT_EQ(page->selectedSlot(), 2);

    // A page gone before the answer draws nothing.
    UserData::systemEquip.reset();
    EquipData::equipBaseDatas.reset();
    auto gone = drawPage(hero);
    const auto again = testing_support::requestsFor(http(), "equip");
    // The list still holds the first request, so the new one is at index 1.
    ASSERT_EQ(again.size(), 2u);
    // Disposed while the request is still open. The answer is accepted all the same, and the page
    // must ignore it.
    gone->dispose();
    ASSERT_TRUE(http().complete(again[1].id, R"({"ret":0,"item":[{"code":"Cymbals","equip_type":6}]})"));
    frames(1);
    EXPECT_TRUE(gone->bgContainerArr.empty());
}
