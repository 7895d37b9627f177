// The arena attack window on the scripted transport: nothing acts before the attack model has
// arrived; OK's checks in order (empty team, quality, fee question, gold); a changed team saved
// before the fight and an unchanged one not; the latch held until the fight's answer; the fight's
// outcome handed to the PvP screen.

#include <gtest/gtest.h>

#include "data/SocietyData.h"
#include "dataclass/ChallengModel.h"
#include "support/ArenaTestEnv.h"
#include "support/TestStage.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/arena/ChallengeFight.h"
#include "ui/screens/homescreen/arena/SelectSocietyTeamScroll.h"

namespace {

using engine::Json;

// Every test starts with SonGoku and TangMonk at quality 3, WhiteHorse at quality 2, and a blue
// arena in focus. Blue accepts quality 3, so WhiteHorse is the hero that OK must refuse.
class ChallengeFightTest : public testing_support::ArenaTestEnv {
protected:
    void SetUp() override {
        ArenaTestEnv::SetUp();
        rosterHero("SonGoku", 11, 3);
        rosterHero("TangMonk", 12, 3);
        rosterHero("WhiteHorse", 13, 2);
        ChallengeData::challengListType = "blue";
        // The arguments are id 8, colour, one hour old, 24 hours long, no attacks yet, owner 5.
        // The id and the owner come back later as battle_id and pvp_id of the fight request.
        target = arena(8, "blue", 1, 24, 0, 5);
        target->pay = 50000;
        ChallengeData::currentChalleng = target;
        ChallengeData::isRandomChallenge = false;
        UserData::userInfo.pvp = 3;
    }
    static std::shared_ptr<ChallengModel> blue() { return ChallengeData::fightChallengeOf("blue"); }
    // The window with the saved attack teams answered (blue's text as given).
    std::shared_ptr<ChallengeFight> enter(const std::string& blueText) {
        auto w = open<ChallengeFight>(R::STATE_CHALLENGEFIGHT);
        if (!sent("get_fight_challenge").empty() && !UserData::myFightChallengeHeros)
            answer("get_fight_challenge",
                   engine::toJsonText(Json{{"ret", 0}, {"item", Json::array({Json{{"blue", blueText}}})}}));
        return w;
    }
    // The smallest answer the window can take a fight from: one attacker, no defenders, an empty
    // item and the winner's id under gameover.
    static std::string fightAnswer(int winner) {
        return Json{{"ret", 0},
                    {"attacker", Json::array({Json{{"code", "SonGoku"}, {"x", 0}, {"y", 0}}})},
                    {"defender", Json::array()},
                    {"defender_name", "擂主"},
                    {"items", Json::array({Json::array({""})})},
                    {"gameover", {{"winner", winner}}}}
            .dump();
    }
    // Turns a board cell into stage coordinates, with rows counted from the bottom. Cell (2, 3)
    // gives x = 2 * 95 + 73 = 263 and y = (9 - 3) * 96 + 76 = 652.
    void drag(const std::shared_ptr<Hero>& piece, int column, int row) {
        const auto from = testing_support::TestStage::centreOf(*piece->container);
        const engine::Point to{static_cast<float>(column * 95 + 73), static_cast<float>((9 - row) * 96 + 76)};
        stage().press(from);
        frames(1);
        // The pointer travels in eight steps with a frame after each, so the window sees a
        // continuous drag and not a jump from press to release.
        for (int i = 1; i <= 8; ++i) {
            stage().move({from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
            frames(1);
        }
        stage().release(to);
        // The piece gets time to settle on its cell before a test reads its loc.
        seconds(0.6);
    }
    void confirmFee() { answerQuestion(true); }

    std::shared_ptr<ChallengeMyModel> target;
};

TEST_F(ChallengeFightTest, NothingActsBeforeTheAttackModelHasArrived) {
    auto w = open<ChallengeFight>(R::STATE_CHALLENGEFIGHT);
    ASSERT_FALSE(w->hasModel());
    // Each button is tried while the request is still unanswered. None may take the latch, change
    // the window or open a question.
    for (auto button : {R::UI_OK, R::UI_RESETTING, R::UI_SOCIETY_TEAM_MEMBER}) {
        SCOPED_TRACE(button);
        tap(std::string(button));
        EXPECT_FALSE(MainData::isTimeDelayed);
        EXPECT_EQ(MainData::wStatus(), R::STATE_CHALLENGEFIGHT);
        EXPECT_FALSE(dialogOf("selectDialog"));
    }
    // An empty blue text is still a valid answer: the model exists from here on, only without
    // heroes, and the same team button now works.
    answer("get_fight_challenge", R"({"ret":0,"item":[{"blue":""}]})");
    EXPECT_TRUE(w->hasModel());
    tap(std::string(R::UI_SOCIETY_TEAM_MEMBER));
    EXPECT_EQ(MainData::wStatus(), R::STATE_SELECTSOCIETYTEAM);
    // The selection window is handed the team of the blue model and the colour, so what is chosen
    // there belongs to this arena's attack.
    EXPECT_EQ(SelectSocietyTeamScroll::team, blue()->selectTeam);
    EXPECT_EQ(SelectSocietyTeamScroll::ChallengeType, "blue");
}

TEST_F(ChallengeFightTest, TheChecksComeInOrder) {
    enter("");
    tap(std::string(R::UI_OK));
    EXPECT_TRUE(showsKey("team_is_empty"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    seconds(2);

    // A hero whose quality changed since it was chosen: refused before the fee question.
    blue()->selectTeam->addMember(Misc::getHeroCamp(11), 0);
    // WhiteHorse has quality 2 here, so one wrong hero beside a right one is enough for the
    // refusal.
    blue()->selectTeam->addMember(Misc::getHeroCamp(13), 1);
    // The team was changed behind the window's back, so it is opened again to pick up the new
    // members before OK is pressed.
    open<ChallengeFight>(R::STATE_CHALLENGEFIGHT);
    tap(std::string(R::UI_OK));
    EXPECT_TRUE(shows("请全部选择蓝色品质英雄"));
    EXPECT_FALSE(dialogOf("selectDialog"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    seconds(2);

    // The fee question; cancel frees the latch.
    Misc::getHeroCamp(13)->level_type = 3;
    open<ChallengeFight>(R::STATE_CHALLENGEFIGHT);
    tap(std::string(R::UI_OK));
    EXPECT_NE(testing_support::dialogMessage(home(), "selectDialog").find("50000"), std::string::npos);
    // The latch must come free on a cancel, because OK does nothing while it is held and the next
    // step presses it again.
    answerQuestion(false);
    EXPECT_FALSE(MainData::isTimeDelayed);

    // Too little gold for the fee: nothing is sent.
    UserData::userInfo.setGold(49999);
    tap(std::string(R::UI_OK));
    confirmFee();
    EXPECT_TRUE(showsKey("not_enough_gold"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    // Neither the save nor the fight may go out, although this team has never been saved and would
    // otherwise need saving first.
    EXPECT_TRUE(sent("challenge_fight_team").empty());
    EXPECT_TRUE(sent("challenge").empty());
}

TEST_F(ChallengeFightTest, AnUnchangedTeamFightsAtOnceAndTheOutcomeGoesToThePvpScreen) {
    enter(R"([{"id":11,"x":1,"y":0},{"id":12,"x":3,"y":1}])");
    ASSERT_EQ(blue()->teamArr->size(), 2u);
    tap(std::string(R::UI_OK));
    confirmFee();
    // The pieces stand where the saved text put them, so the save is skipped and the fight is the
    // first request sent.
    EXPECT_TRUE(sent("challenge_fight_team").empty());
    ASSERT_EQ(sent("challenge").size(), 1u);
    EXPECT_EQ(lastParams("challenge")["battle_id"], "8");
    EXPECT_EQ(lastParams("challenge")["pvp_id"], "5");
    // The latch holds until the answer: a second OK sends no second fight.
    EXPECT_TRUE(MainData::isTimeDelayed);
    tap(std::string(R::UI_OK));
    EXPECT_FALSE(dialogOf("selectDialog"));
    EXPECT_EQ(sent("challenge").size(), 1u);

    // Raised by hand so that the check below proves the fight's answer lowers it again.
    SocietyData::checkFightStatus = true;
    answer("challenge", fightAnswer(kMe));
    // The fee has been taken once the answer is handled: 10,000,000 - 50,000 leaves 9,950,000.
    EXPECT_EQ(UserData::userInfo.gold(), 10'000'000 - 50000);
    EXPECT_FALSE(SocietyData::checkFightStatus);
    EXPECT_EQ(ChallengeData::winner, kMe);
    // The winner is stored before the PvP screen takes over, as the outcome has to outlive this
    // window.
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_PVP);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(ChallengeFightTest, APieceMovedByOneCellSavesTheTeamFirst) {
    enter(R"([{"id":11,"x":1,"y":0},{"id":12,"x":3,"y":1}])");
    // The saved y counts from board row 3, so {"x":1,"y":0} stands on cell (1, 3) and this drag
    // moves the piece one column to the right.
    drag((*blue()->teamArr)[0], 2, 3);
    ASSERT_EQ((*blue()->teamArr)[0]->loc, (Cell{2, 3}));
    tap(std::string(R::UI_OK));
    confirmFee();
    ASSERT_EQ(sent("challenge_fight_team").size(), 1u);
    EXPECT_EQ(lastParams("challenge_fight_team")["pvp_type"], "blue");
    // The whole team is sent, including the hero that did not move, with rows turned back into
    // saved form: cell (2, 3) becomes x 2, y 0.
    EXPECT_EQ(lastParams("challenge_fight_team")["team"],
              R"([{"id":11,"code":"SonGoku","x":2,"y":0},{"id":12,"code":"TangMonk","x":3,"y":1}])");
    // The fight waits for the save to be answered, so the server never fights with the old
    // positions. The answer to the save then sends it without another tap.
    EXPECT_TRUE(sent("challenge").empty());
    answer("challenge_fight_team", R"({"ret":0})");
    ASSERT_EQ(sent("challenge").size(), 1u);
    // The positions are recorded: reset now puts the piece back on its new cell.
    drag((*blue()->teamArr)[0], 5, 6);
    tap(std::string(R::UI_RESETTING));
    EXPECT_EQ((*blue()->teamArr)[0]->loc, (Cell{2, 3}));
}

TEST_F(ChallengeFightTest, ResetBringsThePiecesBackAndBackLeadsToTheList) {
    enter(R"([{"id":11,"x":1,"y":0}])");
    drag((*blue()->teamArr)[0], 4, 5);
    tap(std::string(R::UI_RESETTING));
    // With nothing saved in between, reset returns to the positions that came from the server: x
    // 1, y 0 is cell (1, 3).
    EXPECT_EQ((*blue()->teamArr)[0]->loc, (Cell{1, 3}));
    screenshot("arena_attack.png");
    tap(std::string(R::UI_BUTTION_BACK));
    EXPECT_EQ(MainData::wStatus(), R::STATE_CHALLENGELIST);
}

}  // namespace
