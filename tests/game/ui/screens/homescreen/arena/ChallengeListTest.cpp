// The arena list on the scripted transport: the outcome of the last fight in each of its branches,
// the colour cards (cache, latch, glow, a second card during a refresh), the won-fight reload and
// the cue of an empty colour.

#include <gtest/gtest.h>

#include "data/SocietyData.h"
#include "dataclass/ShopBuyModel.h"
#include "engine/GlowFilter.h"
#include "support/ArenaTestEnv.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/arena/ChallengeList.h"
#include "ui/screens/homescreen/arena/ChallengeListScroll.h"

namespace {

using engine::Json;

// Opens the arena list with the attack teams answered, after which the window asks for the rows of
// the current colour. The answered rows are cached per colour, so a count of challenge_list
// requests tells a cache hit from a fetch.
class ChallengeListTest : public testing_support::ArenaTestEnv {
protected:
    void SetUp() override {
        ArenaTestEnv::SetUp();
        UserData::shopBuyInfo.emplace();  // the shop list is known
    }
    // The owner is always 100 + id, so arena 1 belongs to user 101. An empty list of ids gives a
    // valid answer with no rows, which is what brings up the cue.
    static std::string rows(std::string_view colour, std::initializer_list<int> ids) {
        Json item = Json::array();
        for (int id : ids)
            item.push_back(Json{{"id", id}, {"user_id", 100 + id}, {"level_type", colour}, {"title", "擂主"},
                                {"gold", 100000}, {"pay", 20000}, {"time", 24}, {"created", "2023-11-14 10:00:00"}});
        return engine::toJsonText(Json{{"ret", 0}, {"item", item}});
    }
    // The teams are answered on the first opening only. Later calls in a test go straight to the
    // list, so anything sent then comes from the list's own decision to fetch.
    std::shared_ptr<ChallengeList> enter() {
        auto w = open<ChallengeList>(R::STATE_CHALLENGELIST);
        if (!sent("get_fight_challenge").empty() && !UserData::myFightChallengeHeros)
            answer("get_fight_challenge", R"({"ret":0,"item":[{"white":""}]})");
        return w;
    }
    // A card that is missing counts as not glowing, and so does one with a filter of another kind.
    bool glows(const std::shared_ptr<ChallengeList>& w, std::string_view colour) {
        auto c = w->card(colour);
        return c && std::dynamic_pointer_cast<engine::GlowFilter>(c->container->filter());
    }
};

TEST_F(ChallengeListTest, TheLastFightsOutcomeIsAppliedOnce) {
    // A win of the player adds an entry to the winners, a win of someone else raises the total by
    // one, and winner 0 means that there is nothing to apply.
    const struct {
        const char* name;
        int winner;
        bool focus;
        std::size_t winners;
        int total;
    } cases[] = {{"the player won", kMe, true, 1, 0},
                 {"the owner won", 555, true, 0, 1},
                 {"no outcome", 0, true, 0, 0},
                 {"no arena in focus", kMe, false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto attacked = arena(9, "white", 1, 24, 0, 555);
        // Without an arena in focus the outcome has nowhere to go, but it must still be used up,
        // or the next arena in focus would receive it.
        ChallengeData::currentChalleng = c.focus ? attacked : nullptr;
        ChallengeData::winner = c.winner;
        ChallengeList::gameOverSetWin();
        // The second call must change nothing. It relies on the first one setting winner back to
        // 0; otherwise the total would reach 2 or the player would be listed twice.
        ChallengeList::gameOverSetWin();
        EXPECT_EQ(ChallengeData::winner, 0);
        EXPECT_EQ(attacked->winnerArr.size(), c.winners);
        // back() on an empty vector is undefined, so the id is compared only where a winner is
        // expected.
        if (c.winners) {
            EXPECT_EQ(attacked->winnerArr.back(), std::to_string(kMe));
        }
        EXPECT_EQ(attacked->total, c.total);
    }
}

TEST_F(ChallengeListTest, CardsWaitForTheTeamsThenSwitchColoursFromTheCache) {
    auto w = enter();
    ASSERT_TRUE(w->ready());
    // The request for the rows goes out only after the teams have arrived, so this answer has to
    // follow enter().
    answer("challenge_list", rows("white", {1, 2}));
    EXPECT_TRUE(glows(w, "white"));
    EXPECT_TRUE(stage().find("bg_1"));

    tap(std::string(R::UI_WHITE_CARD));  // the colour shown
    // The count stays at one: a tap on the colour already shown neither fetches nor redraws from
    // the server.
    EXPECT_EQ(sent("challenge_list").size(), 1u);

    tap(std::string(R::UI_GREEN_CARD));
    EXPECT_TRUE(MainData::isTimeDelayed);
    // The glow moves with the tap, before the green rows are there.
    EXPECT_TRUE(glows(w, "green"));
    EXPECT_FALSE(glows(w, "white"));
    // A second card while green is on its way is ignored.
    tap(std::string(R::UI_BLUE_CARD));
    // Blue is dropped altogether, not queued: the colour stays green and the two requests are
    // those for white and green.
    EXPECT_EQ(ChallengeData::challengListType, "green");
    ASSERT_EQ(sent("challenge_list").size(), 2u);
    EXPECT_EQ(lastParams("challenge_list")["pvp_type"], "green");
    answer("challenge_list", rows("green", {5}));
    // The new rows need some frames to be built and the old ones to go, so the stage is searched
    // only after half a second.
    seconds(0.5);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(stage().find("bg_5"));
    EXPECT_FALSE(stage().find("bg_1"));

    // White again: from the cache.
    tap(std::string(R::UI_WHITE_CARD));
    seconds(0.5);
    EXPECT_EQ(sent("challenge_list").size(), 2u);
    EXPECT_TRUE(stage().find("bg_2"));

    // The row tap puts its arena in focus and then changes the window. Id 2 proves that rows drawn
    // from the cache keep their own record.
    tap("bg_2");
    EXPECT_EQ(MainData::wStatus(), R::STATE_CHALLENGINFO);
    EXPECT_EQ(ChallengeData::currentChalleng->id, 2);
}

// The teams are left unanswered here. The tap must not even change the chosen colour, or the first
// fetch would go out for green.
TEST_F(ChallengeListTest, ACardBeforeTheTeamsHaveArrivedDoesNothing) {
    auto w = open<ChallengeList>(R::STATE_CHALLENGELIST);
    EXPECT_FALSE(w->ready());
    tap(std::string(R::UI_GREEN_CARD));
    EXPECT_EQ(ChallengeData::challengListType, "white");
    EXPECT_TRUE(sent("challenge_list").empty());
}

TEST_F(ChallengeListTest, AnEmptyColourShowsItsCueAndAnotherColourReplacesIt) {
    auto w = enter();
    answer("challenge_list", rows("white", {}));
    EXPECT_TRUE(shows(LangManager::lang("white") + LangManager::lang("challenge_list_null")));
    tap(std::string(R::UI_ORANGE_CARD));
    // The answer is empty again, so both colours want a cue at the same place. The old text has to
    // go before the new one is shown.
    answer("challenge_list", rows("orange", {}));
    EXPECT_FALSE(shows(LangManager::lang("white") + LangManager::lang("challenge_list_null")));
    EXPECT_TRUE(shows(LangManager::lang("orange") + LangManager::lang("challenge_list_null")));
    // From a cue to a colour with rows: the cue must be removed although no other cue replaces it.
    tap(std::string(R::UI_PURPLE_CARD));
    answer("challenge_list", rows("purple", {7}));
    seconds(0.5);
    EXPECT_TRUE(stage().find("bg_7"));
    EXPECT_FALSE(shows(LangManager::lang("orange") + LangManager::lang("challenge_list_null")));
}

// A colour change shows the new colour's rows or its cue, never both.
TEST_F(ChallengeListTest, AColourShowsItsRowsOrItsCueNeverBoth) {
    const auto cue = [](const char* colour) { return LangManager::lang(colour) + LangManager::lang("challenge_list_null"); };
    enter();
    answer("challenge_list", rows("white", {1}));
    seconds(0.5);
    // The steps go from rows to rows, to a cue, to rows again and back to blue, whose rows are
    // cached by then. Each kind of change is met at least once after the white rows.
    const struct {
        std::string_view card;
        const char* colour;
        std::vector<int> ids;
        std::string answer;  // "" when the colour comes from the cache
    } steps[] = {{R::UI_BLUE_CARD, "blue", {4}, rows("blue", {4})},
                 {R::UI_ORANGE_CARD, "orange", {}, rows("orange", {})},
                 {R::UI_GREEN_CARD, "green", {6, 7}, rows("green", {6, 7})},
                 {R::UI_BLUE_CARD, "blue", {4}, ""}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.colour);
        tap(std::string(step.card));
        // An empty string means that no request is expected, since answering would need one to be
        // open.
        if (!step.answer.empty()) answer("challenge_list", step.answer);
        seconds(0.5);
        for (int id : step.ids) EXPECT_TRUE(stage().find("bg_" + std::to_string(id))) << id;
        // The cue must be there exactly when the colour has no rows, so one line covers both
        // directions.
        EXPECT_EQ(shows(cue(step.colour)), step.ids.empty());
        EXPECT_FALSE(shows(cue("white")));
    }
}

TEST_F(ChallengeListTest, OnlyAWonArenaFightFetchesTheColourAgain) {
    enter();
    answer("challenge_list", rows("white", {1}));
    // The record is held by its pointer, so the test can still read it after the list has been
    // fetched anew.
    const auto attacked = ChallengeData::challengLists->get("white").front();

    // A lost fight: one more attack on the record, the cache kept.
    ChallengeData::currentChalleng = attacked;
    // User 101 owns arena 1, so the owner won and the player lost.
    ChallengeData::winner = 101;
    enter();
    EXPECT_EQ(attacked->total, 1);
    EXPECT_EQ(sent("challenge_list").size(), 1u);

    // A won society fight belongs to the ranking: the list keeps its cache and the flag stays.
    SocietyData::isSocietyFight = true;
    SocietyData::checkFightStatus = true;
    enter();
    EXPECT_EQ(sent("challenge_list").size(), 1u);
    EXPECT_TRUE(SocietyData::isSocietyFight);

    // A won arena fight: the player among the winners, the list fetched anew, the flag cleared.
    SocietyData::checkFightStatus = false;
    // isSocietyFight is still true from the step before. With checkFightStatus off, the player's
    // win counts for the arena, so the colour is requested a second time and the flag is lowered.
    ChallengeData::winner = kMe;
    enter();
    EXPECT_EQ(attacked->winnerArr, std::vector<std::string>{std::to_string(kMe)});
    EXPECT_EQ(sent("challenge_list").size(), 2u);
    EXPECT_FALSE(SocietyData::isSocietyFight);
}

TEST_F(ChallengeListTest, Screenshot) {
    // Chosen before the opening, so the first request is already for green and no card has to be
    // tapped.
    ChallengeData::challengListType = "green";
    enter();
    answer("challenge_list", rows("green", {3, 4, 8}));
    seconds(1);
    screenshot("arena_list.png");
}

}  // namespace
