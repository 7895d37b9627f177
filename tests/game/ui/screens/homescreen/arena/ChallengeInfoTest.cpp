// The arena details on the scripted transport: own and other mode by where the window was entered
// from, the countdown and its end texts, the refund of a cancel and what the cancel removes, the
// attack, and the history newest first.

#include <gtest/gtest.h>

#include "dataclass/ChallengModel.h"
#include "support/ArenaTestEnv.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/arena/ChallengeInfo.h"
#include "ui/screens/homescreen/drawItem/ChallengeListItem.h"
#include "utils/StringUtil.h"

namespace {

using engine::Json;

// Opens the details window for a chosen arena and a chosen previous window, since the previous
// window decides between own and other mode. Each opening asks for the history, which a test has
// to answer before it goes on.
class ChallengeInfoTest : public testing_support::ArenaTestEnv {
protected:
    // The details of the arena, entered from the window of that state.
    std::shared_ptr<ChallengeInfo> details(const std::shared_ptr<ChallengeMyModel>& a, int from) {
        ChallengeData::currentChalleng = a;
        // Passing through the help window leaves any details window of an earlier round, so a new
        // one is built. The state in `from` is then set directly before the details and becomes
        // the previous window.
        MainData::setWStatus(R::WINDOW_STATUS_HELP);
        frames(2);
        MainData::setWStatus(from);
        MainData::setWStatus(R::STATE_CHALLENGINFO);
        frames(2);
        return std::dynamic_pointer_cast<ChallengeInfo>(home()->currentWindow);
    }
    void noHistory() { answer("challenge_history", R"({"ret":0,"item":[]})"); }
};

TEST_F(ChallengeInfoTest, TheActionGoesByWhereTheWindowWasEnteredFrom) {
    // Cancel needs entry from the own arenas, time left and no attack yet. Fight needs entry from
    // the list, time left and no earlier win. An arena 25 hours old with a duration of 24 has run
    // out and offers neither.
    const struct {
        const char* name;
        std::shared_ptr<ChallengeMyModel> arena;
        int from;
        bool cancel, fight, beaten;
    } cases[] = {
        {"own, live, unattacked", arena(1, "white"), R::STATE_MYCHALLENGE, true, false, false},
        {"the same from the list", arena(1, "white"), R::STATE_CHALLENGELIST, false, true, false},
        {"own, attacked once", arena(2, "white", 1, 24, 1), R::STATE_MYCHALLENGE, false, false, false},
        {"own, time up", arena(3, "white", 25), R::STATE_MYCHALLENGE, false, false, false},
        {"another's, time up", arena(4, "white", 25, 24, 0, 5), R::STATE_CHALLENGELIST, false, false, false},
        {"another's, beaten", arena(5, "white", 1, 24, 0, 5), R::STATE_CHALLENGELIST, false, false, true},
    };
    // Index 5 is the "beaten" row, so the number must follow if rows are added before it. The lone
    // comma is an entry of its own and must not hide the player's id behind it.
    cases[5].arena->winnerArr = {",", std::to_string(kMe)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = details(c.arena, c.from);
        ASSERT_TRUE(w);
        // The first two rows describe the same kind of arena and differ only in `from`, which
        // shows that the owner's id does not decide the mode.
        EXPECT_EQ(w->isOwn, c.from == R::STATE_MYCHALLENGE);
        EXPECT_EQ(w->cancelButton() != nullptr, c.cancel);
        EXPECT_EQ(w->fightButton() != nullptr, c.fight);
        EXPECT_EQ(shows(LangManager::lang("已战胜")), c.beaten);
        EXPECT_EQ(lastParams("challenge_history")["id"], std::to_string(c.arena->id));
        // Answered in each round, so that no open request is carried into the next case.
        noHistory();
    }
}

TEST_F(ChallengeInfoTest, TheCountdownStepsASecondAtATimeAndEnds) {
    const struct {
        const char* name;
        int total;
        int owner;
        const char* end;
        bool ownModelDropped;
    } cases[] = {{"never attacked, own", 0, kMe, "时间到", true},
                 {"attacked, another's", 2, 5, "已结束", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Three seconds left.
        auto a = arena(1, "white", 24.0 - 3.0 / 3600, 24, c.total, c.owner);
        // Kept to compare by identity: if the colour's model is dropped at the end, challengeOf no
        // longer returns this object.
        const auto model = ChallengeData::challengeOf("white");
        auto w = details(a, R::STATE_CHALLENGELIST);
        noHistory();
        EXPECT_EQ(w->countdown()->text(), "00:00:03");
        // A long pause in frame updates costs one second only.
        stage().clock().advance(5000);
        frames(1);
        EXPECT_EQ(w->countdown()->text(), "00:00:02");
        // Slightly more than a second, so that exactly one step falls into the wait without
        // depending on how the frames divide it.
        seconds(1.05);
        EXPECT_EQ(w->countdown()->text(), "00:00:01");
        seconds(1.05);
        EXPECT_EQ(w->countdown()->text(), c.end);
        // Both cases enter from the list, so the drop does not depend on own mode. Only the
        // player's own arena that nobody attacked gives up its model.
        EXPECT_EQ(ChallengeData::challengeOf("white") != model, c.ownModelDropped);
        // The action stays as it was drawn.
        EXPECT_TRUE(w->fightButton() && w->fightButton()->container->stage());
    }
}

TEST_F(ChallengeInfoTest, ACancelRefundsThePoolLessTheRateAndRemovesThatArena) {
    // A tenth of the pool is kept: 100000 returns 90000.
    EXPECT_EQ(ChallengeInfo::refundOf(100000), 90000);
    EXPECT_EQ(ChallengeInfo::refundOf(123457), 111111);  // 111111.3, the fraction cut off

    // Both arenas are white, one long over and one live. A removal by colour, or of the first
    // entry, would take the wrong one.
    const auto expired = arena(1, "white", 30);
    const auto live = arena(2, "white", 1);
    live->gold = 123457;
    myArenas({expired, live});
    auto w = details(live, R::STATE_MYCHALLENGE);
    noHistory();
    tap(std::string(R::UI_TX_QUXIAOLEITAI));
    // The latch is taken as soon as the question opens, before anything is sent, and both ways out
    // of the question have to release it in the end.
    EXPECT_TRUE(MainData::isTimeDelayed);
    const std::string message = testing_support::dialogMessage(home(), "selectDialog");
    EXPECT_EQ(message, StringUtil::replace(LangManager::lang("cancel_challenge_return_gold"), "{gold}", "111111") +
                           "\n是否要取消该擂台?");
    // Cancelled: nothing sent, the latch free.
    answerQuestion(false);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(sent("challenge_cancel").empty());

    // Taken before the second attempt, so that the check after the answer can tell a replaced
    // model from the old one.
    const auto model = ChallengeData::challengeOf("white");
    tap(std::string(R::UI_TX_QUXIAOLEITAI));
    answerQuestion();
    // The request names the colour and not the arena's id, while the local list still has to lose
    // exactly the cancelled arena.
    EXPECT_EQ(lastParams("challenge_cancel")["pvp_type"], "white");
    answer("challenge_cancel", R"({"ret":0})");
    // The refund goes on top of the starting gold and is the figure the question promised:
    // 10,000,000 + 111,111.
    EXPECT_EQ(UserData::userInfo.gold(), 10'000'000 + 111111);
    EXPECT_NE(ChallengeData::challengeOf("white"), model);
    ASSERT_EQ(UserData::myChallengeData->size(), 1u);
    // The expired arena of the same colour is the one that stays, as the same object.
    EXPECT_EQ(UserData::myChallengeData->front(), expired);
    EXPECT_TRUE(shows("删除擂台成功"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(MainData::wStatus(), R::STATE_MYCHALLENGE);
}

TEST_F(ChallengeInfoTest, TheAttackLeadsToTheAttackWindowOrFirstOffersAttempts) {
    auto other = arena(3, "blue", 1, 24, 0, 5);
    UserData::userInfo.pvp = 2;
    details(other, R::STATE_CHALLENGELIST);
    noHistory();
    // Set on purpose: an attack chosen from the details is not a random one, and the tap has to
    // clear a flag left from before.
    ChallengeData::isRandomChallenge = true;
    tap(std::string(R::UI_IN_A_MINUTE_FIGHT));
    EXPECT_EQ(MainData::wStatus(), R::STATE_CHALLENGEFIGHT);
    EXPECT_FALSE(ChallengeData::isRandomChallenge);

    // With no attempt left, the purchase is offered first and the window stays.
    UserData::userInfo.pvp = 0;
    details(other, R::STATE_CHALLENGELIST);
    noHistory();
    tap(std::string(R::UI_IN_A_MINUTE_FIGHT));
    EXPECT_EQ(MainData::wStatus(), R::STATE_CHALLENGINFO);
}

TEST_F(ChallengeInfoTest, TheHistoryListsTheLaterAttackFirst) {
    auto a = arena(1, "white");
    details(a, R::STATE_MYCHALLENGE);
    // The server's order is oldest first, and the window has to turn it round. Result 1 reads as a
    // win of the attacker and result 0 as a loss.
    answer("challenge_history",
           R"({"ret":0,"item":[{"id":1,"name":"甲","result":1,"created":"2023-11-13 10:00:00"},)"
           R"({"id":2,"name":"乙","result":0,"created":"2023-11-14 09:00:00"}]})");
    seconds(0.5);
    ASSERT_TRUE(a->eventArr);
    ASSERT_EQ(a->eventArr->size(), 2u);
    // The order is already reversed in the arena's own eventArr, not just in the drawing.
    EXPECT_EQ((*a->eventArr)[0]->id, 2);
    EXPECT_TRUE(shows("玩家乙挑战失败"));
    EXPECT_TRUE(shows("玩家甲挑战成功,奖金待分配。"));
    EXPECT_TRUE(shows("2023-11-14 09:00:00"));
    const auto first = stage().find("bg_2");
    const auto second = stage().find("bg_1");
    ASSERT_TRUE(first && second);
    // Rows are named after the event id, so bg_2 is the later attack. The smaller y puts it above
    // bg_1.
    EXPECT_LT(testing_support::TestStage::centreOf(*first).y, testing_support::TestStage::centreOf(*second).y);
    screenshot("arena_details_own.png");
}

TEST_F(ChallengeInfoTest, AnEmptyHistoryShowsItsCue) {
    // This arena counts three attacks, yet the cue appears: it goes by the empty answer and not by
    // the total.
    auto other = arena(4, "purple", 2, 48, 3, 5);
    other->image = "SonGoku";
    details(other, R::STATE_CHALLENGELIST);
    noHistory();
    seconds(0.5);
    EXPECT_TRUE(showsKey("not_society_event"));
    screenshot("arena_details_other.png");
}

}  // namespace
