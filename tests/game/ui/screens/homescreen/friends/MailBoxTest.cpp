// The mailbox window against the scripted transport: its loading chain, the rows, the message panel
// with reading, tags, answer and the buttons of each kind of mail, deleting, taking every attachment
// kind, and the poll's redraw; screenshots of the list and of each panel.

#include "ui/screens/homescreen/friends/MailBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/EmailData.h"
#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/BuddhaBeads.h"
#include "dataclass/MailModel.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/EquipFixtures.h"
#include "support/FriendTestEnv.h"
#include "support/GameProbe.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/friends/EditMail.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/friends/MailBoxScroll.h"
#include "utils/LangManager.h"
#include "utils/ResetRegistry.h"

namespace {

using engine::Json;

// Builds one mail as the server sends it. A senderId of 0 makes a system mail, with issystem 1 and
// an empty sender name; other ids give a player mail from 八戒. The defaults leave type and value
// empty, which stands for a mail without an attachment, and taken starts at 0. So mailRow(7, 0, 0,
// 20) is an unread system mail of the 20th.
Json mailRow(int cid, int senderId, int isread, int day, const std::string& type = "", const std::string& value = "",
             const std::string& title = "标题", const std::string& content = "正文") {
    return Json{{"content", content}, {"issystem", senderId == 0 ? 1 : 0},
                {"email_type", type}, {"id", cid},
                {"title", title},     {"image", "SonGoku"},
                {"send_time", "2026-12-" + std::to_string(day) + " 10:00:00"},
                {"taken", 0},         {"sender_id", senderId},
                {"isread", isread},   {"value", value},
                {"sender", senderId == 0 ? "" : "八戒"}};
}

// Drives the real window through taps on the stage and answers its requests by action name. The
// stores behind it are static, so a test changes them directly and the window sees the change when
// it next reads them. Tests speak of mails by server id (cid); the helpers turn that into the
// local id that names the nodes.
class MailBoxTest : public testing_support::FriendTestEnv {
protected:
    // The base set-up runs first, then the stores are filled. emplace() leaves a store present but
    // empty, which counts as loaded, while reset() in the first test makes it absent. The amounts
    // are the baselines of later sums: 5000 gold, 100 money and a hero capacity of 20.
    void SetUp() override {
        FriendTestEnv::SetUp();
        // Every store an attachment goes into is loaded: the chain asks nothing.
        UserData::baseVit.emplace();
        VitData::baseVitDatas.emplace();
        VitData::userVit.emplace();
        // These are the two codes the vit mail carries. The taking test reads the received amount
        // back from the green_elixir entry made here.
        for (const char* code : {"green_elixir", "Relics"}) {
            auto bead = std::make_shared<BuddhaBeads>();
            bead->code = code;
            VitData::baseVitDatas->put(code, bead);
        }
        testing_support::installEquipTable();
        UserData::userEquip.emplace();
        UserData::FragmentDatasArr.emplace();
        // The warehouse is marked as loaded by this flag as well as by its model. The loading test
        // clears the flag alone, and that is enough to have the warehouse asked for again.
        PrisonerData::isLoaderUserWarehouse = true;
        UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
        auto offer = std::make_shared<ShopBuyModel>();
        offer->code = "hero_max";
        offer->value = 5;
        offer->money = 10;
        UserData::shopBuyInfo.emplace({offer});
        UserData::userInfo.hero_max = 20;
        UserData::userInfo.setGold(5000);
        UserData::userInfo.setMoney(100);
        UserData::heroDatas.emplace();
        UserData::emailArr.emplace();
    }
    // Replaces the whole mail list and feeds the rows through EmailData, which gives each mail its
    // local id. Call it before openMailbox(): a window that is already open does not pick up the
    // new list by itself.
    static void mails(const std::vector<Json>& rows) {
        UserData::emailArr.emplace();
        EmailData::addEmails(Json(rows));
    }
    // The local id of the mail with that server id.
    static int local(int cid) {
        // Gives -1 for a server id that is not in the list, for example after a delete. The list
        // itself must exist, since it is dereferenced unchecked.
        for (const auto& m : *UserData::emailArr)
            if (m->cid == cid) return m->id;
        return -1;
    }
    void openMailbox() {
        openWindow(R::WINDOW_STATUS_MAILBOX);
        seconds(0.5);
    }
    std::shared_ptr<MailBox> window() const { return std::dynamic_pointer_cast<MailBox>(home()->currentWindow); }
    // Null when the current window is not the mailbox. row() and most tests dereference the result
    // directly, so the mailbox has to be open before they run.
    std::shared_ptr<MailBoxScroll> list() const {
        auto w = window();
        return w ? w->list : nullptr;
    }
    // The assertion leaves just this helper when the node is missing; the calling test carries on,
    // so later failures there may be a consequence of this one.
    void tapName(const std::string& name) {
        ASSERT_TRUE(stage().tapOn(name)) << name;
        frames(2);
    }
    // A panel button: the rows' pictures of the same name lie beneath the panel.
    void tapButton(std::string_view name) {
        // Looks for the button among the window's own children and taps the centre of its picture
        // by position. Tapping by name could hit a row's picture instead. A button without a
        // bgImage fails here because the position is taken from it.
        auto button = window() ? std::dynamic_pointer_cast<UIButton>(window()->getChildByName(name)) : nullptr;
        ASSERT_TRUE(button && button->bgImage) << name;
        stage().tap(testing_support::TestStage::centreOf(*button->bgImage));
        frames(2);
    }
    void openMail(int cid) {
        // A row's background is named "bg_" plus the local id, so the row must be on the current
        // page and inside the visible area for the tap to reach it. The short wait lets the panel
        // appear.
        tapName("bg_" + std::to_string(local(cid)));
        seconds(0.2);
    }
    // The panel is a child of the window and not of the list, which is why it can stay open while
    // the list redraws its rows. A null result serves the tests as the sign that it is closed.
    std::shared_ptr<GameObject> panel() const {
        auto w = window();
        return w ? w->getChildByName(MailBoxScroll::kPanelName) : nullptr;
    }
    // The panel's buttons hang on the window beside the panel, not inside it. A test of closing
    // therefore checks the buttons as well as panel().
    bool hasButton(std::string_view name) const {
        auto w = window();
        return w && std::dynamic_pointer_cast<UIButton>(w->getChildByName(name));
    }
    // A missing panel, a missing field and an empty text all give "", so a test should assert
    // panel() before it compares texts.
    std::string panelText(const std::string& node) const {
        auto p = panel();
        if (!p) return "";
        auto field = std::dynamic_pointer_cast<engine::TextField>(p->container->getChildByName(node));
        return field ? field->text() : "";
    }
    // The row node carries the bare local id as its name, while its background has the prefix
    // "bg_" and its delete button "del". Null means the mail has no row on the current page.
    std::shared_ptr<engine::Sprite> row(int cid) const {
        for (const auto& r : list()->itemArr)
            if (r->name() == std::to_string(local(cid))) return r;
        return nullptr;
    }
    size_t openCount(std::string_view action) const { return open(action); }
    // Answers the open requests of the action and lets the loading dialog go.
    void reply(std::string_view action, const std::string& body) {
        // Exactly one request must be waiting: none, or a second one sent by mistake, fails here.
        ASSERT_EQ(answer(action, body), 1) << action;
        seconds(0.5);
    }
};

}  // namespace

TEST_F(MailBoxTest, TheListLoadsEveryStoreOneAfterTheOtherBeforeTheMail) {
    // Undoes the loading done in SetUp. A store left filled would have its request skipped, and
    // the step that waits for it below would find nothing to answer.
    UserData::baseVit.reset();
    UserData::userEquip.reset();
    UserData::FragmentDatasArr.reset();
    PrisonerData::isLoaderUserWarehouse = false;
    UserData::shopBuyInfo.reset();
    UserData::emailArr.reset();
    EmailData::isGetEmail = false;
    // Set on purpose before the window opens, so that the check after openMailbox() can tell that
    // the list cleared it.
    MainData::isTimeDelayed = true;
    openMailbox();
    EXPECT_FALSE(MainData::isTimeDelayed) << "creating the list lets the latch go";
    struct Step {
        const char* action;
        std::string body;
    };
    const Step steps[] = {
        {"vit", R"({"ret":0,"item":[]})"},
        {"equip", R"({"ret":0,"item":[{"id":1,"code":"Sword","count":1}]})"},
        {"hero_material", R"({"ret":0,"item":[]})"},
        {"user_warehouse", R"({"ret":0,"item":{"exp":10,"peento1":1}})"},
        {"shop", R"({"ret":0,"item":[{"code":"hero_max","id":1,"money":10,"value":5,"type":1}]})"},
        {"get", "{\"ret\":0,\"item\":[" + mailRow(7, 0, 0, 20).dump() + "]}"},
    };
    // The array is in the order the requests must come. At "shop", for example, "equip" has
    // nothing open because it is already answered and "get" because it is not yet sent. The list
    // stays unbuilt until the last answer, and the two frames after an answer let the next request
    // go out.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        EXPECT_FALSE(list()->built());
        for (const auto& other : steps)
            if (&other != &step) {
                EXPECT_EQ(openCount(other.action), 0u) << "only one step asks at a time: " << other.action;
            }
        ASSERT_EQ(answer(step.action, step.body), 1);
        frames(2);
    }
    seconds(0.2);
    ASSERT_TRUE(list()->built());
    EXPECT_EQ(list()->itemArr.size(), 1u);
    EXPECT_TRUE(UserData::userEquip && UserData::userWarehouseDatas && UserData::shopBuyInfo);
}

TEST_F(MailBoxTest, AnEmptyMailboxShowsItsTextAndARedrawKeepsIt) {
    openMailbox();
    EXPECT_TRUE(shows(LangManager::lang("no_email")));
    ASSERT_TRUE(list());
    // built() stays false for an empty mailbox even though loading is over, so it tells whether
    // rows were made and not whether the data has arrived.
    EXPECT_FALSE(list()->built());
    EXPECT_TRUE(list()->itemArr.empty());
    // New mail meanwhile shows when the window is opened again.
    mails({mailRow(1, 0, 0, 20)});
    list()->againShow();
    frames(2);
    EXPECT_TRUE(shows(LangManager::lang("no_email")));
    EXPECT_TRUE(list()->itemArr.empty());
    screenshot("mailbox_empty.png");
    // Going home drops the window together with its list. The next opening makes a new list that
    // reads the mails afresh, which againShow() on the empty one did not do.
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(2);
    openMailbox();
    EXPECT_EQ(list()->itemArr.size(), 1u);
}

TEST_F(MailBoxTest, RowsShowTheSenderTheTimeAndTheUnreadBadge) {
    // The three rows cover an unread system mail, a read player mail and an unread player mail, so
    // the badge and the system icon can be told apart: mail 1 has both, mail 2 neither.
    mails({mailRow(1, 0, 0, 20), mailRow(2, 5, 1, 19), mailRow(3, 6, 0, 18)});
    openMailbox();
    ASSERT_TRUE(list()->built());
    EXPECT_EQ(window()->getChildByName("btn_infobox"), list());
    ASSERT_EQ(list()->itemArr.size(), 3u);
    EXPECT_EQ(list()->pageCount, 1);
    const auto system = row(1);
    ASSERT_TRUE(system);
    EXPECT_TRUE(testing_support::showsText(*system, LangManager::lang("system_mail")));
    EXPECT_TRUE(testing_support::showsText(*system, "2026-12-20 10:00:00"));
    EXPECT_TRUE(system->getChildByName(std::string(R::UI_SYSTEM_EMAIL_ICON)));
    EXPECT_TRUE(system->getChildByName("newContent"));
    EXPECT_TRUE(system->getChildByName("del" + std::to_string(local(1))));
    EXPECT_TRUE(testing_support::showsText(*row(2), "八戒"));
    EXPECT_FALSE(row(2)->getChildByName("newContent"));
    EXPECT_FALSE(row(2)->getChildByName(std::string(R::UI_SYSTEM_EMAIL_ICON)));
    screenshot("mailbox.png");

    // Many pages: twenty rows a page.
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(2);
    std::vector<Json> many;
    // 25 mails at 20 a page give two pages. itemArr holds the rows of the current page, hence 20
    // and not 25 below.
    for (int i = 1; i <= 25; ++i) many.push_back(mailRow(100 + i, 5, 1, 1 + i % 28));
    mails(many);
    openMailbox();
    EXPECT_EQ(list()->pageCount, 2);
    EXPECT_EQ(list()->itemArr.size(), 20u);
}

// Opening an unread mail sends "read" and holds both the global latch and the list's isEnter until
// the answer comes. The answer releases them, removes the badge and sets isread in the data.
TEST_F(MailBoxTest, OpeningAnUnreadMailReadsItOnceAndTheRowKeepsItsPlace) {
    mails({mailRow(41, 5, 0, 20, "", "", "问候", "你好"), mailRow(42, 0, 0, 19)});
    openMailbox();
    const std::vector<int> before{local(41), local(42)};
    openMail(41);
    ASSERT_TRUE(panel());
    EXPECT_EQ(panelText("mailTitle"), "问候");
    EXPECT_EQ(panelText("mailContent"), "你好");
    EXPECT_TRUE(hasButton(R::UI_DELETE_MAIL));
    EXPECT_TRUE(hasButton(R::UI_TX_CLOSE));
    EXPECT_TRUE(hasButton(R::UI_BG_BIGPIC)) << "player mail can be answered";
    EXPECT_FALSE(hasButton(R::UI_BTN_GET)) << "no attachment, no get button";
    ASSERT_EQ(sent("read").size(), 1u);
    EXPECT_EQ(sent("read")[0]["id"], "41");
    EXPECT_EQ(sent("read")[0]["issystem"], "0");
    EXPECT_TRUE(MainData::isTimeDelayed);
    EXPECT_TRUE(list()->isEnter);

    // The panel's dark layer takes every touch: the rows and the back button answer nothing.
    stage().tap({100, 120 + 320});
    frames(2);
    EXPECT_EQ(sent("read").size(), 1u);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_MAILBOX);

    reply("read", R"({"ret":0})");
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_FALSE(list()->isEnter);
    EXPECT_FALSE(row(41)->getChildByName("newContent"));
    EXPECT_EQ(EmailData::find(local(41))->isread, 1);
    // Mail 41 is now read and 42 still unread, so a sort that puts unread mail first would swap
    // them. The comparison by local id would show it.
    EXPECT_EQ((std::vector<int>{UserData::emailArr->at(0)->id, UserData::emailArr->at(1)->id}), before)
        << "reading never sorts the list again";
    tapButton(R::UI_TX_CLOSE);
    EXPECT_FALSE(panel());
    EXPECT_FALSE(hasButton(R::UI_DELETE_MAIL));

    openMail(41);
    EXPECT_EQ(sent("read").size(), 1u) << "a read mail sends nothing";
    // Answering hands the sender to the compose window.
    tapButton(R::UI_BG_BIGPIC);
    EXPECT_EQ(EditMail::senderName, "八戒");
    EXPECT_EQ(EditMail::sendId, 5);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_EDITMAIL);
}

TEST_F(MailBoxTest, ASystemMailsPanelHasNoAnswerAndItsTagsAreReplacedOnce) {
    // Only the first occurrence of a tag is replaced, so the second {white} and the second {gold}
    // stay as they are. In the content of this gold mail {gold} stands for the amount, 500, while
    // {blue} becomes its colour name.
    mails({mailRow(51, 0, 0, 20, "gold", "500", "{white}Sword and {white}Shield", "得{gold}金币，{gold}与{blue}")});
    MainData::isTimeDelayed = true;
    openMailbox();
    // Creating the list has just released the latch, so it has to be set again to be held at the
    // moment the mail is opened.
    MainData::isTimeDelayed = true;
    openMail(51);
    ASSERT_TRUE(panel());
    EXPECT_EQ(panelText("mailTitle"), "【白色】Sword and {white}Shield");
    EXPECT_EQ(panelText("mailContent"), "得500金币，{gold}与【蓝色】");
    EXPECT_FALSE(hasButton(R::UI_BG_BIGPIC));
    EXPECT_TRUE(hasButton(R::UI_DELETE_MAIL));
    EXPECT_TRUE(hasButton(R::UI_TX_CLOSE));
    EXPECT_TRUE(hasButton(R::UI_BTN_GET));
    EXPECT_FALSE(list()->isEnter) << "a system mail's panel is open at once";
    EXPECT_TRUE(sent("read").empty()) << "the latch is held elsewhere: no read this time";
    EXPECT_EQ(EmailData::find(local(51))->isread, 0);

    // Get waits for the read answer: nothing happens on an unread mail.
    MainData::isTimeDelayed = false;
    // The mail is still unread because its read request was never sent. The tap must stop before
    // it takes the latch, and it must not show the hint meant for mail already taken.
    tapButton(R::UI_BTN_GET);
    EXPECT_TRUE(sent("taken").empty());
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_FALSE(shows(LangManager::lang("get_mail_cease")));
}

TEST_F(MailBoxTest, ATouchThatMovesOpensNothing) {
    mails({mailRow(61, 5, 1, 20)});
    openMailbox();
    const auto target = stage().find("bg_" + std::to_string(local(61)));
    ASSERT_TRUE(target);
    const auto box = target->getBounds(nullptr);
    const engine::Point at{box.x + 60, box.y + 60};
    // One move of exactly 16 px to the side and one of 16 px down; either axis alone is enough to
    // turn the touch into a drag. The 15 px move after the loop is the largest whole step that
    // still opens the mail.
    for (const engine::Point to : {engine::Point{at.x + 16, at.y}, engine::Point{at.x, at.y + 16}}) {
        stage().press(at);
        stage().move({(at.x + to.x) / 2, (at.y + to.y) / 2});
        stage().move(to);
        stage().release(to);
        // Waits longer than the 0.2 seconds a panel normally gets, so that one opening late would
        // still be caught.
        seconds(1);
        EXPECT_FALSE(panel());
    }
    stage().press(at);
    stage().move({at.x + 15, at.y});
    stage().release({at.x + 15, at.y});
    seconds(0.2);
    EXPECT_TRUE(panel()) << "less than 16 px is a tap";
}

TEST_F(MailBoxTest, DeletingFromTheRowAndFromThePanel) {
    mails({mailRow(71, 5, 1, 20), mailRow(72, 5, 1, 19)});
    openMailbox();
    tapName("del" + std::to_string(local(71)));
    EXPECT_EQ(dialogText("selectDialog"), LangManager::lang("isdelete"));
    tapDialog("selectDialog", "combtncancel_");
    EXPECT_TRUE(sent("delete").empty());

    tapName("del" + std::to_string(local(71)));
    tapDialog("selectDialog", "combtnok_");
    ASSERT_EQ(sent("delete").size(), 1u);
    EXPECT_EQ(sent("delete")[0]["id"], "71");
    // The list remembers the local id of the mail being deleted, while the request above carries
    // the server id, 71.
    EXPECT_EQ(list()->_id, local(71));
    EXPECT_TRUE(MainData::isTimeDelayed);
    reply("delete", R"({"ret":0})");
    seconds(0.2);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(shows(LangManager::lang("emial_delete_success")));
    EXPECT_EQ(UserData::emailArr->size(), 1u);
    EXPECT_EQ(list()->itemArr.size(), 1u);

    // From the panel under a held latch: the panel closes all the same and nothing is sent.
    openMail(72);
    // With the latch held the confirmed delete sends no request, so the mail stays in the list and
    // the count of sent deletes remains 1.
    MainData::isTimeDelayed = true;
    tapButton(R::UI_DELETE_MAIL);
    tapDialog("selectDialog", "combtnok_");
    EXPECT_FALSE(panel());
    EXPECT_EQ(sent("delete").size(), 1u);
    EXPECT_EQ(UserData::emailArr->size(), 1u);

    // The last one: the list shows its text.
    MainData::isTimeDelayed = false;
    openMail(72);
    tapButton(R::UI_DELETE_MAIL);
    tapDialog("selectDialog", "combtnok_");
    EXPECT_FALSE(panel());
    reply("delete", R"({"ret":0})");
    seconds(0.3);
    EXPECT_TRUE(UserData::emailArr->empty());
    EXPECT_TRUE(shows(LangManager::lang("no_email")));
}

TEST_F(MailBoxTest, TakingEveryKindIntoItsStoreOnce) {
    testing_support::setBag({{1, "Eyebrow", 1}});
    UserData::userWarehouseDatas->peento1 = 2;
    // These mails are already read, so opening them sends nothing and the get button works at
    // once. The vit, equip and warehouse values list code:count pairs separated by semicolons.
    mails({mailRow(1, 0, 1, 20, "gold", "500"), mailRow(2, 0, 1, 19, "money", "20"),
           mailRow(3, 0, 1, 18, "exp", "300"), mailRow(5, 0, 1, 16, "vit", "green_elixir:2;Relics:1"),
           mailRow(6, 0, 1, 15, "equip", "Sword:2;Eyebrow:1"),
           mailRow(7, 0, 1, 14, "warehouse", "peento1:3;sapodilla:2;Peento2:5")});
    openMailbox();
    struct Case {
        int cid;
        const char* shot;
    };
    for (const Case c : {Case{1, "mail_panel_gold.png"}, Case{2, "mail_panel_money.png"}, Case{3, "mail_panel_exp.png"},
                         Case{5, "mail_panel_vit.png"}, Case{6, "mail_panel_equip.png"},
                         Case{7, "mail_panel_warehouse.png"}}) {
        SCOPED_TRACE(c.cid);
        // The lower rows lie below the clip: opened as a tap on them would.
        list()->openMail(local(c.cid));
        frames(2);
        ASSERT_TRUE(hasButton(R::UI_BTN_GET));
        screenshot(c.shot);
        tapButton(R::UI_BTN_GET);
        ASSERT_EQ(open("taken"), 1u);
        EXPECT_EQ(sent("taken").back()["id"], std::to_string(c.cid));
        EXPECT_EQ(sent("taken").back()["issystem"], "1");
        // A second tap while the answer is awaited sends nothing.
        tapButton(R::UI_BTN_GET);
        EXPECT_EQ(open("taken"), 1u);
        reply("taken", R"({"ret":0})");
        EXPECT_FALSE(MainData::isTimeDelayed);
        EXPECT_EQ(EmailData::find(local(c.cid))->taken, 1);
        auto get = std::dynamic_pointer_cast<UIButton>(window()->getChildByName(R::UI_BTN_GET));
        ASSERT_TRUE(get);
        EXPECT_TRUE(get->container->filter()) << "the get button turns grey";
        EXPECT_TRUE(shows(LangManager::lang("get_mail_success")));
        // Taken: a hint, nothing sent.
        seconds(2);
        tapButton(R::UI_BTN_GET);
        // A taken mail is turned away before the latch is touched, so the hint leaves the latch
        // free for the next case in the loop.
        EXPECT_EQ(open("taken"), 0u);
        EXPECT_TRUE(shows(LangManager::lang("get_mail_cease")));
        EXPECT_FALSE(MainData::isTimeDelayed);
        tapButton(R::UI_TX_CLOSE);
        seconds(2);
    }
    // Each total is the starting amount plus the attachment, once: gold 5000 + 500, money 100 +
    // 20, Eyebrow 1 + 1, peento1 2 + 3. The mail's "Peento2" with a capital P does not match the
    // field peento2, which stays 0.
    EXPECT_EQ(UserData::userInfo.gold(), 5500);
    EXPECT_EQ(UserData::userInfo.money(), 120);
    EXPECT_EQ(UserData::userWarehouseDatas->exp, 300);
    EXPECT_EQ(VitData::baseVitDatas->get("green_elixir")->count, 2);
    EXPECT_EQ(testing_support::heldCount("Sword"), 2);
    EXPECT_EQ(testing_support::heldCount("Eyebrow"), 2);
    EXPECT_EQ(UserData::userWarehouseDatas->peento1, 5);
    EXPECT_EQ(UserData::userWarehouseDatas->sapodilla, 2);
    EXPECT_EQ(UserData::userWarehouseDatas->peento2, 0);

    // Reopened, a taken mail's get button is grey from the start.
    openMail(1);
    auto get = std::dynamic_pointer_cast<UIButton>(window()->getChildByName(R::UI_BTN_GET));
    ASSERT_TRUE(get);
    EXPECT_TRUE(get->container->filter());
}

TEST_F(MailBoxTest, AHeroMailAsksTheRosterCapacityForItsHeroesOnly) {
    // Nineteen heroes leave one place under the capacity of 20. Mail 4 brings two heroes, 21 in
    // all, and needs the expand dialog; mail 9 brings none and passes.
    for (int i = 0; i < 19; ++i) {
        auto h = std::make_shared<Hero>();
        h->use_count = -1;
        h->u_id = std::to_string(i + 1);
        UserData::heroDatas->push_back(h);
    }
    // An entry whose last field is -2 is a fragment and is not counted. In mail 4 SonGoku (-1) and
    // TangMonk (3) count one each and WhiteHorse (-2) does not, so heroNum is 2.
    mails({mailRow(4, 0, 1, 20, "hero", "SonGoku:1:2:-1,TangMonk:1:1:3,WhiteHorse:1:1:-2"),
           mailRow(9, 0, 1, 19, "hero", "WhiteHorse:1:1:-2,Omnipotent:1:1:-2")});
    openMailbox();
    openMail(4);
    EXPECT_EQ(list()->heroNum, 2);
    screenshot("mail_panel_hero.png");
    tapButton(R::UI_BTN_GET);
    EXPECT_TRUE(sent("taken").empty()) << "19 + 2 heroes pass a capacity of 20 only after a step is bought";
    ASSERT_TRUE(dialog("showExpandDialog"));
    EXPECT_NE(dialogText("showExpandDialog").find("领取英雄个数超出英雄馆空间。"), std::string::npos);
    tapDialog("showExpandDialog", "combtncancel_");
    EXPECT_FALSE(MainData::isTimeDelayed) << "cancelling lets the latch go";
    EXPECT_TRUE(sent("taken").empty());
    tapButton(R::UI_TX_CLOSE);

    // Opened again the count is the same; all fragments ask for no room.
    openMail(4);
    // The count starts anew at each opening; a running sum would show 4 here and would not fall to
    // 0 for mail 9.
    EXPECT_EQ(list()->heroNum, 2);
    tapButton(R::UI_TX_CLOSE);
    openMail(9);
    EXPECT_EQ(list()->heroNum, 0);
    tapButton(R::UI_BTN_GET);
    EXPECT_EQ(open("taken"), 1u) << "no hero to make room for: the request goes out at once";
    // For heroes the answer brings its own value, each entry with a number in front of the code.
    // These are fragments, so the roster still has 19 entries afterwards.
    reply("taken", R"({"ret":0,"email_type":"hero","value":"3:WhiteHorse:1:1:-2,4:Omnipotent:1:1:-2"})");
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(UserData::heroDatas->size(), 19u);
}

TEST_F(MailBoxTest, APollRedrawsTheRowsUnderAnOpenPanel) {
    mails({mailRow(81, 5, 0, 20)});
    openMailbox();
    openMail(81);
    ASSERT_TRUE(panel());
    // The read request is left unanswered so that the latch is held while the poll's answer comes
    // in. That lets the test see that the poll neither waits for the latch nor releases it.
    ASSERT_TRUE(MainData::isTimeDelayed) << "the read request waits";
    EmailData::updateEmail();
    answer("email_new", "{\"ret\":0,\"item\":[" + mailRow(82, 0, 0, 21).dump() + "]}");
    seconds(0.2);
    EXPECT_EQ(list()->itemArr.size(), 2u);
    EXPECT_TRUE(panel()) << "the panel stays over the new rows";
    EXPECT_TRUE(MainData::isTimeDelayed) << "the poll leaves the latch as it was";
    // A higher child index is drawn later, so the panel must come after the list's mask layer or
    // the new rows would cover it.
    const auto panelIndex = window()->container->getChildIndex(panel()->container.get());
    EXPECT_LT(window()->container->getChildIndex(list()->maskLayer.get()), panelIndex);
    // The polled mail is numbered on from the one already held, so its local id is 2.
    EXPECT_EQ(EmailData::find(local(82))->id, 2);
}

TEST_F(MailBoxTest, LeavingKeepsThePageAndOffsetUntilTheNextSignIn) {
    std::vector<Json> rows;
    for (int i = 1; i <= 25; ++i) rows.push_back(mailRow(i, 5, 1, 1 + i % 28));
    mails(rows);
    openMailbox();
    // Held weakly so that the test itself does not keep the window alive; the expiry check below
    // depends on that.
    std::weak_ptr<GameObject> first = window();
    stage().press({500, 400});
    // Drags 200 px to the left in steps of 20 px, which turns from page 0 to page 1. The 25 mails
    // are there to make that second page exist.
    for (int x = 480; x >= 300; x -= 20) stage().move({static_cast<float>(x), 400});
    stage().release({300, 400});
    seconds(1);
    ASSERT_EQ(list()->currentPage, 1);
    tapName("bg_" + list()->itemArr.front()->name());
    seconds(0.2);
    ASSERT_TRUE(panel());
    // Leaves with the panel still open, the harder case for releasing the window: neither it nor
    // the static weak pointer to the list may survive.
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(3);
    EXPECT_TRUE(first.expired()) << "the window and its panel are released";
    EXPECT_TRUE(MailBoxScroll::mailBoxScroll.expired());
    EXPECT_EQ(MailBoxScroll::keepCurrentPanel, 1);
    EXPECT_FALSE(MainData::isPause);
    openMailbox();
    EXPECT_EQ(list()->currentPage, 1);

    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(3);
    // The kept page and offset are static and so outlive the window. Signing in again sets them
    // back to 0, so the next user starts at the first page.
    ResetRegistry::relogin();
    EXPECT_EQ(MailBoxScroll::keepCurrentPanel, 0);
    EXPECT_EQ(MailBoxScroll::keepPrevY, 0);
}
