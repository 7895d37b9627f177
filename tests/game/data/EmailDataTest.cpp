/*
 * Mail is followed from the server's answer to the player's belongings. One fetch per sign-in
 * fills a shared list, a poll adds new mail to it, and both number the mails locally and keep them
 * sorted. The last part applies attachments, each kind going into its own store such as gold, bag
 * or hero roster. Because the list and the stores are static, the fixtures rebuild them, and the
 * time zone is pinned since send times are read as local time.
 */
#include "data/EmailData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/MterialData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/BuddhaBeads.h"
#include "dataclass/FragmentModel.h"
#include "dataclass/MailModel.h"
#include "dataclass/SystemDataModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "support/EquipFixtures.h"
#include "support/RequestTestEnv.h"
#include "support/ScopedTimeZone.h"
#include "support/TableFixtures.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/equip/EquipBase.h"
#include "utils/ResetRegistry.h"

namespace {

using engine::Json;
using testing_support::tableRow;

// A mail row as "get" and "email_new" carry it.
std::string row(int cid, int senderId, int isread, const std::string& sendTime, const std::string& sender = "甲",
                const std::string& type = "", const std::string& value = "") {
    // A sender id of 0 makes the row a system mail; other ids make it a player's. The row is
    // returned as JSON text so that it can be pasted into an answer.
    return Json{{"content", "正文"},   {"issystem", senderId == 0 ? 1 : 0}, {"email_type", type}, {"id", cid},
                {"title", "标题"},     {"image", "SonGoku"},                {"send_time", sendTime}, {"taken", 0},
                {"sender_id", senderId}, {"isread", isread},                {"value", value},      {"sender", sender}}
        .dump();
}

// The rows are joined as raw text without being parsed, so a test can slip in entries that are no
// mail rows, such as 7 or null. With no rows the answer holds an empty array.
std::string items(const std::vector<std::string>& rows) {
    std::string all = R"({"ret":0,"item":[)";
    for (size_t i = 0; i < rows.size(); ++i) all += (i ? "," : "") + rows[i];
    return all + "]}";
}

class EmailDataTest : public testing_support::RequestTestEnv {
protected:
    void SetUp() override {
        RequestTestEnv::SetUp();
        // The sign in a POSIX zone name is reversed: CST-8 lies eight hours ahead of UTC. The
        // expected milliseconds below depend on it.
        tz_ = std::make_unique<testing_support::ScopedTimeZone>("CST-8");
    }
    void TearDown() override {
        tz_.reset();
        RequestTestEnv::TearDown();
    }
    // Local id and server id of each mail, in list order.
    static std::vector<std::pair<int, int>> order() {
        // An absent list and an empty one both give an empty result, so tests that need the
        // difference look at emailArr itself.
        std::vector<std::pair<int, int>> out;
        if (UserData::emailArr)
            for (const auto& m : *UserData::emailArr) out.emplace_back(m->id, m->cid);
        return out;
    }
    // A fetch is known by its action, while a poll carries only a type. The type is compared only
    // when the action is empty, so a request is not counted under both.
    size_t sent(const std::string& actionOrType) {
        size_t n = 0;
        for (const auto& r : http().requests()) {
            auto p = decodeParams(r.body);
            if (p["action"] == actionOrType || (p["action"].empty() && p["type"] == actionOrType)) ++n;
        }
        return n;
    }
    // The answer goes to a waiting request, so this is for states in which getMail really sends
    // one. The counter is held by pointer and must live until the callback has run.
    void fetch(const std::string& body, int* calls = nullptr) {
        EmailData::getMail([calls] {
            if (calls) ++*calls;
        });
        answer(body);
    }
    std::unique_ptr<testing_support::ScopedTimeZone> tz_;
};

}  // namespace

// ---------------------------------------------------------------- records

TEST_F(EmailDataTest, AFetchNumbersTheRowsInOrderAndSortsUnreadFirstThenNewest) {
    int calls = 0;
    // Mail 71 has the newest date but is already read, so it goes last. Of the two unread ones, 73
    // from the 19th comes before 72 from the 18th.
    fetch(items({row(71, 5, 1, "2026-12-20 10:00:00"), row(72, 0, 0, "2026-12-18 09:00:00", "冒名"),
                 row(73, 6, 0, "2026-12-19 08:30:00"), "7", "null", R"("row")"}),
          &calls);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(order(), (std::vector<std::pair<int, int>>{{3, 73}, {2, 72}, {1, 71}}))
        << "ids 1 to 3 in row order; unread before read, newest first; entries that are no rows are passed over";
    const auto system = EmailData::find(2);
    ASSERT_TRUE(system);
    EXPECT_EQ(system->sender, Misc::lang("system_mail")) << "a system mail names no player, whatever its row says";
    EXPECT_EQ(system->send_time, "2026-12-18 09:00:00") << "shown exactly as it came";
    // 09:00 at UTC+8 is 01:00 UTC, given in milliseconds since 1970.
    EXPECT_DOUBLE_EQ(system->time, 1'797'555'600'000.0) << "read as local date and time (here UTC+8)";
    EXPECT_EQ(system->issystem, 1);
    EXPECT_EQ(EmailData::find(1)->sender, "甲");
    EXPECT_EQ(sent("get"), 1u);

    // The second call answers from the list and sends nothing.
    EmailData::getMail([&calls] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(sent("get"), 1u);
}

TEST_F(EmailDataTest, FieldsAreReadOneByOneAndAnUnreadableTimeSortsAsTheOldest) {
    fetch(R"({"ret":0,"item":[
        {"id":"12","isread":"0","sender_id":"9","taken":"1","value":500,"send_time":"soon","title":null},
        {"id":13,"isread":0,"sender_id":9,"send_time":"2026-12-01 00:00:00"},
        {"id":14,"isread":0,"sender_id":9,"send_time":"1969-12-31 23:00:00"}]})");
    // The field stays NaN and only the sorting treats it as 0; comparing NaN directly would give
    // no usable order. The mail of 1969 lies at a negative time and so comes after it.
    EXPECT_EQ(order(), (std::vector<std::pair<int, int>>{{2, 13}, {1, 12}, {3, 14}}))
        << "an unreadable time sorts as time 0, before mail of 1969";
    const auto first = EmailData::find(1);
    EXPECT_TRUE(std::isnan(first->time));
    EXPECT_EQ(first->cid, 12);
    EXPECT_EQ(first->isread, 0);
    EXPECT_EQ(first->taken, 1);
    EXPECT_EQ(first->value, "500");
    EXPECT_EQ(first->title, "null");
    EXPECT_EQ(first->content, "undefined") << "texts as the row converts them";
    EXPECT_EQ(first->email_type, "undefined");
    // The row has a value, but its type is no kind of attachment, and the type decides.
    EXPECT_FALSE(first->hasAttachment());
}

TEST_F(EmailDataTest, FetchAnswersOfEveryShape) {
    struct Case {
        const char* body;
        bool listBefore;
        int expectedSize;  // -1: no list
    };
    // An item that is missing, null, empty text or 0 leaves the list as it was, whether absent or
    // filled. Other values put a new list in its place: an array or object without mails empties a
    // list of one, and a text or number gives an empty list where there was none.
    const Case cases[] = {
        {R"({"ret":0})", false, -1},          {R"({"ret":0,"item":null})", false, -1},
        {R"({"ret":0,"item":""})", false, -1}, {R"({"ret":0,"item":0})", false, -1},
        {R"({"ret":0})", true, 1},            {R"({"ret":0,"item":0})", true, 1},
        {R"({"ret":0,"item":[]})", true, 0},   {R"({"ret":0,"item":{}})", true, 0},
        {R"({"ret":0,"item":"x"})", false, 0}, {R"({"ret":0,"item":5})", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.body) + (c.listBefore ? " with a list" : ""));
        EmailData::resetting();
        UserData::emailArr.reset();
        // Adding mails directly does not count as a fetch, so the getMail below still sends its
        // request even with a list present.
        if (c.listBefore) EmailData::addEmails(Json::parse("[" + row(1, 0, 0, "2026-12-01 00:00:00") + "]"));
        int calls = 0;
        fetch(c.body, &calls);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(UserData::emailArr ? static_cast<int>(UserData::emailArr->size()) : -1, c.expectedSize);
    }
}

TEST_F(EmailDataTest, ASecondCallBeforeTheAnswerReplacesTheWaitingCallback) {
    int first = 0, second = 0;
    // The fetch is marked as done when it is sent, not when it is answered. The second call
    // therefore runs its callback at once, and also takes over the place of the one waiting for
    // the answer, which brings second to 2.
    EmailData::getMail([&first] { ++first; });
    EmailData::getMail([&second] { ++second; });
    EXPECT_EQ(second, 1) << "answered at once, with the list still absent";
    EXPECT_FALSE(UserData::emailArr);
    answer(items({row(1, 0, 0, "2026-12-01 00:00:00")}));
    EXPECT_EQ(first, 0) << "the first caller is never called back";
    EXPECT_EQ(second, 2);
    EXPECT_EQ(sent("get"), 1u);

    // A failed fetch leaves the list absent until the next sign-in.
    ResetRegistry::relogin();
    EmailData::getMail([&first] { ++first; });
    answer(R"({"ret":110,"msg":"error_server"})");
    // A failure runs no callback and does not clear the mark, so the next call returns at once
    // without a list. The two requests counted below are one for each sign-in.
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(UserData::emailArr);
    EmailData::getMail([&first] { ++first; });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(sent("get"), 2u);
}

TEST_F(EmailDataTest, AnAnswerOfAnEarlierSignInChangesNothing) {
    EmailData::getMail();
    // The id is kept so that this request can still be answered after a newer one has gone out.
    const auto old = http().requests().back().id;
    ResetRegistry::relogin();
    EXPECT_FALSE(EmailData::isGetEmail);
    int calls = 0;
    EmailData::getMail([&calls] { ++calls; });
    // The relogin cut the old request off: its answer neither fills the list nor calls back, and
    // the new request goes on waiting for its own.
    answer(old, items({row(1, 0, 0, "2026-12-01 00:00:00")}));
    EXPECT_FALSE(UserData::emailArr) << "the old sign-in's mail never fills the new list";
    EXPECT_EQ(calls, 0);
    answer(items({row(2, 0, 0, "2026-12-01 00:00:00")}));
    EXPECT_EQ(order(), (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(calls, 1);
}

// ---------------------------------------------------------------- the poll

TEST_F(EmailDataTest, PollAnswersOfEveryShape) {
    SystemData::serverTime = 1'766'000'000'123;
    for (const char* body : {R"({"ret":0})", R"({"ret":0,"item":{}})", R"({"ret":0,"item":"x"})",
                             R"({"ret":0,"item":null})"}) {
        SCOPED_TRACE(body);
        // Polls, unlike the fetch, may be repeated freely: each call sends a request of its own,
        // with the server time in milliseconds as text.
        EmailData::updateEmail();
        EXPECT_EQ(lastParams()["type"], "email_new");
        EXPECT_EQ(lastParams()["time"], "1766000000123");
        EXPECT_EQ(lastParams().count("action"), 0u);
        answer(body);
        EXPECT_FALSE(UserData::emailArr) << "no list is started for an answer without mail";
    }
    // Also without a list: its mail starts one.
    EmailData::updateEmail();
    // An array starts the list even when it is empty, whereas the empty object above does not.
    answer(items({}));
    ASSERT_TRUE(UserData::emailArr);
    EXPECT_TRUE(UserData::emailArr->empty());
    EXPECT_FALSE(EmailData::isGetEmail) << "the hub's fetch still goes out";
}

TEST_F(EmailDataTest, APollAfterADeletionNumbersOnFromTheLargestIdAndLeavesTheLatch) {
    fetch(items({row(1, 0, 1, "2026-12-01 00:00:00"), row(2, 0, 1, "2026-12-02 00:00:00"),
                 row(3, 0, 1, "2026-12-03 00:00:00")}));
    // Leaves ids 1 and 3, so a new number taken from the size of the list would clash with 3.
    // Counting on from the largest gives the polled mails 4 and 5.
    EmailData::remove(2);
    MainData::isTimeDelayed = true;
    EmailData::updateEmail();
    // The same mail once more: the client does not compare.
    answer(items({row(9, 5, 0, "2026-11-01 00:00:00"), row(3, 0, 1, "2026-12-03 00:00:00")}));
    // Mail 9 is the oldest but unread, so it leads. The two copies of mail 3 tie on both keys, and
    // the stable sort keeps id 3 before id 5.
    EXPECT_EQ(order(), (std::vector<std::pair<int, int>>{{4, 9}, {3, 3}, {5, 3}, {1, 1}}))
        << "ids go on from the largest; the whole list is sorted again, a tie keeping its place";
    EXPECT_TRUE(MainData::isTimeDelayed) << "the poll does not touch the latch";
}

// ---------------------------------------------------------------- tags

TEST_F(EmailDataTest, OnlyTheFirstOfEachTagIsReplaced) {
    // Each tag is looked for once, so different tags in one text are all replaced, but the second
    // {white} stays.
    EXPECT_EQ(EmailData::replaceTags("{white}Sword and {white}Shield", false), "【白色】Sword and {white}Shield");
    EXPECT_EQ(EmailData::replaceTags("{green}{blue}{purple}{orange}{golden}", false), "【绿色】【蓝色】【紫色】【橙色】【金色】");
    // {gold} is replaced by the given value only when the second argument is true. It does not
    // catch {golden}, which is a colour tag of its own.
    EXPECT_EQ(EmailData::replaceTags("得{gold}金{gold}", true, "500"), "得500金{gold}");
    EXPECT_EQ(EmailData::replaceTags("{gold}{golden}", false), "{gold}【金色】") << "the title keeps {gold}";
}

// ---------------------------------------------------------------- attachments

namespace {

// Gives the player known holdings, so that each expected total below is a starting amount plus
// what the mail brings. The lookups return -1 for something not held, which keeps that apart from
// a count of 0.
class MailAttachmentTest : public testing_support::RequestTestEnv {
protected:
    void SetUp() override {
        RequestTestEnv::SetUp();
        testing_support::installHeroTable({
            tableRow({{"id", "1"}, {"code", "WhiteHorse"}, {"cname", "白龙马"}, {"health_base", "500"},
                      {"damage_base", "100"}, {"level_up_health", "40"}, {"level_up_damage", "5"}}),
            tableRow({{"id", "4"}, {"code", "SonGoku"}, {"cname", "孙悟空"}, {"health_base", "800"},
                      {"damage_base", "150"}, {"level_up_health", "60"}, {"level_up_damage", "10"}}),
        });
        // The hero table and these level rows are in place before the two setup calls that follow,
        // which take no arguments and work from shared state.
        SystemData::systemDataModel = std::make_shared<SystemDataModel>();
        SystemData::systemDataModel->hero_level_type = Json::parse(R"([
            {"level_type": 1, "property": 1, "leadership": 3, "gold": 1000, "level_max": 10},
            {"level_type": 2, "property": 1.5, "leadership": 5, "gold": 3000, "level_max": 20}])");
        Misc::setEvloveInfo();
        HeroData::setPubData();
        testing_support::installEquipTable();
        VitData::baseVitDatas.emplace();
        // Only these three codes exist in the base table; an attachment with another code has
        // nothing to be built from.
        for (const char* code : {"Relics", "green_elixir", "blue_elixir"}) {
            auto bead = std::make_shared<BuddhaBeads>();
            bead->code = code;
            VitData::baseVitDatas->put(code, bead);
        }
        VitData::userVit.emplace();
        auto relics = std::make_shared<BuddhaBeads>();
        relics->code = "Relics";
        relics->count = 1;
        VitData::userVit->push_back(relics);
        UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
        UserData::userWarehouseDatas->exp = 250;
        UserData::userWarehouseDatas->peento1 = 2;
        UserData::userInfo.setGold(5000);
        UserData::userInfo.setMoney(100);
        UserData::heroDatas.emplace();
    }
    static MailModel mail(const std::string& type, const std::string& value) {
        MailModel m;
        m.email_type = type;
        m.value = value;
        return m;
    }
    static int vit(const std::string& code) {
        for (const auto& v : *VitData::userVit)
            if (v->code == code) return v->count;
        return -1;
    }
    static std::shared_ptr<Hero> roster(const std::string& uid) {
        for (const auto& h : *UserData::heroDatas)
            if (h->u_id == uid) return h;
        return nullptr;
    }
    static int fragments(const std::string& code) {
        if (!UserData::FragmentDatasArr) return -1;
        for (const auto& f : *UserData::FragmentDatasArr)
            if (f->code == code) return f->count;
        return -1;
    }
};

}  // namespace

TEST_F(MailAttachmentTest, EveryKindGoesIntoItsStore) {
    auto gold = mail("gold", "500");
    // The amount is taken from the mail, since the answer carries none: 5000 + 500 = 5500. The
    // same call marks the mail as taken.
    EmailData::applyTaken(gold, Json::parse(R"({"ret":0})"));
    EXPECT_EQ(UserData::userInfo.gold(), 5500);
    EXPECT_EQ(gold.taken, 1);

    auto money = mail("money", "20");
    EmailData::applyTaken(money, Json::object());
    EXPECT_EQ(UserData::userInfo.money(), 120);

    auto exp = mail("exp", "300");
    EmailData::applyTaken(exp, Json::object());
    EXPECT_EQ(UserData::userWarehouseDatas->exp, 550);

    // Items are code:count, parted by semicolons. Relics goes from 1 to 1 + 2 = 3, green_elixir is
    // new with 3, and the last two are skipped without spoiling the rest, so the mail still ends
    // up taken.
    auto beads = mail("vit", "Relics:2;green_elixir:3;Nothing:4;blue_elixir");
    EmailData::applyTaken(beads, Json::object());
    EXPECT_EQ(vit("Relics"), 3) << "an owned item grows by the count";
    EXPECT_EQ(vit("green_elixir"), 3) << "a code not owned joins with the count";
    EXPECT_EQ(vit("Nothing"), -1) << "a code the table lacks adds nothing";
    EXPECT_EQ(vit("blue_elixir"), -1) << "an item without its count is skipped";
    EXPECT_EQ(beads.taken, 1);

    testing_support::setBag({{1, "Eyebrow", 1}});
    // The bag starts with one Eyebrow and reaches 1 + 3 = 4, and Sword joins as a second item. An
    // unknown code, a count of 0 and a missing count add no entry, hence the size of 2.
    auto equip = mail("equip", "Sword:2;Eyebrow:3;Unknown:1;Kam:0;Leather");
    EmailData::applyTaken(equip, Json::object());
    EXPECT_EQ(testing_support::heldCount("Sword"), 2) << "two tokens of a code not in the bag: one item of 2";
    EXPECT_EQ(testing_support::heldCount("Eyebrow"), 4);
    EXPECT_EQ(testing_support::heldCount("Unknown"), -1);
    EXPECT_EQ(testing_support::heldCount("Kam"), -1);
    EXPECT_EQ(testing_support::heldCount("Leather"), -1);
    EXPECT_EQ(UserData::userEquip->size(), 2u);

    auto goods = mail("warehouse", "peento1:3;sapodilla:2;Peento2:5;exp:9;phoenix1:abc;phoenix2");
    // peento1 goes from 2 to 5. Codes are matched exactly, and exp keeps the 550 of the earlier
    // mail although the warehouse record has a field of that name.
    EmailData::applyTaken(goods, Json::object());
    const auto& w = *UserData::userWarehouseDatas;
    EXPECT_EQ(w.peento1, 5);
    EXPECT_EQ(w.sapodilla, 2);
    EXPECT_EQ(w.peento2, 0) << "a code written in capitals is no warehouse code";
    EXPECT_EQ(w.exp, 550) << "experience is no good of this kind";
    EXPECT_EQ(w.phoenix1, 0) << "a count that is no number counts 0";
    EXPECT_EQ(goods.taken, 1);

    auto nothing = mail("letter", "500");
    // A type that is no attachment changes no store and leaves the mail untaken.
    EmailData::applyTaken(nothing, Json::object());
    EXPECT_EQ(nothing.taken, 0);
    EXPECT_EQ(UserData::userInfo.gold(), 5500);
}

TEST_F(MailAttachmentTest, HeroesComeWithTheServersIdsAndRentsStaySeparate) {
    // A rented hero with the same code, level and quality as one in the mail, to show that rents
    // are not merged.
    auto rented = std::make_shared<Hero>();
    rented->code = "SonGoku";
    rented->u_id = "r_50";
    rented->level = 1;
    rented->level_type = 1;
    rented->use_count = 3;
    UserData::heroDatas->push_back(rented);
    UserData::FragmentDatasArr.emplace();

    // Fields are code, level, quality and use. A use of -1 is an owned hero, a positive one a rent
    // with that many uses, and -2 a fragment, which is why two of these three count as heroes.
    auto heroes = mail("hero", "SonGoku:5:2:-1,SonGoku:1:1:3,WhiteHorse:1:1:-2");
    EXPECT_EQ(EmailData::heroNum(heroes.value), 2);
    // The answer repeats the list with the server's id in front, and heroes are built from it and
    // not from the mail. Id 123 becomes u_id "123" for the owned hero, while 124 becomes "r_124"
    // for the rented one. Fragments come with id 0.
    EmailData::applyTaken(heroes, Json::parse(R"({"ret":0,"email_type":"hero",
        "value":"123:SonGoku:5:2:-1,124:SonGoku:1:1:3,0:WhiteHorse:1:1:-2,0:Omnipotent:1:1:-2,125:Nobody:1:1:-1,126:SonGoku:1:1,127:SonGoku:1:1:0"})"));
    EXPECT_EQ(heroes.taken, 1);
    const auto owned = roster("123");
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->code, "SonGoku");
    EXPECT_EQ(owned->id, 123);
    EXPECT_EQ(owned->level, 5);
    EXPECT_EQ(owned->level_type, 2);
    EXPECT_EQ(owned->use_count, -1);
    EXPECT_TRUE(testing_support::sortsAsOwned(*owned)) << "owned from the mail on, not at the next sign-in";
    EXPECT_EQ(owned->leadership, Misc::setLeaderShip(2));
    EXPECT_EQ(owned->exp, Misc::getCurrentLevelExp(*owned, 4));
    EXPECT_EQ(owned->healthMax, Misc::getHeroHealth(*owned));
    EXPECT_EQ(owned->health, owned->healthMax);
    EXPECT_EQ(owned->damage, Misc::getHeroDamage(*owned));
    EXPECT_GT(owned->healthMax, 800) << "level and quality raise the stats";
    const auto rent = roster("r_124");
    ASSERT_TRUE(rent);
    EXPECT_EQ(rent->use_count, 3);
    EXPECT_FALSE(testing_support::sortsAsOwned(*rent));
    EXPECT_EQ(rented->use_count, 3) << "never added onto an equal rented hero";
    // One hero was there before, and only 123 and 124 joined: 1 + 2 = 3.
    EXPECT_EQ(UserData::heroDatas->size(), 3u) << "an unknown code, a missing field and use 0 add nothing";
    EXPECT_EQ(fragments("WhiteHorse"), 1);
    ASSERT_TRUE(MterialData::omnipotentMaterial);
    EXPECT_EQ(MterialData::omnipotentMaterial->count, 1) << "the universal fragment counts on its own";

    // Without the answer's hero list nothing joins, and the mail stays untaken.
    auto again = mail("hero", "SonGoku:1:1:-1");
    // The ids exist only in the answer, so the mail's own list is not enough to create a hero.
    EmailData::applyTaken(again, Json::parse(R"({"ret":0})"));
    EXPECT_EQ(UserData::heroDatas->size(), 3u);
    EXPECT_EQ(again.taken, 0);
}

TEST_F(MailAttachmentTest, TheCapacityCountsTheHeroesNotTheFragments) {
    struct Case {
        const char* value;
        int heroes;
    };
    // The count works on the text alone: TangMonk counts although the hero table here lacks it. An
    // entry needs all four fields, so three give 0, while an unreadable use still counts because
    // it is not the fragment mark.
    const Case cases[] = {
        {"SonGoku:1:2:-1,TangMonk:1:1:3,WhiteHorse:1:1:-2", 2},
        {"WhiteHorse:1:1:-2,Omnipotent:1:1:-2", 0},
        {"SonGoku:1:2", 0},
        {"SonGoku:1:2:x", 1},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(EmailData::heroNum(c.value), c.heroes) << c.value;
}
