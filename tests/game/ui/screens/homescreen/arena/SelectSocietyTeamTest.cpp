/*
 * Exercises the team picker by tapping rows and the buttons of its bar, and reads the result from
 * a UserTeam that the fixture and the picker share by pointer. A test fills the roster first, then
 * puts members into slots, as they are looked up there, and calls open() with the state of the
 * window to return to. While the player taps, the choice lives in the list's recordSelects;
 * confirming writes it to the slots, while cancelling or going back leaves the team as it was.
 */
#include "ui/screens/homescreen/arena/SelectSocietyTeam.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/UserData.h"
#include "data/UserTeam.h"
#include "manager/R.h"
#include "support/TeamPickerTestEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/arena/SelectSocietyTeamScroll.h"
#include "ui/screens/homescreen/heroes/ShowHeroInfo.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"
#include "utils/LangManager.h"

namespace {

// The defaults give an owned white hero of level 10, so a case names only what matters to it.
struct RosterHero {
    int id;
    int quality = 1;
    bool rented = false;
    int level = 10;
};

class SelectSocietyTeamTest : public testing_support::TeamPickerTestEnv {
protected:
    void SetUp() override {
        TeamPickerTestEnv::SetUp();
        MainData::isPlaying = false;
        // The picker writes to the team held in its static, so sharing the pointer lets slots()
        // see a confirmed choice directly.
        team = std::make_shared<UserTeam>();
        SelectSocietyTeamScroll::team = team;
    }

    static void roster(const std::vector<RosterHero>& heroes) {
        // Starts a new list, so a second call within a test replaces the roster and does not add
        // to it.
        UserData::heroDatas.emplace();
        for (const RosterHero& s : heroes) {
            auto h = std::make_shared<Hero>();
            h->id = s.id;
            h->u_id = std::to_string(s.id);
            h->code = "SonGoku";
            h->cname = "孙悟空";
            // Rented and owned differ in two fields that are set together: 3 uses and not bought,
            // or -1 and bought.
            h->use_count = s.rented ? 3 : -1;
            h->isBuyHero = s.rented ? 0 : 1;
            h->level_type = s.quality;
            h->level = s.level;
            UserData::heroDatas->push_back(h);
        }
    }
    // The team's members by slot, 0 for an empty slot.
    std::vector<int> slots() const {
        std::vector<int> ids;
        for (const auto& h : team->getTeams()) ids.push_back(h ? h->id : 0);
        return ids;
    }
    void members(const std::vector<std::pair<int, int>>& slotAndId) {
        for (const auto& [slot, id] : slotAndId) team->addMember(hero(id), slot);
    }

    // The picker opened by the window of state `from`.
    void open(int from = R::STATE_SOCIETYFORMATION) {
        enter(R::STATE_SELECTSOCIETYTEAM, from);
        window = std::dynamic_pointer_cast<SelectSocietyTeam>(home()->currentWindow);
        ASSERT_TRUE(window);
        list = window->list;
        ASSERT_TRUE(list);
    }
    // A tap on the hero's row; rows below the visible band get the list's own tap of the drawn row.
    void tapRow(int id) {
        auto bg = rowOf(id);
        ASSERT_TRUE(bg) << id;
        const auto box = bg->getBounds(nullptr);
        // The middle of the row decides, against a band ending at 229 + 526 = 755: a centre at 740
        // gets a real touch, one at 760 does not.
        if (box.y + box.height / 2 < kBandBottom) {
            ASSERT_TRUE(stage().tapOn("bg_" + std::to_string(id)));
        } else {
            list->tapRow(bg, id);
        }
        frames(2);
    }
    static constexpr float kBandBottom = 229 + 526;
    void confirm() {
        tap(std::string(R::UI_BG_SELECTEQUIP_ENTER));
        seconds(0.6);
    }
    // The offered heroes as the list holds them.
    std::vector<int> offered() const {
        std::vector<int> ids;
        if (list->dataArr)
            for (const auto& r : *list->dataArr) ids.push_back(std::stoi(r.id));
        return ids;
    }
    std::string cue() const { return list->dec ? list->dec->text() : ""; }

    std::shared_ptr<UserTeam> team;
    std::shared_ptr<SelectSocietyTeam> window;
    std::shared_ptr<SelectSocietyTeamScroll> list;
};

}  // namespace

TEST_F(SelectSocietyTeamTest, ConfirmedSlotsFollowTheOrderOfChoiceAndTheCallerGetsTheRosterHeroes) {
    roster({{1}, {2}, {3}, {4}});
    // Slots 0, 2 and 5 leave gaps, which confirming closes up.
    members({{0, 1}, {2, 2}, {5, 3}});
    open(R::STATE_SOCIETYFIGHT);
    EXPECT_EQ(list->recordSelects, (std::vector<int>{1, 2, 3})) << "members in slot order";
    EXPECT_TRUE(ticked(1) && ticked(2) && ticked(3));
    EXPECT_FALSE(ticked(4));
    EXPECT_FALSE(list->barOpen()) << "no bar before a change";
    EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());

    // Taking out 2 and adding 4 turns 1, 2, 3 into 1, 3, 4, which then fill slots 0 to 2.
    tapRow(2);
    tapRow(4);
    ASSERT_TRUE(list->barOpen());
    EXPECT_FALSE(HomeScreen::addHomeScreenBtnSprite->visible());
    EXPECT_EQ(list->countText()->text(), "3");
    confirm();

    EXPECT_EQ(slots(), (std::vector<int>{1, 3, 4, 0, 0, 0}));
    EXPECT_EQ(team->getMember(2), hero(4)) << "the roster's own object, not a copy";
    // The mark follows the confirmed team: set for the newcomer, cleared for the hero taken out.
    EXPECT_EQ(hero(4)->hasSelect, 1);
    EXPECT_EQ(hero(2)->hasSelect, 0);
    EXPECT_EQ(MainData::wStatus(), R::STATE_SOCIETYFIGHT);
    EXPECT_TRUE(http().requests().empty()) << "the picker sends nothing";
}

TEST_F(SelectSocietyTeamTest, HeroesOfferedByCaller) {
    // Quality 5 is orange. Hero 6 is rented, 3 is a member of the wrong quality.
    roster({{1, 5, false, 10}, {2, 5, false, 20}, {3, 2}, {4, 1}, {6, 5, true}});
    // In the first case hero 3 leads as a member despite quality 2, then come the orange 2 and 1
    // by level (20 before 10), then the white 4. The rented 6 is offered in none of them.
    const struct {
        const char* name;
        int caller;
        const char* colour;
        std::vector<int> offered;
    } cases[] = {
        // Members first, then quality, then level.
        {"society formation: every owned hero", R::STATE_SOCIETYFORMATION, "", {3, 2, 1, 4}},
        {"society fight, whatever colour an arena left", R::STATE_SOCIETYFIGHT, "white", {3, 2, 1, 4}},
        {"an orange arena team: orange heroes and the members", R::STATE_SOCIETYLIST, "orange", {3, 2, 1}},
        {"an unknown colour counts as white", R::STATE_SOCIETYLIST, "pink", {3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The team outlives a case, so it is emptied and given hero 3 again. The colour has to be
        // set before open(), which builds the offer.
        team->clearTeam();
        members({{0, 3}});
        SelectSocietyTeamScroll::ChallengeType = c.colour;
        open(c.caller);
        EXPECT_EQ(offered(), c.offered);
    }
    // The wrong-quality member of the orange team can be taken out.
    SelectSocietyTeamScroll::ChallengeType = "orange";
    // Slot 0 still holds hero 3 from the last case. Without it, 1 is the only choice and takes
    // slot 0.
    open(R::STATE_SOCIETYLIST);
    tapRow(3);
    tapRow(1);
    confirm();
    EXPECT_EQ(slots(), (std::vector<int>{1, 0, 0, 0, 0, 0}));
}

TEST_F(SelectSocietyTeamTest, ARentedMemberStaysChosenAndCountsTowardsSix) {
    roster({{1, 1, true}, {2}, {3}, {4}, {5}, {6}, {7}});
    members({{0, 1}});
    open();
    EXPECT_TRUE(rowOf(1) == nullptr) << "rented heroes are not offered";
    // Five taps and the rented member, who has no row to tap, make six.
    for (int id : {2, 3, 4, 5, 6}) tapRow(id);
    EXPECT_EQ(list->countText()->text(), "6");
    EXPECT_TRUE(dimmed(7));
    tapRow(7);
    EXPECT_FALSE(ticked(7)) << "the rented member fills the sixth place";
    confirm();
    // The rented member keeps slot 0, having been chosen before the others.
    EXPECT_EQ(slots(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(SelectSocietyTeamTest, AtSixTheOthersDarkenAndRefuseUntilOneIsRemoved) {
    roster({{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}});
    open();
    for (int id = 1; id <= 6; ++id) tapRow(id);
    EXPECT_TRUE(dimmed(7) && dimmed(8));
    EXPECT_FALSE(dimmed(1));
    tapRow(8);
    EXPECT_FALSE(ticked(8));
    EXPECT_EQ(list->selectNum(), 6);

    // One removal frees a place, so both heroes outside light up; the next choice fills it and
    // darkens 3 and 7, now the ones outside.
    tapRow(3);
    EXPECT_FALSE(dimmed(7) || dimmed(8));
    tapRow(8);
    EXPECT_TRUE(ticked(8));
    // 8 joins at the end and does not take the place 3 had.
    EXPECT_EQ(list->recordSelects, (std::vector<int>{1, 2, 4, 5, 6, 8}));
    EXPECT_TRUE(dimmed(3) && dimmed(7));
}

TEST_F(SelectSocietyTeamTest, CancelRestoresTheTeamAndBackLeavesItUnwritten) {
    roster({{1}, {2}, {3}, {4}, {5}, {6}, {7}});
    members({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
    open(R::STATE_SOCIETYFIGHT);
    EXPECT_TRUE(dimmed(7)) << "a full team opens dimmed";
    // After these two taps the count is six again, but the choice differs from the team, so there
    // is something to cancel.
    tapRow(2);
    tapRow(7);
    tap(std::string(R::UI_BTN_CANCEL));
    EXPECT_FALSE(list->barOpen());
    EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());
    EXPECT_TRUE(ticked(2));
    EXPECT_FALSE(ticked(7));
    EXPECT_TRUE(dimmed(7));
    EXPECT_FALSE(dimmed(2));
    // 2 is back in second place and not at the end, as it would be had it merely been chosen
    // again.
    EXPECT_EQ(list->recordSelects, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(MainData::wStatus(), R::STATE_SELECTSOCIETYTEAM) << "the window stays";

    // Leaves a change pending, so that back has something to discard.
    tapRow(1);
    tap(std::string(R::UI_BUTTION_BACK));
    seconds(0.6);
    EXPECT_EQ(MainData::wStatus(), R::STATE_SOCIETYFIGHT);
    EXPECT_EQ(slots(), (std::vector<int>{1, 2, 3, 4, 5, 6})) << "back writes nothing";
    EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());
}

TEST_F(SelectSocietyTeamTest, EmptyListCues) {
    // An empty roster and one with nothing to offer get different texts; the society team, which
    // has no colour, gets the white one.
    const struct {
        const char* name;
        std::vector<RosterHero> roster;
        int caller;
        const char* colour;
        const char* cue;
    } cases[] = {
        {"no hero at all", {}, R::STATE_SOCIETYFORMATION, "", "not__hero"},
        {"only rented heroes, society team", {{1, 1, true}}, R::STATE_SOCIETYFORMATION, "", "not_white_hero"},
        {"no orange hero for an orange arena team", {{1, 2}}, R::STATE_SOCIETYLIST, "orange", "not_orange_hero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        roster(c.roster);
        SelectSocietyTeamScroll::ChallengeType = c.colour;
        open(c.caller);
        EXPECT_EQ(cue(), LangManager::lang(c.cue));
        EXPECT_EQ(rowOf(1), nullptr);
    }
}

TEST_F(SelectSocietyTeamTest, AHeadOpensTheHeroCardAndTheListWaitsForIt) {
    roster({{1}, {2}});
    open();
    // The head is a target of its own within the row: it opens the card and leaves the hero
    // unchosen.
    tap("head1");
    EXPECT_TRUE(home()->getChildByName(std::string(ShowHeroInfo::kName)));
    EXPECT_EQ(UserData::currentSelect_HeroId, 1);
    EXPECT_TRUE(MainData::isPause);
    EXPECT_TRUE(list->recordSelects.empty());
}

TEST_F(SelectSocietyTeamTest, ScreenshotWithFourChosen) {
    // Hero 7 is rented and gets no row. The members leave slot 2 empty, and hero 3 becomes the
    // fourth choice.
    roster({{1, 5}, {2, 4}, {3, 3}, {4, 2}, {5, 1}, {6, 1}, {7, 6, true}});
    members({{0, 1}, {1, 2}, {3, 4}});
    open();
    tapRow(3);
    seconds(0.5);
    screenshot("select_society_team.png");
}
