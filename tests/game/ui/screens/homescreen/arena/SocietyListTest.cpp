/*
 * Fills the account, the settings and a ranking of six members as if already loaded, then opens
 * the list window and checks its rows, the tests before a fight, leaving and joining, the
 * countdown to a new ranking, and the crediting of a finished fight. What is held in the UserData,
 * SystemData and SocietyData statics spares the window its requests, so a test that wants the
 * ranking fetched on opening drops it first. Ranking, relations and fight results have to be
 * arranged before open(), since the window reads them as it opens. The latch
 * MainData::isTimeDelayed is followed throughout, because a set latch blocks further actions.
 */
#include "ui/screens/homescreen/arena/SocietyList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/SocietyData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/FriendModel.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/SlaveModel.h"
#include "dataclass/SocietyHistoryModel.h"
#include "dataclass/SocietyRankModel.h"
#include "dataclass/SystemDataModel.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/SocietyTestEnv.h"
#include "ui/screens/homescreen/friends/AddFriend.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/arena/SocietyListScroll.h"
#include "utils/LangManager.h"

namespace {

// Ties the account to its own ranking row: SetUp() gives this id to both.
constexpr int kMe = 101;

// Plain values for one ranking row. A rank of 0 means not ranked, so the defaults describe a
// member who is ranked neither now nor before.
struct Member {
    int id;
    std::string name;
    int rank = 0;
    int preRank = 0;
    int score = 0;
    std::string image = "SonGoku";
};

class SocietyListTest : public testing_support::SocietyTestEnv {
protected:
    void SetUp() override {
        SocietyTestEnv::SetUp();
        auto& account = UserData::userInfo;
        account.id = kMe;
        // Above the 20 under "open" in the settings, so level does not stand in the way until a
        // test lowers it.
        account.setLevel(25);
        account.pvp = 5;
        // The capacity counts masters as well as slaves; three relations of either kind fill it.
        account.slave_max = 3;
        // Repeats the score of the own ranking row, so both start from 120 when a fight is
        // credited.
        account.society_score = 120;
        account.society_rank = 1;
        auto settings = std::make_shared<SystemDataModel>();
        // The ranking lives for rank_time seconds and the wait to rejoin lasts join_intertime
        // hours. A ranking made 597 s ago therefore has 3 s left.
        settings->society = engine::Json{{"open", 20}, {"rank_time", 600}, {"join_intertime", 24}};
        // The wait is held twice, in the JSON and in this field; the two have to agree.
        settings->society_join_intertime = 24;
        SystemData::systemDataModel = settings;
        // Everything the list's chain asks for is held, so it answers at once.
        UserData::societySlaveData.emplace();
        UserData::friendData.emplace();
        UserData::shopBuyInfo.emplace();
        for (const auto& [code, money] : {std::pair{"slave_max", 20}, std::pair{"pvp", 2}}) {
            auto offer = std::make_shared<ShopBuyModel>();
            offer->code = code;
            offer->money = money;
            offer->value = 1;
            UserData::shopBuyInfo->push_back(offer);
        }
        SocietyData::societyHistory.emplace();
        // Tests address rows by position: the player is at index 0 and member 7 at index 1. After
        // the name come the present rank, the previous rank and the score. The rows cover a rise,
        // a fall, no change, never ranked and no longer ranked, and member 10 has an image that
        // names no hero.
        ranking({{kMe, "我", 1, 2, 120}, {7, "牛魔王", 3, 5, 90}, {8, "红孩儿", 5, 3, 60}, {9, "白骨精", 4, 4, 50},
                 {10, "铁扇公主", 0, 0, 10, "NoSuchHero"}, {11, "黄袍怪", 0, 4, 0}});
    }
    // Replaces the whole ranking; it does not add to the one held.
    static void ranking(const std::vector<Member>& members) {
        UserData::societyRankData.emplace();
        for (const Member& m : members) {
            auto row = std::make_shared<SocietyRankModel>();
            row->id = m.id;
            row->name = m.name;
            row->society_rank = m.rank;
            row->society_pre_rank = m.preRank;
            row->society_score = m.score;
            row->image = m.image;
            UserData::societyRankData->push_back(row);
        }
    }
    // The id is that of the relation itself, and the other player goes into a field that depends
    // on the kind: relation("slave", 9, 32) stores relation 32 with slave_id 9, while a master
    // would be put in user_id. The list must already be held.
    static void relation(const std::string& kind, int other, int id) {
        auto r = std::make_shared<SlaveModel>();
        r->relation = kind;
        r->id = id;
        (kind == "master" ? r->user_id : r->slave_id) = other;
        UserData::societySlaveData->push_back(r);
    }
    // May be called again within a test; window then points to the newly opened one. A failed
    // assertion leaves this helper, not the calling test.
    void open() {
        openWindow(R::STATE_SOCIETYLIST, R::STATE_SOCIETYFORMATION);
        window = std::dynamic_pointer_cast<SocietyList>(home()->currentWindow);
        ASSERT_TRUE(window);
    }
    // The texts of the drawn row of that member.
    std::vector<std::string> rowTexts(int id) {
        auto bg = stage().find("bg_" + std::to_string(id));
        // A member who is not drawn gives no texts, so a check that a text is absent means
        // something only beside one that finds the row.
        if (!bg || !bg->parent()) return {};
        return testing_support::textsUnder(*bg->parent());
    }
    // Compares the names of the row's direct children and does not search deeper.
    bool rowHas(int id, const std::string& picture) {
        auto bg = stage().find("bg_" + std::to_string(id));
        if (!bg || !bg->parent()) return false;
        for (int i = 0; i < bg->parent()->numChildren(); ++i)
            if (bg->parent()->getChildAt(i)->name() == picture) return true;
        return false;
    }
    // Calls the list directly and not through the button, so it also reaches members whose row has
    // no fight button, such as the player and a slave.
    void fight(int id) {
        window->list->fightHim(id);
        frames(2);
    }
    // Plain notices use the default name; questions and offers are read from "selectDialog".
    std::string dialog(const char* name = "confirmationDialog") { return testing_support::dialogMessage(home(), name); }

    std::shared_ptr<SocietyList> window;
};

// Matches whole texts, so looking for "3" is not satisfied by "13" or by a labelled rank.
bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

TEST_F(SocietyListTest, RowsShowTrendsRelationsAndWhoMayBeFought) {
    relation("master", 8, 31);
    relation("slave", 9, 32);
    open();
    const struct {
        int id;
        const char* arrow;
        std::string trend;
    } trends[] = {
        {7, R::UI_SOCIETY_STONE_GREEN_ARROW.data(), "2"},
        {8, R::UI_SOCIETY_STONE_RED_ARROW.data(), "-2"},
        {9, "", "--"},
        {11, R::UI_SOCIETY_STONE_GREEN_ARROW.data(), "4"},
    };
    // The trend is the previous rank minus the present one: 5 - 3 = 2 is a rise with the green
    // arrow, 3 - 5 = -2 a fall with the red one, and 4 - 4 shows dashes. Member 11 has dropped to
    // rank 0, which gives 4 - 0 = 4 and counts as a rise.
    for (const auto& t : trends) {
        SCOPED_TRACE(t.id);
        EXPECT_TRUE(has(rowTexts(t.id), t.trend));
        // Both arrows are checked for each row, so an empty arrow in the table demands that
        // neither is drawn.
        EXPECT_EQ(rowHas(t.id, R::UI_SOCIETY_STONE_GREEN_ARROW.data()), std::string(t.arrow) == R::UI_SOCIETY_STONE_GREEN_ARROW);
        EXPECT_EQ(rowHas(t.id, R::UI_SOCIETY_STONE_RED_ARROW.data()), std::string(t.arrow) == R::UI_SOCIETY_STONE_RED_ARROW);
    }
    // The rank stands bare, 0 included.
    EXPECT_TRUE(has(rowTexts(7), "3"));
    EXPECT_TRUE(has(rowTexts(11), "0"));
    EXPECT_FALSE(has(rowTexts(7), "排名:3"));
    // Ranked neither now nor before: the cue text, no arrow, no trend.
    EXPECT_TRUE(has(rowTexts(10), LangManager::lang("not_on_rank")));
    // Two ranks of 0 have no difference either, so being unranked must be decided before the
    // trend, or the row would show dashes.
    EXPECT_FALSE(has(rowTexts(10), "--"));

    EXPECT_TRUE(has(rowTexts(kMe), "自己"));
    EXPECT_FALSE(stage().find("fight" + std::to_string(kMe)));
    EXPECT_TRUE(has(rowTexts(9), LangManager::lang("society_slave")));
    EXPECT_TRUE(rowHas(9, std::string(R::UI_BG_NU)));
    // A slave's row has no fight button, while the master's row keeps one: a master may be
    // challenged.
    EXPECT_FALSE(stage().find("fight9"));
    EXPECT_TRUE(rowHas(8, std::string(R::UI_BG_ZHU)));
    EXPECT_TRUE(stage().find("fight8"));
    EXPECT_TRUE(stage().find("fight7"));
    EXPECT_FALSE(rowHas(7, std::string(R::UI_BG_ZHU)));

    EXPECT_TRUE(stage().find("head7"));
    EXPECT_FALSE(stage().find("head10")) << "an avatar that names no hero: the empty frame only";
    EXPECT_TRUE(shows("我的积分:120"));
    EXPECT_TRUE(shows("pvp次数:5"));
    // Membership decides which of the two buttons is there; they must not stand side by side.
    EXPECT_TRUE(stage().find(std::string(R::UI_QUIT_SOCIETY)));
    EXPECT_FALSE(stage().find(std::string(R::UI_IN_SOCIETY)));
}

TEST_F(SocietyListTest, AHeadOpensThePlayerCard) {
    open();
    tap("head7");
    EXPECT_TRUE(home()->getChildByName(std::string(AddFriend::kName)) || stage().find(std::string(AddFriend::kName)));
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(SocietyListTest, FightChecksInTheirOrder) {
    // Taken once, before the loop, and captured by value in the case that needs it.
    const int today = SystemData::getDateSystem();
    // A case fills in a hint or an offer, or leaves both empty when nothing may stop the fight.
    // The state is checked in all of them, and refusals and offers must leave the list open.
    const struct {
        const char* name;
        int target;
        std::function<void()> arrange;
        std::string hint;       // a refusal's hint
        std::string offer;      // or the offer's first line
        int state;              // or the window reached
    } cases[] = {
        {"not a member", 7, [] { UserData::userInfo.society_jointime = "null"; }, LangManager::lang("you_not_in_society"), "",
         R::STATE_SOCIETYLIST},
        {"oneself", kMe, [] {}, "不能挑战自己", "", R::STATE_SOCIETYLIST},
        {"one's slave", 9, [] { relation("slave", 9, 40); }, "已经是您的奴隶", "", R::STATE_SOCIETYLIST},
        {"beaten today, even a month ago on this day",
         7,
         [today] {
             // A history row stands for a win: target_id names the beaten member and created the
             // day, in the form getDateSystem() returns.
             auto win = std::make_shared<SocietyHistoryModel>();
             win->target_id = 7;
             win->created = today;
             SocietyData::societyHistory->push_back(win);
         },
         "今天已赢过，不能再挑战!", "", R::STATE_SOCIETYLIST},
        {"left the league", 7, [] { (*UserData::societyRankData)[1]->isQuit = true; }, "牛魔王已退出江湖", "",
         R::STATE_SOCIETYLIST},
        {"as many relations as the capacity, before the attempts",
         7,
         [] {
             // One master and two slaves reach the capacity of 3. The attempts are set to 0 as
             // well, so the expected offer proves that capacity is checked first.
             relation("master", 8, 41);
             relation("slave", 9, 42);
             relation("slave", 10, 43);
             UserData::userInfo.pvp = 0;
         },
         "", LangManager::lang("slave_max_full"), R::STATE_SOCIETYLIST},
        {"no attempts left", 7, [] { UserData::userInfo.pvp = 0; }, "", LangManager::lang("pvp_equal_zero"),
         R::STATE_SOCIETYLIST},
        {"all clear", 7, [] {}, "", "", R::STATE_SOCIETYFIGHT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test, so the fixture is rebuilt by hand for each; otherwise
        // relations, history or quit marks of one case would decide the next.
        SetUp();
        c.arrange();
        open();
        fight(c.target);
        seconds(0.6);
        if (!c.hint.empty()) {
            EXPECT_TRUE(shows(c.hint));
            EXPECT_FALSE(MainData::isTimeDelayed);
        }
        if (!c.offer.empty()) {
            // rfind() with position 0 tests for a prefix, so the rest of the offer's text is left
            // open.
            EXPECT_EQ(dialog("selectDialog").rfind(c.offer, 0), 0u) << dialog("selectDialog");
            EXPECT_TRUE(MainData::isTimeDelayed) << "held until the offer is answered";
        }
        EXPECT_EQ(MainData::wStatus(), c.state);
        TearDown();
    }
    // The loop ends with a TearDown(), and the framework calls it once more after the body. This
    // gives that last call a fixture to take down.
    SetUp();
}

TEST_F(SocietyListTest, JoiningChecksMembershipLevelAndTheRejoinWait) {
    auto& account = UserData::userInfo;
    open();
    tap(std::string(R::UI_QUIT_SOCIETY));
    // Leaving: the question, then the request, then the join button.
    EXPECT_EQ(dialog("selectDialog"), "江湖积分和排名会清0!\n重新加入江湖要等24小时!\n是否退出江湖?");
    ASSERT_NO_FATAL_FAILURE(answerDialog("selectDialog"));
    ASSERT_EQ(sent("exit_society").size(), 1u);
    const std::string exitTime = "2023-11-14 20:00:00";
    answer("exit_society", R"({"ret":0,"item":[{"time":")" + exitTime + R"("}]})");
    // An empty join time is what makes the account a non-member, and the join button follows from
    // it.
    EXPECT_TRUE(account.society_jointime.empty());
    EXPECT_EQ(dialog(), "成功退出了江湖!");
    EXPECT_TRUE(stage().find(std::string(R::UI_IN_SOCIETY)));
    EXPECT_FALSE(MainData::isTimeDelayed);
    closeDialogs();

    // During the wait: the time left, nothing sent.
    account.society_exittime = exitTime;
    tap(std::string(R::UI_IN_SOCIETY));
    EXPECT_NE(dialog().find(LangManager::lang("you_need_wait") + "\n"), std::string::npos) << dialog();
    EXPECT_TRUE(sent("join_society").empty());
    EXPECT_FALSE(MainData::isTimeDelayed);
    closeDialogs();

    // Below the level: the hint.
    account.setLevel(12);
    // The wait is still running at this point, so the level hint shows that the level is checked
    // before the wait.
    tap(std::string(R::UI_IN_SOCIETY));
    EXPECT_TRUE(shows("20级才能加入江湖"));
    EXPECT_TRUE(sent("join_society").empty());
    account.setLevel(25);

    // After the wait: the exit time goes and the join is sent.
    SystemData::serverTime += 25LL * 3600 * 1000;
    seconds(3);
    tap(std::string(R::UI_IN_SOCIETY));
    ASSERT_EQ(sent("join_society").size(), 1u);
    // Checked before the answer: the exit time is cleared when the join is sent, not when it is
    // confirmed.
    EXPECT_TRUE(account.society_exittime.empty());
    answer("join_society", R"({"ret":0})");
    EXPECT_TRUE(SocietyList::isMember());
    EXPECT_TRUE(stage().find(std::string(R::UI_QUIT_SOCIETY)));
    EXPECT_TRUE(shows(LangManager::lang("join_society_success")));

    // A member asking to join: the dialog, which releases on OK.
    seconds(3);
    // A member has no join button to tap, so the method is called directly.
    window->joinSociety();
    frames(2);
    EXPECT_EQ(dialog(), "你已加入了江湖");
    EXPECT_TRUE(MainData::isTimeDelayed);
}

TEST_F(SocietyListTest, TheCountdownRunsOutAndTheRankingIsRenewed) {
    // As the manager left them after the ranking's answer: 3 s left of 600.
    SocietyData::societyCreateTime = SystemData::serverTime - 597'000;
    // Works out the remaining time, 600 - 597 = 3 s, from the creation time. It has to run before
    // the window opens and shows the result.
    SocietyData::countRefurbishTime();
    open();
    EXPECT_TRUE(window->refurbishGrey());
    EXPECT_FALSE(window->refurbishReady());
    EXPECT_EQ(window->countdownText()->text(), "00:00:03");
    tap(std::string(R::UI_BG_BIG));
    EXPECT_TRUE(sent("society_rank").empty()) << "taps are ignored while counting";
    // Half a second longer than the time left, so the countdown has surely ended.
    seconds(3.5);
    EXPECT_TRUE(window->refurbishReady());
    EXPECT_FALSE(window->refurbishGrey());
    EXPECT_TRUE(SocietyData::isCanRefresh);

    tap(std::string(R::UI_BG_BIG));
    ASSERT_EQ(sent("society_rank").size(), 1u);
    // The tap uses up the readiness at once, before any answer; this is what keeps the next tap
    // from sending again.
    EXPECT_FALSE(window->refurbishReady());
    tap(std::string(R::UI_BG_BIG));
    EXPECT_EQ(sent("society_rank").size(), 1u) << "renewing: no second request";
    // The answer gives the ranking's time in seconds, while the server time counts milliseconds.
    const auto made = SystemData::serverTime / 1000;
    answer("society_rank", R"({"ret":0,"item":{"time":)" + std::to_string(made) +
                               R"(,"item":[{"id":7,"name":"牛魔王","society_rank":1,"society_pre_rank":3,"society_score":99}]}})");
    // A ranking made just now starts the countdown afresh, so the button is grey again.
    EXPECT_TRUE(window->refurbishGrey());
    EXPECT_TRUE(stage().find("fight7"));
    EXPECT_FALSE(stage().find("bg_8")) << "the new ranking only";
    EXPECT_TRUE(has(rowTexts(7), "积分:99"));
}

TEST_F(SocietyListTest, ACountdownThatRanOutWhileAwayIsReadyOnReturn) {
    SocietyData::societyCreateTime = SystemData::serverTime - 500'000;  // 100 s left
    SocietyData::countRefurbishTime();
    open();
    // 600 - 500 = 100 s, shown as one minute and forty seconds.
    EXPECT_EQ(window->countdownText()->text(), "00:01:40");
    openWindow(R::WINDOW_STATUS_HOME, R::STATE_SOCIETYLIST);
    // The clock jumps 200 s with no frames run in between, so the end must be found by comparing
    // times on return, not by counting down.
    SystemData::serverTime += 200'000;
    open();
    EXPECT_TRUE(window->refurbishReady());
    tap(std::string(R::UI_BG_BIG));
    EXPECT_EQ(sent("society_rank").size(), 1u);
}

// A ranking time an hour old lies far beyond the life of 600 s and would by itself make the
// renewal ready. With no ranking held it must not count, or a tap could send a second request
// beside the one the opening has sent.
TEST_F(SocietyListTest, WithoutARankingHeldTheRenewalWaitsForTheNewRankingsTime) {
    // A ranking time long past, from before a new sign-in that dropped the ranking.
    SocietyData::societyCreateTime = SystemData::serverTime - 3'600'000;
    SocietyData::refurbishTime = 0;
    SocietyData::isCanRefresh = false;
    UserData::societyRankData.reset();
    open();
    EXPECT_FALSE(window->refurbishReady());
    EXPECT_FALSE(SocietyData::isCanRefresh);
    ASSERT_EQ(sent("society_rank").size(), 1u) << "the list's own loading asks for the ranking";
    answer("society_rank", R"({"ret":0,"item":{"time":)" + std::to_string(SystemData::serverTime / 1000) +
                               R"(,"item":[{"id":7,"name":"牛魔王","society_rank":1,"society_pre_rank":3,"society_score":99}]}})");
    // The new ranking carries the present time, so the countdown starts from its full length.
    EXPECT_TRUE(window->refurbishGrey());
    EXPECT_FALSE(window->refurbishReady());
    tap(std::string(R::UI_BG_BIG));
    EXPECT_EQ(sent("society_rank").size(), 1u) << "no renewal before the ranking's time has passed";
}

TEST_F(SocietyListTest, AWonSocietyFightIsCreditedOnceAndOnlyForASocietyFight) {
    SocietyData::pvp_id = 7;
    SocietyData::winner = kMe;
    SocietyData::master_addscore = 15;
    SocietyData::slave_addscore = -5;
    SocietyData::isSocietyFight = true;
    SocietyData::checkFightStatus = false;
    open();
    // isSocietyFight alone is not enough: without checkFightStatus the scores stay as they are.
    // The flag is cleared all the same, so a stale result cannot be credited on a later visit.
    EXPECT_EQ(UserData::userInfo.society_score, 120) << "an arena win credits nothing";
    EXPECT_FALSE(SocietyData::isSocietyFight) << "the list clears the flag";

    // Set again because the opening above has cleared it.
    SocietyData::isSocietyFight = true;
    SocietyData::checkFightStatus = true;
    UserData::societySlaveData.emplace();
    open();
    // The winner gains master_addscore, 120 + 15 = 135, and the loser takes slave_addscore, 90 - 5
    // = 85. The account's score follows the own row.
    EXPECT_EQ((*UserData::societyRankData)[0]->society_score, 135);
    EXPECT_EQ((*UserData::societyRankData)[1]->society_score, 85);
    EXPECT_EQ(UserData::userInfo.society_score, 135);
    EXPECT_TRUE(shows("我的积分:135"));
    // A win is also entered in the history, the list that bars a second fight against the same
    // member on that day.
    ASSERT_EQ(SocietyData::societyHistory->size(), 1u);
    EXPECT_EQ(SocietyData::societyHistory->back()->target_id, 7);
    EXPECT_TRUE(sent("master_slave").size() == 1u) << "the relations are fetched anew";
}

TEST_F(SocietyListTest, ALostFightMovesTheScoresTheOtherWay) {
    SocietyData::pvp_id = 7;
    SocietyData::winner = 7;
    SocietyData::master_addscore = 15;
    SocietyData::slave_addscore = -5;
    SocietyData::isSocietyFight = true;
    SocietyData::checkFightStatus = true;
    // From here on member 7 is at index 0.
    UserData::societyRankData->erase(UserData::societyRankData->begin());  // the player is not ranked
    open();
    EXPECT_EQ(UserData::userInfo.society_score, 120) << "without the own row the account keeps its score";
    // The opponent won, so the larger share goes to member 7: 90 + 15 = 105. The player's -5 has
    // no row to land in.
    EXPECT_EQ((*UserData::societyRankData)[0]->society_score, 105);
    // A lost fight leaves no entry, so the history does not bar another attempt.
    EXPECT_TRUE(SocietyData::societyHistory->empty());
}

TEST_F(SocietyListTest, AnEmptyRankingShowsTheCue) {
    // Held but empty, which is not the same as dropped: the ranking counts as loaded and has no
    // members.
    UserData::societyRankData.emplace();
    open();
    ASSERT_TRUE(window->list);
    ASSERT_TRUE(window->list->dec);
    EXPECT_EQ(window->list->dec->text(), LangManager::lang("not_societylist"));
}

TEST_F(SocietyListTest, Screenshot) {
    relation("master", 8, 31);
    relation("slave", 9, 32);
    // A ranking 100 s old is well within its life of 600 s. With a master and a slave set above,
    // the picture covers the marked rows too.
    SocietyData::societyCreateTime = SystemData::serverTime - 100'000;
    open();
    seconds(0.5);
    screenshot("society_list.png");
}
