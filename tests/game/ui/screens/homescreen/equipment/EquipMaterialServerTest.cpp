// Equipment fragments and the handbook end to end: the whole game, headless, against the local test
// server over loopback. Compositions are checked against the server after signing in again; the
// handbook is browsed from the menu to a monster card and its charts.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/EquipData.h"
#include "data/EquipMaterialData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/EquipMaterialModel.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/LocalServer.h"
#include "support/ServerHomeEnv.h"
#include "ui/character/Character.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/equip/EquipBase.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/equipment/IllustratedMosterInfo.h"
#include "ui/screens/homescreen/equipment/MonsterAttackRange.h"
#include "ui/screens/homescreen/equipment/MonsterIllustrated.h"
#include "ui/screens/homescreen/equipment/MonsterMovesRange.h"
#include "ui/screens/homescreen/equipment/ShowMonsterInfo.h"
#include "utils/LangManager.h"

namespace {

using engine::Json;
using testing_support::GameHarness;
using testsupport::LocalServer;

// Signs in to a server whose player has known gold, pieces and fragments. The helpers write the
// client's and the server's bag in one form, so a test can compare the two directly.
class EquipMaterialServerTest : public testing_support::ServerHomeEnv {
protected:
    void SetUp() override {
        ServerHomeEnv::SetUp();
        // The world is edited before signing in, so the client's first load already holds these
        // figures.
        server->editWorld([](testserver::World& w) {
            Json& player = w.doc()["players"][0];
            player["equip"] = Json::array({{{"id", 4}, {"code", "Sword"}, {"count", 2}}});
            // A composition uses up total fragments and costs cost gold. The Sword's 60 are enough
            // for two and the Bar's 30 for exactly one. A Sword is held already and a Bar is not,
            // so one composition raises a count and the other adds a kind.
            player["equip_material"] = Json::array({
                {{"id", 1}, {"code", "Sword"}, {"cost", 400}, {"count", 60}, {"total", 30}, {"level_type", 2}, {"equip_type", 1}},
                {{"id", 2}, {"code", "Bar"}, {"cost", 100}, {"count", 30}, {"total", 30}, {"level_type", 4}, {"equip_type", 1}},
            });
            player["user"]["gold"] = 5'000;
        });
        signIn();
    }
    // A composition of the row with that id, asked and confirmed, and its answer handled.
    void compose(int id) {
        tap("bg_yes" + std::to_string(id));
        answerDialog("selectDialog");
        // The latch is freed after a refusal as well as a success, so this only shows that the
        // answer has been handled; callers check the outcome themselves.
        ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed; }));
        settle(R::STATE_EQUIPMATERIAL);
    }
    // Keyed by id, so the order of the bag does not matter but a differing id does. A bag not yet
    // loaded gives an empty map, just as an empty one does.
    static std::map<int, std::string> held() {
        std::map<int, std::string> out;
        if (!UserData::userEquip) return out;
        for (const auto& e : *UserData::userEquip) out[e->id] = e->code + " x" + std::to_string(e->count);
        return out;
    }
    std::map<int, std::string> serverHeld() {
        std::map<int, std::string> out;
        // Kept in a local for the whole loop, as the rows may refer into it.
        const Json held = serverPlayer();
        for (const Json& row : engine::jlist(held, "equip"))
            out[static_cast<int>(engine::jint(row, "id"))] =
                engine::jstr(row, "code") + " x" + std::to_string(engine::jint(row, "count"));
        return out;
    }
    // Keeps the order of the list and tells one not loaded ("none") from an empty one ("").
    static std::string fragments() {
        std::string out;
        if (!UserData::equipMaterialArr) return "none";
        for (const auto& m : *UserData::equipMaterialArr) out += m->code + ":" + std::to_string(m->count) + " ";
        return out;
    }
    // Empty both when no such dialog is up and when it has no text, so a text that is not empty
    // proves the dialog is there.
    std::string dialogText(const std::string& kind) {
        auto d = std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName(kind));
        return d && d->txt ? d->txt->text() : "";
    }

};

}  // namespace

TEST_F(EquipMaterialServerTest, TwoCompositionsAgreeWithTheServerAfterSigningInAgain) {
    // The bag is loaded first, as the equipment windows do.
    bool bag = false;
    EquipData::getUserEquipDatas([&bag] { bag = true; });
    ASSERT_TRUE(runUntil([&] { return bag; }));
    open(R::STATE_EQUIPMATERIAL);
    EXPECT_EQ(fragments(), "Sword:60 Bar:30 ");
    compose(1);
    compose(2);
    // 5000 - 400 - 100. The Sword's row keeps 60 - 30 fragments, and the Bar's row goes once its
    // last 30 are used.
    EXPECT_EQ(UserData::userInfo.gold(), 4'500);
    EXPECT_EQ(fragments(), "Sword:30 ");
    const auto client = held();
    // Ids are compared too: the one the client gave the new Bar must be the server's.
    EXPECT_EQ(client, serverHeld());
    EXPECT_EQ(client.at(4), "Sword x3");
    ASSERT_EQ(client.size(), 2u);

    signIn();
    EXPECT_EQ(UserData::userInfo.gold(), 4'500);
    // Set back first, or the wait below would end at once on the value of the first load.
    bag = false;
    EquipData::getUserEquipDatas([&bag] { bag = true; });
    ASSERT_TRUE(runUntil([&] { return bag; }));
    EXPECT_EQ(held(), client);
    open(R::STATE_EQUIPMATERIAL);
    EXPECT_EQ(fragments(), "Sword:30 ");
}

// A refusal, an answer held back, a malformed one: nothing changes and the window is free again; a
// slow answer still lands.
TEST_F(EquipMaterialServerTest, EveryFaultOfACompositionFreesTheWindow) {
    open(R::STATE_EQUIPMATERIAL);
    struct Case {
        const char* name;
        testserver::Fault fault;
    };
    // Each fault hits a single request, so it cannot spill over into the next round.
    const Case cases[] = {
        {"refused", testserver::Fault::answer("compose_equip", 110, "not_enough_gold").hits(1)},
        {"no answer", testserver::Fault::noAnswer("compose_equip").hits(1)},
        {"malformed", testserver::Fault::malformed("compose_equip").hits(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->injectFault(c.fault);
        // The requests of earlier rounds stay in the server's list, so the wait looks for growth
        // and not for a fixed number.
        const size_t before = server->requests("compose_equip").size();
        tap("bg_yes2");
        answerDialog("selectDialog");
        // The request must have arrived before the faults are cleared; cleared any sooner, it
        // would get a proper answer and the composition would go through.
        ASSERT_TRUE(runUntil([&] { return server->requests("compose_equip").size() > before; }));
        // A held-back answer ends when the server hangs up.
        server->clearFaults();
        ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed; }));
        settle(R::STATE_EQUIPMATERIAL);
        EXPECT_EQ(UserData::userInfo.gold(), 5'000);
        EXPECT_EQ(fragments(), "Sword:60 Bar:30 ");
        EXPECT_FALSE(dialogText("confirmationDialog").empty());
        answerDialog("confirmationDialog");
    }
    // The client's figures alone could hide a composition the server had booked, so its own gold
    // is read as well.
    const Json after = serverPlayer();
    EXPECT_EQ(engine::jint(engine::jget(after, "user"), "gold"), 5'000);

    // Late but valid: the Bar is made now, for 100 gold and its 30 fragments.
    server->injectFault(testserver::Fault::delay("compose_equip", 400).hits(1));
    compose(2);
    EXPECT_EQ(UserData::userInfo.gold(), 4'900);
    EXPECT_EQ(fragments(), "Sword:60 ");
}

TEST_F(EquipMaterialServerTest, TheMenusHandbookLeadsToAMonsterCardAndItsCharts) {
    open(R::WINDOW_STATUS_HELP);
    tap("bg_2");
    settle(R::WINDOW_STATUS_PICTURE_HERO);
    tap(std::string(R::BUT_MONSTER));
    settle(R::STATE_MONSTERILLUSTRATED);
    ASSERT_FALSE(MonsterIllustrated::bossArr.empty());
    // The list names each monster's button by its code, and the card must then hold this very
    // object, not a copy.
    const auto& monster = MonsterIllustrated::bossArr.front();
    tap(monster->code);
    // The card is a child of home and not its current window, so it is looked up by name.
    auto card = std::dynamic_pointer_cast<ShowMonsterInfo>(home()->getChildByName(ShowMonsterInfo::kName));
    ASSERT_TRUE(card);
    h->runSeconds(0.2);
    ASSERT_TRUE(card->attributePage);
    EXPECT_EQ(card->attributePage->currentHero, monster);
    for (int panel : {1, 2}) {
        // A swipe to the left in three steps of 20, from 320 to 260. The first brings up panel 1,
        // the second panel 2.
        h->stage().press({320, 500});
        for (int i = 1; i <= 3; ++i) h->stage().move({320.f - 20 * i, 500});
        h->stage().release({260, 500});
        h->runSeconds(0.5);
        EXPECT_EQ(card->currentPanel, panel);
        ASSERT_TRUE(card->rangePage);
        // One pointer holds either chart, so the cast tells them apart: it must fail on panel 1
        // and succeed on panel 2.
        EXPECT_EQ(static_cast<bool>(std::dynamic_pointer_cast<MonsterMovesRange>(card->rangePage)), panel == 2);
        EXPECT_FALSE(card->rangePage->litSquares().empty());
        h->stage().saveScreenshot(panel == 1 ? "handbook_monster_attack.png" : "handbook_monster_moves.png");
    }
    tap(std::string(R::UI_TX_CLOSE));
    // Closing has to take the card off home, not just hide it.
    EXPECT_FALSE(home()->getChildByName(ShowMonsterInfo::kName));
}
