// The hero camp end to end: the whole game, headless, against the local test server over loopback.
// The seeded player saves a team, decomposes a free hero and composes a hero from fragments, and a
// new sign-in (a new process) reloads what the client held; every fault of each request leaves the
// latch free and the window usable.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "connection/URLRequestOperation.h"
#include "data/MainData.h"
#include "data/MterialData.h"
#include "data/UserData.h"
#include "dataclass/FragmentModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "support/ServerHomeEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/heroes/HeroHomeScroll.h"
#include "ui/screens/homescreen/heroes/HeroHomeSell.h"
#include "ui/screens/homescreen/heroes/HeroMaterialJoin.h"
#include "ui/screens/homescreen/heroes/HeroMaterialJoinScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/MyTeam.h"
#include "ui/screens/homescreen/heroes/MyTeamScroll.h"

namespace {

using engine::Json;
using testing_support::GameHarness;
using testserver::Fault;
using testsupport::LocalServer;

// Builds a hero as the server stores it, with u_id as the id in text form and six empty equipment
// slots, equip_code1 to equip_code6. Only id, code and experience differ between the heroes added
// here.
Json heroRow(int id, const std::string& code, int exp) {
    Json row{{"id", id}, {"u_id", std::to_string(id)}, {"code", code}, {"level", 2},
             {"level_type", 1}, {"exp", exp}, {"use_count", -1}};
    for (int i = 1; i <= 6; ++i) row["equip_code" + std::to_string(i)] = "";
    return row;
}

class HeroCampServerTest : public testing_support::ServerHomeEnv {
protected:
    // The server's world is edited before the sign-in, because the client loads the team and
    // heroes at that point. Heroes 4 and 5 join the three the fixture already has.
    void SetUp() override {
        ServerHomeEnv::SetUp();
        server->editWorld([](testserver::World& w) {
            Json& player = w.doc()["players"][0];
            player["user"]["leadership"] = 100;
            player["heroes"].push_back(heroRow(4, "Pigsy", 200));
            player["heroes"].push_back(heroRow(5, "MonkSha", 50));
            // WhiteHorse has 28 of the 30 pieces it needs, and the 2 Omnipotent ones fill the gap
            // exactly. Pigsy has 20 of 10 and needs none of them. These ids belong to the fragment
            // rows and are what compose() takes; they are not hero ids.
            player["hero_material"] = Json::array(
                {{{"id", 1}, {"code", "WhiteHorse"}, {"cname", "白龙马"}, {"cost", 1000}, {"count", 28},
                  {"level_type", 1}, {"total", 30}},
                 {{"id", 3}, {"code", "Pigsy"}, {"cname", "猪八戒"}, {"cost", 500}, {"count", 20},
                  {"level_type", 1}, {"total", 10}},
                 {{"id", 2}, {"code", "Omnipotent"}, {"cname", "万能碎片"}, {"cost", 0}, {"count", 2},
                  {"level_type", 1}, {"total", 0}}});
        });
        signIn();
    }

    template <class Window>
    std::shared_ptr<Window> open(int state) {
        // Any other window is left through the home status first, so that asking for the status
        // already set still builds a new window. From home this step is skipped.
        if (MainData::wStatus() != R::WINDOW_STATUS_HOME) {
            MainData::setWStatus(R::WINDOW_STATUS_HOME);
            settle(R::WINDOW_STATUS_HOME, 50, true);
        }
        MainData::setWStatus(state);
        settle(state, 50, true);
        return std::dynamic_pointer_cast<Window>(home()->currentWindow);
    }
    // The request has ended one way or another: nothing loads and the latch is free.
    void waitFree() {
        // With nothing under way both conditions already hold and this returns at once, so the
        // request has to be started before the call.
        ASSERT_TRUE(runUntil([] { return !MainData::isTimeDelayed && MainData::loadingNum == 0; }));
        h->runFrames(5);
    }
    void dismissFailure() {
        h->runSeconds(0.3);
        // Some failures may show no message, so an absent dialog is accepted. One that is open
        // gets closed, or it would cover the window in the next round.
        if (auto d = dialog("confirmationDialog")) {
            d->close();
            h->runFrames(2);
        }
    }
    void pick(MultiSelectScroll& list, int id) {
        auto bg = h->stage().find("bg_" + std::to_string(id));
        ASSERT_TRUE(bg) << id;
        // The row is handed straight to the list's own tap handler instead of going through a tap
        // on the stage.
        list.tapRow(bg, id);
        h->runFrames(1);
    }
    // The heroes in team order with empty slots left out, so the length is the number of heroes in
    // the team.
    static std::vector<int> slots() {
        std::vector<int> ids;
        for (const auto& hero : UserData::team.getTeams())
            if (hero) ids.push_back(hero->id);
        return ids;
    }
    // A set, because the order of the roster does not matter to the tests. The list is
    // dereferenced without a check, so a sign-in must come first.
    static std::set<int> roster() {
        std::set<int> ids;
        for (const auto& hero : *UserData::heroDatas) ids.insert(hero->id);
        return ids;
    }
    // Each entry reads as code:count, such as "Pigsy:20". Omnipotent pieces do not appear here;
    // the client holds them apart in MterialData::omnipotentMaterial.
    static std::vector<std::string> fragments() {
        std::vector<std::string> out;
        if (UserData::FragmentDatasArr)
            for (const auto& f : *UserData::FragmentDatasArr) out.push_back(f->code + ":" + std::to_string(f->count));
        return out;
    }
    void loadFragments() {
        bool done = false;
        MterialData::getFragmentFromServices([&] { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; }));
    }

    // The three requests, each started as a player does; `succeed` says whether it went through.
    void saveTeam() {
        // Hero 3 is picked on top of the saved team of 1 and 2, so a successful save gives three
        // slots.
        auto w = open<MyTeam>(R::WINDOW_STATUS_MYTEAM);
        ASSERT_TRUE(w && w->list);
        pick(*w->list, 3);
        ASSERT_TRUE(h->tapOn("tx_shezhimiddle"));
        h->runFrames(2);
    }
    void decompose(int id) {
        auto w = open<HeroHomeSell>(R::WINDOW_STATUS_HEROHOMESELL);
        ASSERT_TRUE(w && w->list);
        pick(*w->list, id);
        ASSERT_TRUE(h->tapOn("tx_resolve"));
        h->runFrames(2);
        // The request goes out after this question is answered; the same holds for compose()
        // below.
        answerDialog("selectDialog");
    }
    void compose(int id) {
        auto w = open<HeroMaterialJoin>(R::WINDOW_STATUS_SYNTHETISEFRAGMENT);
        ASSERT_TRUE(w && w->list);
        ASSERT_TRUE(h->tapOn("bg_" + std::to_string(id)));
        h->runFrames(2);
        answerDialog("selectDialog");
    }

};

}  // namespace

TEST_F(HeroCampServerTest, TheSeededPlayerSavesDecomposesAndComposesAndSignsInToTheSame) {
    ASSERT_EQ(slots(), (std::vector<int>{1, 2}));
    saveTeam();
    waitFree();
    EXPECT_EQ(slots(), (std::vector<int>{1, 2, 3}));

    // The pool gains 200 x 0.8 = 160 and ends at 410, so it held 250 before.
    decompose(4);
    waitFree();
    // 200 x 0.8 of the server's settings.
    EXPECT_EQ(UserData::userWarehouseDatas->exp, 410);
    EXPECT_EQ(roster(), (std::set<int>{1, 2, 3, 5}));

    compose(1);
    waitFree();
    // Composing WhiteHorse costs 1000 of the 5000 gold, and 28 + 2 pieces make up the 30. Both its
    // row and the Omnipotent count are used up, while Pigsy's 20 stay.
    EXPECT_EQ(UserData::userInfo.gold(), 4000);
    EXPECT_EQ(MterialData::omnipotentMaterial->count, 0);
    EXPECT_EQ(fragments(), (std::vector<std::string>{"Pigsy:20"}));
    // The server gives the composed hero its id, so the test checks the size, four remaining
    // heroes plus one, and keeps the whole set for comparison after the next sign-in.
    const auto held = roster();
    ASSERT_EQ(held.size(), 5u);
    const std::vector<int> team = slots();
    const int pool = UserData::userWarehouseDatas->exp;

    // The copies taken above are needed because the sign-in replaces the client's global data they
    // were read from.
    signIn();
    EXPECT_EQ(slots(), team);
    EXPECT_EQ(roster(), held);
    EXPECT_EQ(UserData::userInfo.gold(), 4000);
    // The warehouse and the fragments load with their windows.
    open<HeroHomeSell>(R::WINDOW_STATUS_HEROHOMESELL);
    ASSERT_TRUE(UserData::userWarehouseDatas);
    EXPECT_EQ(UserData::userWarehouseDatas->exp, pool);
    loadFragments();
    EXPECT_EQ(fragments(), (std::vector<std::string>{"Pigsy:20"}));
    EXPECT_EQ(MterialData::omnipotentMaterial->count, 0);
}

TEST_F(HeroCampServerTest, TheServerRefusesHeroesThatMayNotBeDecomposed) {
    // Hero 1 is in the team and 99 is not in the roster at all.
    for (const int id : {1, 3, 99}) {
        SCOPED_TRACE(id);
        std::optional<Json> answer;
        // Calls the request directly and so bypasses the window and its own choice of heroes; the
        // refusal must come from the server. The optional stays empty unless the callback runs,
        // which shows that a refused request does not reach it.
        DataBridge::explode(Json{{"hero", std::to_string(id)}}, [&](const URLRequestOperation& op) { answer = op.data(); });
        waitFree();
        dismissFailure();
        EXPECT_FALSE(answer);
    }
    const auto refused = server->requests("explode");
    ASSERT_EQ(refused.size(), 3u);
    for (const auto& r : refused) EXPECT_EQ(r.ret, 110);
    // All five heroes are still in the server's record, so a refusal removes nothing.
    EXPECT_EQ(engine::jlist(serverPlayer(), "heroes").size(), 5u);
}

TEST_F(HeroCampServerTest, EveryFaultLeavesTheWindowUsableAndNothingChanged) {
    HttpRequest::client()->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(800)});
    // start performs the player's steps and changed looks at the client's data afterwards. Both
    // are functions so that they run afresh for each fault.
    struct Request {
        const char* action;
        const char* path;
        std::function<void()> start;
        std::function<bool()> changed;
    };
    const Request requests[] = {
        {"set_team2", "user", [&] { saveTeam(); }, [] { return slots().size() != 2; }},
        {"explode", "hero", [&] { decompose(5); }, [&] { return roster().count(5) == 0; }},
        {"compose_hero", "user", [&] { compose(3); }, [&] { return fragments() != std::vector<std::string>{"WhiteHorse:28", "Pigsy:20"}; }},
    };
    // Every request goes through its four failures first and its delayed success last, because the
    // success alters the very state that changed() compares with. The later requests rely on data
    // the earlier ones leave alone: saving the team and decomposing hero 5 do not touch the
    // fragments.
    for (const Request& r : requests) {
        for (const char* kind : {"no answer", "malformed", "drop", "110"}) {
            SCOPED_TRACE(std::string(r.action) + ": " + kind);
            server->clearFaults();
            // Copied into a string so that the comparisons below are by text and not by pointer.
            const std::string k = kind;
            if (k == "no answer") server->injectFault(Fault::noAnswer(r.action).onPath(r.path));
            if (k == "malformed") server->injectFault(Fault::malformed(r.action).onPath(r.path));
            if (k == "drop") server->injectFault(Fault::drop(r.action).onPath(r.path));
            if (k == "110") server->injectFault(Fault::answer(r.action, 110, "error_para").onPath(r.path));
            r.start();
            waitFree();
            dismissFailure();
            server->clearFaults();
            EXPECT_FALSE(r.changed());
            EXPECT_FALSE(MainData::isTimeDelayed);
        }
        // A slow answer goes through, the latch held until it comes.
        SCOPED_TRACE(std::string(r.action) + ": delay");
        server->injectFault(Fault::delay(r.action, 400).onPath(r.path));
        r.start();
        // Read straight after the start, before the delayed answer can have been handled, so this
        // shows the latch being taken by the request itself.
        EXPECT_TRUE(MainData::isTimeDelayed);
        waitFree();
        server->clearFaults();
        EXPECT_TRUE(r.changed());
    }
    // One composed Pigsy costs 500 of 5000. Any gold taken by the four failed attempts would show
    // here, and the server's record has to agree.
    EXPECT_EQ(UserData::userInfo.gold(), 4500);
    EXPECT_EQ(engine::jint(engine::jget(serverPlayer(), "user"), "gold"), 4500);
}
