/*
 * Exercises a team of six slots in which the slot list, the lookup by hero id and each hero's
 * hasSelect flag must always agree. The first test takes one team through adding, refused adds,
 * removal, holes and clearing, each step building on the last. The second checks that a new
 * sign-in empties the player's shared team.
 */
#include "data/UserTeam.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/UserData.h"
#include "ui/character/heroes/Hero.h"
#include "utils/ResetRegistry.h"

namespace {

// The id is what the team's lookup goes by, so the other fields keep their defaults.
std::shared_ptr<Hero> hero(const std::string& uid) {
    auto h = std::make_shared<Hero>();
    h->u_id = uid;
    return h;
}

}  // namespace

TEST(UserTeamTest, SlotsAcceptOneHeroEachAndIndexThemById) {
    UserTeam team;
    auto a = hero("101"), b = hero("r_7"), c = hero("55"), d = hero("9");
    EXPECT_EQ(team.length(), 0);
    EXPECT_TRUE(team.addMember(a, 0));
    EXPECT_TRUE(team.addMember(b, 1));
    EXPECT_TRUE(team.addMember(c, 2));
    EXPECT_EQ(team.length(), 3);
    EXPECT_EQ(a->hasSelect, 1);
    EXPECT_EQ(team.getMemberById("r_7"), b);
    EXPECT_TRUE(team.checkHero("55"));
    EXPECT_FALSE(team.checkHero("9"));

    // Outside the six slots, or a taken slot: refused, nothing changes.
    EXPECT_FALSE(team.addMember(d, 6));
    EXPECT_FALSE(team.addMember(d, -1));
    EXPECT_FALSE(team.addMember(d, 1));
    EXPECT_EQ(team.getMember(1), b);
    // A refused hero must not be left marked as selected.
    EXPECT_EQ(d->hasSelect, 0);
    EXPECT_FALSE(team.checkHero("9"));
    // An empty hero on an empty slot is fine and changes nothing.
    EXPECT_TRUE(team.addMember(nullptr, 4));
    EXPECT_EQ(team.getMember(4), nullptr);
    EXPECT_EQ(team.length(), 3);

    EXPECT_TRUE(team.removeMember(1));
    EXPECT_EQ(team.length(), 2);
    EXPECT_EQ(team.getMember(1), nullptr);
    EXPECT_EQ(b->hasSelect, 0);
    EXPECT_FALSE(team.checkHero("r_7"));
    // The slot is already empty, so there is nothing to remove; slot 6 is outside the range of 0
    // to 5.
    EXPECT_FALSE(team.removeMember(1));
    EXPECT_FALSE(team.removeMember(6));
    EXPECT_EQ(team.getMember(6), nullptr);

    // Members may leave holes; the slot list shows them.
    EXPECT_TRUE(team.addMember(d, 5));
    const auto& slots = team.getTeams();
    EXPECT_EQ(slots[0], a);
    EXPECT_EQ(slots[1], nullptr);
    EXPECT_EQ(slots[5], d);
    auto ids = team.getTeamIDs();
    // Sorted, so the check doesn't depend on the order of the ids. As text "101" comes before
    // "55".
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"101", "55", "9"}));

    team.clearTeam();
    EXPECT_EQ(team.length(), 0);
    // Includes b, which was removed earlier and must still be unmarked.
    for (const auto& h : {a, b, c, d}) {
        EXPECT_EQ(h->hasSelect, 0);
        EXPECT_FALSE(team.checkHero(h->u_id));
    }
    for (const auto& s : team.getTeams()) EXPECT_EQ(s, nullptr);
}

TEST(UserTeamTest, ANewSignInClearsThePlayersTeam) {
    // The team is static: a fresh state before and after keeps other tests out of this one and the
    // reverse.
    ResetRegistry::fresh();
    auto a = hero("1");
    ASSERT_TRUE(UserData::team.addMember(a, 0));
    ResetRegistry::relogin();
    EXPECT_EQ(UserData::team.length(), 0);
    // Emptying the slots is not enough, the heroes themselves must be released.
    EXPECT_EQ(a->hasSelect, 0);
    ResetRegistry::fresh();
}
