// The arena windows end to end over loopback, signed in as the fixture player: an arena created
// from the my-arenas window through the form, the formation and the picker, then its defence team
// changed, and a change refused because the arena was attacked meanwhile.

#include <gtest/gtest.h>

#include "data/ChallengeData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/ChallengModel.h"
#include "dataclass/ChallengeMyModel.h"
#include "manager/R.h"
#include "support/LocalServer.h"
#include "support/ServerHomeEnv.h"
#include "support/TestStage.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/ChallengeMy.h"
#include "ui/screens/homescreen/ChallengeMyScroll.h"
#include "ui/screens/homescreen/ChallengeSetFormation.h"

namespace {

using engine::Json;

class ArenaServerTest : public testing_support::ServerHomeEnv {
protected:
    void SetUp() override {
        ServerHomeEnv::SetUp();
        editPlayer([](Json& p) {
            p["user"]["level"] = 20;
            p["user"]["gold"] = 2'000'000;
            // A second owned white hero beside WhiteHorse (the fixture's TangMonk is rented).
            p["heroes"].push_back(Json{{"id", 4}, {"u_id", "4"}, {"code", "Pigsy"}, {"level", 2}, {"level_type", 1},
                                       {"exp", 0}, {"use_count", -1}, {"equip_code1", ""}, {"equip_code2", ""},
                                       {"equip_code3", ""}, {"equip_code4", ""}, {"equip_code5", ""},
                                       {"equip_code6", ""}});
        });
    }
    // The picker opened from the window shown, these heroes ticked (in this order), confirmed.
    void pick(std::initializer_list<int> ids) {
        tapWhenShown(std::string(R::UI_SOCIETY_TEAM_MEMBER));
        settle(R::STATE_SELECTSOCIETYTEAM);
        for (int id : ids) tapWhenShown("bg_" + std::to_string(id), 0.3);
        tapWhenShown(std::string(R::UI_BG_SELECTEQUIP_ENTER), 0.3);
        settle(R::STATE_CHALLENGESETFORMATION);
    }
    // Drags the piece with injected touches onto the cell.
    void drag(const std::shared_ptr<Hero>& piece, int column, int row) {
        auto& stage = h->stage();
        const auto from = testing_support::TestStage::centreOf(*piece->container);
        const engine::Point to{static_cast<float>(column * 95 + 73), static_cast<float>((9 - row) * 96 + 76)};
        stage.press(from);
        h->runFrames(1);
        for (int i = 1; i <= 8; ++i) {
            stage.move({from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
            h->runFrames(1);
        }
        stage.release(to);
        h->runSeconds(0.6);
    }
    static std::shared_ptr<ChallengModel> white() { return ChallengeData::challengeOf("white"); }
    Json serverArenas() { return engine::jget(serverPlayer(), "arenas"); }
};

TEST_F(ArenaServerTest, AnArenaIsCreatedThroughTheFormTheFormationAndThePicker) {
    signIn();
    open(R::STATE_MYCHALLENGE);
    ASSERT_TRUE(answered("challenge_my", 1));
    ASSERT_TRUE(answered("get_challenge", 1));
    tapWhenShown(std::string(R::PAGE_PUTARENA));
    settle(R::STATE_CHALLENGESET);
    tap("plusGold");
    tap(std::string(R::UI_SET_FORMATION));
    answerDialog("selectDialog");
    settle(R::STATE_CHALLENGESETFORMATION);
    ASSERT_TRUE(ChallengeData::isNewCreate);

    pick({4, 2});
    ASSERT_TRUE(white()->teamArr);
    ASSERT_EQ(white()->teamArr->size(), 2u);
    tap(std::string(R::UI_OK));
    ASSERT_TRUE(answered("challenge_new", 1));
    settle(R::STATE_MYCHALLENGE);
    // The list is fetched again and shows the new arena; the gold is the server's.
    ASSERT_TRUE(answered("challenge_my", 2));
    settle(R::STATE_MYCHALLENGE, 30, true);
    ASSERT_TRUE(UserData::myChallengeData);
    ASSERT_EQ(UserData::myChallengeData->size(), 1u);
    const auto& made = UserData::myChallengeData->front();
    EXPECT_EQ(made->level_type, "white");
    EXPECT_EQ(made->gold, 200000);
    EXPECT_EQ(made->pay, 40000);
    EXPECT_EQ(made->time, 24);
    EXPECT_EQ(UserData::userInfo.gold(), engine::jint(serverUser(), "gold"));
    EXPECT_EQ(UserData::userInfo.gold(), 2'000'000 - 210000);
    EXPECT_TRUE(h->stage().find("bg_" + std::to_string(made->id)));
    const Json arenas = serverArenas();
    ASSERT_EQ(arenas.size(), 1u);
    EXPECT_EQ(engine::jstr(arenas[0], "team"),
              R"([{"id":4,"code":"Pigsy","x":0,"y":0},{"id":2,"code":"WhiteHorse","x":1,"y":0}])");

    // The defence team changed through the formation tab, once the task banner of the new arena,
    // which lies over the tabs, has gone.
    h->runSeconds(R::SHOW_TASK_TIME_MILLISECOND / 1000.0 + 1);
    tapWhenShown(std::string(R::PAGE_CHALLENGFORMATION));
    settle(R::STATE_CHALLENGESETFORMATION);
    EXPECT_FALSE(ChallengeData::isNewCreate);
    ASSERT_EQ(white()->teamArr->size(), 2u);
    drag((*white()->teamArr)[1], 4, 6);
    tap(std::string(R::UI_OK));
    ASSERT_TRUE(answered("challenge_team", 1));
    settle(R::STATE_CHALLENGESETFORMATION, 30, true);
    EXPECT_EQ(engine::jstr(serverArenas()[0], "team"),
              R"([{"id":4,"code":"Pigsy","x":0,"y":0},{"id":2,"code":"WhiteHorse","x":4,"y":3}])");

    // Somebody attacks the arena; the next change is refused and the stored team comes back locked.
    editPlayer([](Json& p) { p["arenas"][0]["total"] = 1; });
    drag((*white()->teamArr)[0], 5, 4);
    tap(std::string(R::UI_OK));
    ASSERT_TRUE(answered("challenge_team", 2));
    settle(R::STATE_CHALLENGESETFORMATION, 30, true);
    EXPECT_EQ(made->total, 1);
    auto window = shown<ChallengeSetFormation>();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isMove);
    EXPECT_EQ((*white()->teamArr)[0]->loc, (Cell{0, 3}));
    EXPECT_EQ((*white()->teamArr)[1]->loc, (Cell{4, 6}));
    EXPECT_FALSE((*white()->teamArr)[0]->canDrag);
    EXPECT_EQ(engine::jstr(serverArenas()[0], "team"),
              R"([{"id":4,"code":"Pigsy","x":0,"y":0},{"id":2,"code":"WhiteHorse","x":4,"y":3}])");
}

}  // namespace
