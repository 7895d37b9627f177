/*
 * Plays the fragment composition window as a player would: rows are tapped, dialogs answered, and
 * a fake HTTP client supplies the server's replies. The window reads static game data, so each
 * test seeds its records with fragments() before open() builds the list. A composition runs from a
 * row tap through the question dialog to a compose_hero request. Its answer then changes the
 * record, the universal count, the gold and the roster, and the tests check these both in the data
 * and on the stage. Refused compositions must send nothing and leave MainData::isTimeDelayed
 * false.
 */
#include "ui/screens/homescreen/heroes/HeroMaterialJoinScroll.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/MterialData.h"
#include "data/UserData.h"
#include "dataclass/FragmentModel.h"
#include "dataclass/ShopBuyModel.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/heroes/HeroMaterialJoin.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/drawItem/FragmentListItem.h"
#include "utils/LangManager.h"
#include "utils/StringUtil.h"

namespace {

using testing_support::requestParams;
using testing_support::requestsFor;

struct Record {
    int id;
    std::string code;
    int count;
    int total;
    // Within the 5000 gold given in SetUp, so a composition can be paid for unless a test sets a
    // higher cost.
    int cost = 1000;
};

class HeroMaterialJoinScrollTest : public testing_support::HomeTestEnv {
protected:
    // Limits are set wide here, with 30 hero places and 5000 gold, so a refusal comes from what a
    // test changes itself.
    void SetUp() override {
        HomeTestEnv::SetUp();
        MainData::isPlaying = false;
        UserData::userInfo.hero_max = 30;
        UserData::userInfo.setGold(5000);
        UserData::heroDatas.emplace();
        UserData::pubDatas.emplace();
        // The same Hero object goes into both prototype stores. Records name a hero by code, while
        // the rows and dialogs show its cname, so each code used in a record needs an entry here.
        for (const auto& [code, name] : {std::pair{"WhiteHorse", "白龙马"}, std::pair{"Pigsy", "猪八戒"}}) {
            auto proto = std::make_shared<Hero>();
            proto->code = code;
            proto->cname = name;
            HeroData::pubHeros.put(code, proto);
            UserData::pubDatas->push_back(proto);
        }
    }

    // Replaces the whole record list and the universal record, so a test can call it again for
    // each case without leftovers. The universal fragments are held apart from the list and get no
    // row from here.
    static void fragments(const std::vector<Record>& records, int universal) {
        UserData::FragmentDatasArr.emplace();
        for (const Record& r : records) {
            auto f = std::make_shared<FragmentModel>();
            f->id = r.id;
            f->code = r.code;
            f->count = r.count;
            f->total = r.total;
            f->cost = r.cost;
            f->level_type = 1;
            UserData::FragmentDatasArr->push_back(f);
        }
        MterialData::omnipotentMaterial = std::make_shared<FragmentModel>();
        MterialData::omnipotentMaterial->code = std::string(R::TX_OMNIPOTENT);
        MterialData::omnipotentMaterial->count = universal;
    }
    // Null means the record has left the data, which is how the tests check a removal. The list
    // must exist already, since it is dereferenced unchecked.
    static std::shared_ptr<FragmentModel> record(int id) {
        for (const auto& f : *UserData::FragmentDatasArr)
            if (f->id == id) return f;
        return nullptr;
    }

    // Passes through the home status first, so that choosing the fragment window is a change of
    // status even when it was the last one open. A failed ASSERT in a helper leaves only the
    // helper, and the test itself runs on.
    void open() {
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        openHome();
        MainData::setWStatus(R::WINDOW_STATUS_SYNTHETISEFRAGMENT);
        seconds(0.7);
        window = std::dynamic_pointer_cast<HeroMaterialJoin>(home()->currentWindow);
        ASSERT_TRUE(window);
        list = window->list;
        ASSERT_TRUE(list);
    }
    void tapRecord(int id) {
        ASSERT_TRUE(stage().tapOn("bg_" + std::to_string(id))) << id;
        frames(2);
    }
    // Null when no such dialog is showing, so it also serves to check that nothing was asked.
    std::shared_ptr<BaseDialog> dialog(const std::string& kind) {
        return std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName(kind));
    }
    void press(const std::string& kind, bool ok) {
        auto d = dialog(kind);
        ASSERT_TRUE(d) << kind;
        // The handler is taken before the dialog closes and run afterwards, so a dialog it opens
        // in turn does not meet the old one. A dialog without a handler for the choice is just
        // closed.
        auto run = ok ? d->doOk : d->doCancel;
        d->close();
        if (run) run();
        frames(2);
    }
    // Holds every compose request sent so far, answered ones included, in sending order.
    std::vector<engine::HttpFakeClient::Request> composes() { return requestsFor(http(), "compose_hero"); }
    // Answers the latest request. The wait gives the list time to be drawn again before the test
    // looks at it.
    void answer(const std::string& body) {
        ASSERT_FALSE(composes().empty());
        ASSERT_TRUE(http().complete(composes().back().id, body));
        seconds(0.6);
    }
    // A row tapped, its question accepted and the server's answer.
    void compose(int id, const std::string& body) {
        tapRecord(id);
        press("selectDialog", true);
        answer(body);
    }
    bool hinted(const std::string& text) { return testing_support::showsText(*home()->container, text); }

    std::shared_ptr<HeroMaterialJoin> window;
    std::shared_ptr<HeroMaterialJoinScroll> list;
};

}  // namespace

// The record has 45 of 50 fragments. Five universal ones fill the gap exactly and the question
// appears; with four the sum is 49 and the player gets a hint instead.
TEST_F(HeroMaterialJoinScrollTest, UniversalFragmentsMakeUpAShortfallOrItIsNotComplete) {
    struct Case {
        int universal;
        bool asks;
    };
    for (const Case c : {Case{5, true}, Case{4, false}}) {
        SCOPED_TRACE(c.universal);
        fragments({{1, "WhiteHorse", 45, 50}}, c.universal);
        open();
        // Counted afresh for each case, so the check below concerns this tap alone.
        const size_t before = composes().size();
        tapRecord(1);
        if (c.asks) {
            // One message carries three things: how many universal fragments will be used (50 - 45
            // = 5), whom they make, and the gold cost. Only the first has a fixed place, at the
            // start.
            const std::string asked = testing_support::dialogMessage(home(), "selectDialog");
            EXPECT_TRUE(asked.starts_with(StringUtil::replace(LangManager::lang("need_omnipotent"), "{count}", "5")))
                << asked;
            EXPECT_NE(asked.find(StringUtil::replace(LangManager::lang("synthetise_who"), "{cName}", "白龙马")),
                      std::string::npos);
            EXPECT_NE(asked.find(LangManager::lang("expend_gold") + "1000"), std::string::npos);
            press("selectDialog", false);
        } else {
            EXPECT_FALSE(dialog("selectDialog"));
            EXPECT_TRUE(hinted("未集齐"));
        }
        // The flag is true while a request is under way, so after a cancel or a refusal it must be
        // false or the window would stay blocked.
        EXPECT_FALSE(MainData::isTimeDelayed);
        EXPECT_EQ(composes().size(), before);
    }
}

TEST_F(HeroMaterialJoinScrollTest, OwnFragmentsComposeAndTheRecordStaysWithWhatIsLeft) {
    fragments({{1, "WhiteHorse", 120, 50}, {2, "Pigsy", 3, 10}}, 2);
    open();
    tapRecord(1);
    // With 120 of its own fragments the record needs no universal ones, so the message opens with
    // the plain question and not with need_omnipotent.
    EXPECT_TRUE(testing_support::dialogMessage(home(), "selectDialog").starts_with(LangManager::lang("synthetise_hero")));
    press("selectDialog", true);
    ASSERT_EQ(composes().size(), 1u);
    // The request names the hero by code, not by the record's id.
    EXPECT_EQ(requestParams(composes()[0])["code"], "WhiteHorse");
    EXPECT_TRUE(MainData::isTimeDelayed);
    // Here hero_id is a string and in the second composition below a number; both forms must be
    // read.
    answer(R"({"ret":0,"hero_id":"77","gold":4000})");

    // One composition uses up the record's total: 120 - 50 = 70. The two universal fragments are
    // left alone.
    EXPECT_EQ(record(1)->count, 70);
    EXPECT_EQ(MterialData::omnipotentMaterial->count, 2);
    EXPECT_EQ(UserData::userInfo.gold(), 4000);
    EXPECT_EQ(MainData::taskCode, "newbie_compose_hero");
    ASSERT_EQ(UserData::heroDatas->size(), 1u);
    const auto& hero = UserData::heroDatas->back();
    // The new hero is built on the client from the answer's id and the record's code, starting at
    // level 1 without experience. A use_count of -1 marks a hero that is owned and not rented.
    EXPECT_EQ(hero->id, 77);
    EXPECT_EQ(hero->u_id, "77");
    EXPECT_EQ(hero->code, "WhiteHorse");
    EXPECT_EQ(hero->use_count, -1);
    EXPECT_EQ(hero->level, 1);
    EXPECT_EQ(hero->level_type, 1);
    EXPECT_EQ(hero->exp, 0);
    EXPECT_EQ(hero->name, "WhiteHorse_0");
    EXPECT_FALSE(MainData::isTimeDelayed);
    // The touch area is found by name, but the texts hang beside it under the same parent, so the
    // search starts there.
    auto row = stage().find("bg_1");
    ASSERT_TRUE(row);
    EXPECT_TRUE(testing_support::showsText(*row->parent(), LangManager::lang("progress") + "70/50"));

    // Takes the count from 70 to 20, below the total of 50. The record still stays, because it is
    // not empty.
    compose(1, R"({"ret":0,"hero_id":78,"gold":3000})");
    EXPECT_EQ(record(1)->count, 20);
    EXPECT_EQ(UserData::heroDatas->size(), 2u);
    // Not sorted again: the records keep their order.
    EXPECT_EQ((*list->dataArr)[0].id, "1");
}

// The 45 own fragments are used first and 5 of the 7 universal ones make up the rest, leaving 2.
// The record is then empty and must go from the data and from the stage, while the other row
// remains.
TEST_F(HeroMaterialJoinScrollTest, ACompositionWithUniversalFragmentsTakesTheRecordOffTheList) {
    fragments({{1, "WhiteHorse", 45, 50}, {2, "Pigsy", 3, 10}}, 7);
    open();
    ASSERT_TRUE(list->omnipotentText);
    EXPECT_EQ(list->omnipotentText->text(), "个数:7");
    compose(1, R"({"ret":0,"hero_id":5})");
    EXPECT_EQ(MterialData::omnipotentMaterial->count, 2);
    EXPECT_EQ(list->omnipotentText->text(), "个数:2");
    EXPECT_FALSE(record(1));
    EXPECT_FALSE(stage().find("bg_1"));
    EXPECT_TRUE(stage().find("bg_2"));
    // No gold in the answer: the gold shown stays.
    EXPECT_EQ(UserData::userInfo.gold(), 5000);
    screenshot("hero_fragments_composed.png");
}

// The record is complete at 50 of 50, so only the gold stands in the way: 8000 asked and 5000
// held. It is tested before the question, so no dialog appears.
TEST_F(HeroMaterialJoinScrollTest, TooLittleGoldAsksNothingAndSendsNothing) {
    fragments({{1, "WhiteHorse", 50, 50, 8000}}, 0);
    open();
    tapRecord(1);
    EXPECT_FALSE(dialog("selectDialog"));
    EXPECT_TRUE(hinted(LangManager::lang("not_enough_gold")));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(composes().empty());
}

TEST_F(HeroMaterialJoinScrollTest, AFullRosterOffersCapacityFirst) {
    fragments({{1, "WhiteHorse", 50, 50}}, 0);
    // With a limit of 0 even an empty roster counts as full.
    UserData::userInfo.hero_max = 0;
    UserData::userInfo.setMoney(100);
    // The offer behind the capacity dialog: five places for 20, with 100 in hand to pay for it.
    auto offer = std::make_shared<ShopBuyModel>();
    offer->code = "hero_max";
    offer->value = 5;
    offer->money = 20;
    UserData::shopBuyInfo.emplace().push_back(offer);
    open();

    // The roster is tested only after the composition has been accepted, so two dialogs follow
    // each other. Declining the second must send nothing and free the window for another try.
    tapRecord(1);
    press("selectDialog", true);
    ASSERT_TRUE(dialog("showExpandDialog"));
    EXPECT_TRUE(testing_support::dialogMessage(home(), "showExpandDialog").starts_with(LangManager::lang("hero_camp_is_full")));
    press("showExpandDialog", false);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(composes().empty());

    tapRecord(1);
    press("selectDialog", true);
    press("showExpandDialog", true);
    // Buying capacity is a request of its own. Once it is answered the limit becomes 0 + 5 = 5 and
    // the composition goes out without another tap.
    const auto bought = requestsFor(http(), "add");
    ASSERT_EQ(bought.size(), 1u);
    ASSERT_TRUE(http().complete(bought[0].id, R"({"ret":0})"));
    seconds(0.3);
    EXPECT_EQ(UserData::userInfo.hero_max, 5);
    ASSERT_EQ(composes().size(), 1u);
}

TEST_F(HeroMaterialJoinScrollTest, WithNoRecordsOnlyTheCueShows) {
    fragments({}, 9);
    open();
    // Nine universal fragments are held, yet their panel stays away, as there is no record to use
    // them on.
    EXPECT_FALSE(stage().find("omnipotentPanel"));
    EXPECT_FALSE(list->omnipotentText);
    ASSERT_TRUE(list->dec);
    EXPECT_EQ(list->dec->text(), LangManager::lang("fragmen_des"));
    // One line: broken, it left its last character alone on the next.
    EXPECT_EQ(list->dec->layout().lineTexts().size(), 1u) << list->dec->layout().lineTexts().back();
}

TEST_F(HeroMaterialJoinScrollTest, TheRowShowsTheFragmentsAndNamesItsTouchAreas) {
    fragments({{1, "WhiteHorse", 30, 30, 8000}, {2, "Pigsy", 3, 10}}, 0);
    open();
    struct Row {
        int id;
        std::string name, cost, progress, stamp;
    };
    // The first row costs more than the player's gold and is still shown complete, as the progress
    // counts fragments alone. The second has the default cost of 1000.
    for (const Row& r : {Row{1, "白龙马", "合成费用:8000", LangManager::lang("progress") + "30/30", "印章_可合成"},
                         Row{2, "猪八戒", "合成费用:1000", LangManager::lang("progress") + "3/10", "印章_未集齐"}}) {
        SCOPED_TRACE(r.id);
        const std::string id = std::to_string(r.id);
        auto area = stage().find("bg_" + id);
        ASSERT_TRUE(area);
        // Texts are looked for inside this row only, so a match in the other row cannot pass for
        // it.
        auto* row = area->parent();
        EXPECT_TRUE(testing_support::showsText(*row, r.name));
        EXPECT_TRUE(testing_support::showsText(*row, r.cost));
        EXPECT_TRUE(testing_support::showsText(*row, r.progress));
        EXPECT_EQ(stage().findAll("bg_" + id).size(), 2u);  // the area and the stamp
        EXPECT_TRUE(stage().find("head" + id));
    }
}

TEST_F(HeroMaterialJoinScrollTest, TheUniversalRecordDrawsABlankRow) {
    FragmentListItem row;
    auto f = std::make_shared<FragmentModel>();
    f->id = 9;
    f->code = std::string(R::TX_OMNIPOTENT);
    // Drawn directly, without a window. std::any keeps the exact type put into it, so the payload
    // must be the shared pointer to a FragmentModel and not the model itself.
    row.drawSelf({"9", std::any(f)});
    ASSERT_TRUE(row.hitArea());
    // Without a name the area cannot be found as a record's row, though it still exists.
    EXPECT_TRUE(row.hitArea()->name().empty());
    EXPECT_FALSE(row.stamp());
    EXPECT_EQ(row.container->numChildren(), 2);
}

TEST_F(HeroMaterialJoinScrollTest, TheListKeepsItsPageAndTheTabsLeadToTheCamp) {
    std::vector<Record> many;
    // Enough records for more than one page, so that there is a page to turn to.
    for (int id = 1; id <= 25; ++id) many.push_back({id, "Pigsy", 1, 10});
    fragments(many, 0);
    open();
    // A drag of 120 to the left in steps of 20, then a pause for the page to settle.
    stage().press({500, 500});
    for (int x = 480; x >= 380; x -= 20) stage().move({static_cast<float>(x), 500});
    stage().release({380, 500});
    seconds(0.6);
    EXPECT_EQ(list->currentPage, 1);
    ASSERT_TRUE(stage().tapOn("tx_fenjie"));
    seconds(0.5);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROHOMESELL);
    // The page is kept in a static member, so it outlives the window and the next open() starts on
    // it again.
    EXPECT_EQ(HeroMaterialJoinScroll::keepCurrentPanel, 1);
    open();
    EXPECT_EQ(list->currentPage, 1);
    ASSERT_TRUE(stage().tapOn("tx_tuandui"));
    seconds(0.5);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_MYTEAM);
    open();
    ASSERT_TRUE(stage().tapOn("tx_back"));
    frames(2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HOME);
}
