/*
 * Drives the window of the player's master and slaves without a server, the test itself supplying
 * the answers. A case fills UserData::societySlaveData through relation(), then calls open(), taps
 * a row's button and checks the dialogs, messages, sent requests and window state that follow. The
 * data has to be in place before the window opens, as the rows are drawn from it; when it is unset
 * altogether, opening the window asks the server for it. MainData::isTimeDelayed is checked along
 * the way, since a refused or finished action must leave it cleared.
 */
#include "ui/screens/homescreen/arena/SocietySlave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/SocietyData.h"
#include "data/UserData.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/SlaveModel.h"
#include "dataclass/SocietyRankModel.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/SocietyTestEnv.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/arena/SocietySlaveScroll.h"
#include "utils/LangManager.h"

namespace {

class SocietySlaveTest : public testing_support::SocietyTestEnv {
protected:
    void SetUp() override {
        SocietyTestEnv::SetUp();
        UserData::userInfo.pvp = 5;
        UserData::userInfo.slave_max = 3;
        UserData::shopBuyInfo.emplace();
        for (const auto& [code, money] : {std::pair{"slave_max", 20}, std::pair{"pvp", 2}}) {
            auto offer = std::make_shared<ShopBuyModel>();
            offer->code = code;
            offer->money = money;
            offer->value = 1;
            UserData::shopBuyInfo->push_back(offer);
        }
        // Present but empty, meaning fetched with nobody in it; an unset value makes the window
        // ask for the list.
        UserData::societySlaveData.emplace();
    }
    // The other player's id goes into user_id for a master and into slave_id for a slave. Level
    // 11, rank 12 and score 13 differ from each other, so a row's texts show which field they came
    // from. The returned object is the one in the list, so a later change to it reaches the
    // window's data.
    static std::shared_ptr<SlaveModel> relation(const std::string& kind, int other, int id, int status = 0) {
        auto r = std::make_shared<SlaveModel>();
        r->relation = kind;
        r->id = id;
        r->status = status;
        r->name = kind == "master" ? "牛魔王" : "小妖" + std::to_string(id);
        r->image = "Pigsy";
        r->level = 11;
        r->society_rank = 12;
        r->society_score = 13;
        (kind == "master" ? r->user_id : r->slave_id) = other;
        UserData::societySlaveData->push_back(r);
        return r;
    }
    // A failed ASSERT leaves only this helper and not the test that called it.
    void open() {
        openWindow(R::STATE_SOCIETYSLAVE, R::STATE_SOCIETYFORMATION);
        window = std::dynamic_pointer_cast<SocietySlave>(home()->currentWindow);
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->list);
    }
    // The background is found by name and its parent is the whole row, so the texts are those of
    // this row alone; a row not drawn gives an empty list.
    std::vector<std::string> rowTexts(int id) {
        auto bg = stage().find("bg_" + std::to_string(id));
        if (!bg || !bg->parent()) return {};
        return testing_support::textsUnder(*bg->parent());
    }
    static bool has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    std::string dialog(const char* name) { return testing_support::dialogMessage(home(), name); }

    std::shared_ptr<SocietySlave> window;
};

}  // namespace

TEST_F(SocietySlaveTest, RowsOfTheMasterAndTheSlavesWithTheRankingsFigures) {
    relation("master", 7, 31);
    relation("slave", 8, 32);
    UserData::societyRankData.emplace();
    auto ranked = std::make_shared<SocietyRankModel>();
    ranked->id = 7;
    ranked->level = 30;
    ranked->society_rank = 2;
    ranked->society_score = 99;
    UserData::societyRankData->push_back(ranked);
    open();
    // Fight buttons carry the master's player id, 7, while free buttons carry the relation id, 32.
    EXPECT_TRUE(stage().find("fight7"));
    EXPECT_TRUE(stage().find("free32"));
    EXPECT_FALSE(stage().find("fight8"));
    const auto master = rowTexts(31);
    EXPECT_TRUE(has(master, "等级:30") && has(master, "排行:2") && has(master, "积分:99")) << "from the ranking";
    const auto slave = rowTexts(32);
    EXPECT_TRUE(has(slave, "等级:11") && has(slave, "排行:12") && has(slave, "积分:13")) << "from the relation";
    EXPECT_TRUE(window->list->labVolume);
    // One master and one slave make 2 of 3 places, the master being counted too.
    EXPECT_EQ(window->list->labVolume->text(), LangManager::lang("volume") + " 2/3");
    ASSERT_TRUE(stage().find("head32"));
    EXPECT_FALSE(stage().find("head32")->touchable()) << "the avatar takes no taps";
}

TEST_F(SocietySlaveTest, AWorkingSlaveIsNotFreedAnIdleOneIsAfterTheQuestion) {
    auto worker = relation("slave", 8, 32, 1);
    open();
    tap("free32");
    EXPECT_TRUE(shows(LangManager::lang("slave_is_use")));
    EXPECT_EQ(dialog("selectDialog"), "");
    EXPECT_FALSE(MainData::isTimeDelayed);

    // The stove's elixirs collected: idle again.
    worker->status = 0;
    seconds(3);
    tap("free32");
    EXPECT_EQ(dialog("selectDialog"), LangManager::lang("is_free_slave"));
    answerDialog("selectDialog", false);
    EXPECT_FALSE(MainData::isTimeDelayed) << "cancel releases";
    EXPECT_TRUE(sent("free_slave").empty());

    tap("free32");
    answerDialog("selectDialog");
    ASSERT_EQ(sent("free_slave").size(), 1u);
    // The relation id is sent, not the slave's player id 8.
    EXPECT_EQ(testing_support::requestParams(sent("free_slave")[0]).at("id"), "32");
    answer("free_slave", R"({"ret":0})");
    EXPECT_TRUE(UserData::societySlaveData->empty());
    EXPECT_FALSE(stage().find("free32"));
    ASSERT_TRUE(window->list->dec);
    EXPECT_EQ(window->list->dec->text(), LangManager::lang("not_slave"));
    EXPECT_EQ(window->list->labVolume->text(), LangManager::lang("volume") + " 0/3");
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(SocietySlaveTest, WithoutCapacityNoCapacityText) {
    UserData::userInfo.slave_max = 0;
    relation("slave", 8, 32);
    open();
    EXPECT_FALSE(window->list->labVolume);
}

TEST_F(SocietySlaveTest, FightingTheMasterChecksAttemptsBeforeCapacity) {
    // With one relation, a capacity of 1 is already full. The first case is over both limits and
    // must name the attempts; the second has attempts left and so gets as far as the capacity.
    const struct {
        const char* name;
        int pvp;
        int slaveMax;
        bool quit;
        std::string offer;
        int state;
    } cases[] = {
        {"no attempts and full: the attempts offer first", 0, 1, false, LangManager::lang("pvp_equal_zero"),
         R::STATE_SOCIETYSLAVE},
        {"the master counts towards the capacity", 5, 1, false, LangManager::lang("slave_max_full"), R::STATE_SOCIETYSLAVE},
        {"the master left", 5, 3, true, "", R::STATE_SOCIETYSLAVE},
        {"all clear", 5, 3, false, "", R::STATE_SOCIETYFIGHT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh fixture by calling SetUp() and TearDown() by hand inside the one
        // test.
        SetUp();
        UserData::userInfo.pvp = c.pvp;
        UserData::userInfo.slave_max = c.slaveMax;
        relation("master", 7, 31)->isQuit = c.quit;
        open();
        tap("fight7");
        seconds(0.6);
        EXPECT_EQ(SocietyData::pvp_id, 7);
        if (!c.offer.empty()) {
            EXPECT_EQ(dialog("selectDialog").rfind(c.offer, 0), 0u) << dialog("selectDialog");
        }
        if (c.quit) {
            EXPECT_TRUE(shows("牛魔王已退出江湖"));
            EXPECT_FALSE(MainData::isTimeDelayed);
        }
        EXPECT_EQ(MainData::wStatus(), c.state);
        TearDown();
    }
    // The last case tore the fixture down, so it is set up once more for the TearDown() that gtest
    // runs after the test body.
    SetUp();
}

TEST_F(SocietySlaveTest, NotAMemberIsRefused) {
    UserData::userInfo.society_jointime = "";
    relation("master", 7, 31);
    open();
    tap("fight7");
    EXPECT_TRUE(shows(LangManager::lang("you_not_in_society")));
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(SocietySlaveTest, Screenshot) {
    relation("master", 7, 31);
    relation("slave", 8, 32);
    relation("slave", 9, 33, 1);
    open();
    seconds(0.5);
    screenshot("society_slave.png");
}

TEST_F(SocietySlaveTest, AnAnswerAfterTheWindowLeftIsKeptButDrawsNothing) {
    UserData::societySlaveData.reset();
    open();
    // Weak pointers, so that watching does not keep the window and its list alive; the fixture's
    // own strong one is dropped below for the same reason.
    std::weak_ptr<SocietySlave> gone = window;
    std::weak_ptr<SocietySlaveScroll> list = window->list;
    window.reset();
    openWindow(R::WINDOW_STATUS_HOME, R::STATE_SOCIETYSLAVE);
    answer("master_slave", R"({"ret":0,"item":[{"id":31,"relation":"slave","slave_id":8,"name":"小妖"}]})");
    frames(3);
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(list.expired());
    ASSERT_TRUE(UserData::societySlaveData);
    // The answer is stored although no window is left to draw it.
    EXPECT_EQ(UserData::societySlaveData->size(), 1u);
    EXPECT_FALSE(stage().find("free31"));
}
