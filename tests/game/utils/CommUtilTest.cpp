/*
 * Pins the utility helpers to exact results, from merging objects and building request bodies to
 * time, number, text, paging and display functions. Most checks are a plain call and a comparison.
 * Where a result depends on shared state, such as the clock, the random generator or the language
 * map, the test sets that state itself, and the fixture resets the registry and language data
 * before and after. The display checks run on a test stage with simulated touches.
 */
#include "utils/CommUtil.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/TextInput.h"
#include "support/TestStage.h"
#include "utils/LangManager.h"
#include "utils/ResetRegistry.h"
#include "utils/Rnd.h"

namespace {

using engine::Json;

class CommUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRegistry::fresh();
        LangManager::reset();
    }
    void TearDown() override {
        // The clock is global: without this, the fixed time installed by the time test would still
        // apply in later tests.
        CommUtil::setClock(nullptr);
        LangManager::reset();
        ResetRegistry::fresh();
    }
};

// Gives epoch milliseconds for a local calendar time, so the expected values follow the time zone
// of the machine running the tests. tm counts years from 1900 and months from 0; the result always
// ends in 000 milliseconds.
std::int64_t localDateMs(int y, int mo, int d, int h, int mi, int s) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    // Lets mktime work out whether daylight saving applies on that date.
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t)) * 1000;
}

}  // namespace

TEST_F(CommUtilTest, MargeObjectsTakesEveryMemberInArgumentOrderAndChangesNoArgument) {
    const Json first{{"format", "json"}, {"token", ""}, {"action", "set_team2"}};
    const Json second{{"team", "[]"}, {"action", "other"}};
    // A null member is still a value and replaces "[]", whereas a null or text argument
    // contributes nothing.
    const Json third{{"team", nullptr}};
    const Json out = CommUtil::margeObjects(first, Json(nullptr), second, third, Json("not an object"));
    EXPECT_EQ(out, (Json{{"format", "json"}, {"token", ""}, {"action", "other"}, {"team", nullptr}}));
    EXPECT_EQ(first["action"], "set_team2");
    EXPECT_EQ(second["action"], "other");
    // Without arguments the result is an empty object, not null.
    EXPECT_EQ(CommUtil::margeObjects(), Json::object());
}

TEST_F(CommUtilTest, TheBodyListsNamesInByteOrderWithPlainValues) {
    // Upper case before "_", "_" before lower case, a name before a longer one that starts with it.
    const Json obj{{"ab", "1"}, {"a", 2}, {"_x", "+/="}, {"A_b", ""}, {"n", nullptr}, {"f", 1.5}, {"t", true}};
    // Byte order puts "A" (65) before "_" (95) before "a" (97). Values are written unescaped, so
    // "+/=" goes through as it is and null becomes the word "null".
    EXPECT_EQ(CommUtil::parseObj2URLString(obj), "A_b=&_x=+/=&a=2&ab=1&f=1.5&n=null&t=true");
    EXPECT_EQ(CommUtil::parseObj2URLString(Json::object()), "");
    EXPECT_EQ(CommUtil::valueText(Json(1700000000123LL)), "1700000000123");
}

TEST_F(CommUtilTest, TimeFormats) {
    EXPECT_EQ(CommUtil::formatTime(3725), "01:02:05");
    // Hours do not wrap at 24: 360000 / 3600 = 100.
    EXPECT_EQ(CommUtil::formatTime(360000), "100:00:00");
    EXPECT_EQ(CommUtil::formatTime(0), "00:00:00");
    EXPECT_EQ(CommUtil::formatTime(-5), "00:00:00");
    // Only the first "hh" in the pattern is replaced; the second stays as text.
    EXPECT_EQ(CommUtil::formatTime(0, "hh时mm分ss秒 hh"), "00时00分00秒 hh");
    EXPECT_EQ(CommUtil::formatTime(3725, "mm:ss (hh)"), "02:05 (01)");

    // Milliseconds in, whole seconds out, cut toward zero: 3999 ms gives 3, and the reverse order
    // gives -3, not -4.
    EXPECT_EQ(CommUtil::timeInt(1000, 4999), 3);
    EXPECT_EQ(CommUtil::timeInt(4999, 1000), -3);
    EXPECT_EQ(CommUtil::timeString(0, 3725999), "01:02:05");

    const std::int64_t march5 = localDateMs(2014, 3, 5, 7, 8, 9);
    EXPECT_EQ(CommUtil::dateToString(march5), "2014-03-05 07:08:09");
    // In a date pattern "mm" can be the month, unlike in formatTime, where it is the minutes.
    EXPECT_EQ(CommUtil::dateToString(march5, "dd/mm/yyyy"), "05/03/2014");

    // A local date text keeps the milliseconds of the current time.
    CommUtil::setClock(std::make_shared<engine::FakeClock>(0, 1'700'000'000'123));
    EXPECT_EQ(CommUtil::dateParse("2014-3-5 7:8:9"), march5 + 123);
    // Texts that name a zone give a fixed instant without the clock's 123 ms. GMT+0800 is 8 hours
    // earlier than the same wall time in GMT, a difference of 28800000 ms.
    EXPECT_EQ(CommUtil::dateParse("Wed, 05 Mar 2014 07:08:09 GMT"), 1394003289000);
    EXPECT_EQ(CommUtil::dateParse("Wed Mar 5 07:08:09 GMT+0800 2014"), 1393974489000);
    EXPECT_EQ(CommUtil::dateParse("yesterday"), std::nullopt);
    EXPECT_EQ(CommUtil::getTimestamp(), 1'700'000'000);
}

TEST_F(CommUtilTest, NumberFormats) {
    LangManager::langugeMap["万"] = "万";
    EXPECT_EQ(CommUtil::formatNumberUnit(99999), "99999");
    EXPECT_EQ(CommUtil::formatNumberUnit(123456), "12.3万");
    // 120456 gives 12.0 after cutting, and a zero decimal is dropped. Shortening starts at 100000,
    // as 99999 stays in full.
    EXPECT_EQ(CommUtil::formatNumberUnit(120456), "12万");
    EXPECT_EQ(CommUtil::formatNumberUnit(200000), "20万");
    EXPECT_EQ(CommUtil::formatNumberUnit(129999), "12.9万") << "the decimal is cut, not rounded";
    EXPECT_EQ(CommUtil::formatNumberUnit(100000), "10万");
    EXPECT_EQ(CommUtil::changeMoneyUnit(123456), "<font color = '#ffff32' size='11' face = '宋体' >12.3万</font>");

    Rnd::seed(7);
    std::set<int> seen;
    // Both bounds are inclusive. Comparing the whole set catches a number out of range as well as
    // one that is never drawn; the fixed seed keeps the 300 draws repeatable.
    for (int i = 0; i < 300; ++i) seen.insert(CommUtil::random(1, 3));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    const std::string chars = CommUtil::getRandomChars(40);
    EXPECT_EQ(chars.size(), 40u);
    // The cast is needed because isalnum is undefined for negative char values.
    for (char c : chars) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
}

TEST_F(CommUtilTest, TextHelpers) {
    EXPECT_TRUE(CommUtil::isNullOrEmpty("undefined"));
    EXPECT_TRUE(CommUtil::isNullOrEmpty(""));
    EXPECT_TRUE(CommUtil::isNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(CommUtil::isNullOrEmpty(" "));
    EXPECT_FALSE(CommUtil::isNullOrEmpty("null"));
    EXPECT_EQ(CommUtil::fillNullOrEmpty("undefined"), "");
    EXPECT_EQ(CommUtil::ltrim(",,a,", ","), "a,");
    EXPECT_EQ(CommUtil::rtrim("a,b", ","), "a,b");
    EXPECT_EQ(CommUtil::trim(",a,", ","), "a");
    // With no characters to strip, the text comes back unchanged.
    EXPECT_EQ(CommUtil::trim("abab", ""), "abab");
    EXPECT_EQ(CommUtil::trimSpace("  名字  "), "名字");
    // A text of nothing but spaces is returned as it is, not emptied.
    EXPECT_EQ(CommUtil::trimSpace("   "), "   ");
    // A Chinese character counts as two columns: 2 + 2 * 2 = 6.
    EXPECT_EQ(CommUtil::strlen("ab测试"), 6);
    EXPECT_EQ(CommUtil::getSpaceString(3), "   ");
    EXPECT_EQ(CommUtil::getSpaceString(-1), "");
    EXPECT_EQ(CommUtil::setBlodText("x"), "<b>x</b>");
    EXPECT_EQ(CommUtil::_T(""), "");
    EXPECT_EQ(CommUtil::_T("no_such_key"), "no_such_key");
    EXPECT_EQ(CommUtil::NohtmlText("<font color='#ff0000'>a&amp;b</font>"), "a&b");
    // The second argument is taken as the present length and the third as the wanted one, so 3 - 1
    // = 2 fillers are added; equal lengths add none.
    EXPECT_EQ(CommUtil::addSpaceToString("a", 1, 3), "a&nbsp;&nbsp;");
    EXPECT_EQ(CommUtil::add_ToString("a", 3, 3), "a");
    EXPECT_EQ(CommUtil::add_ToString("a", 1, 3), "a__");

    // Columns padded to the widest plain text plus the gap; the last cell unpadded; the underline as
    // wide as the columns and the gaps between them (4 + 1 + 2).
    const std::string table = CommUtil::ArrangeString({{"名字", "x"}, {"<b>a</b>", "yy"}}, 1, 1, true, 1);
    // The first column is 4 wide and tags do not count. "名字" fills it and gets only the gap of 1,
    // while the bold "a" gets 3 + 1 = 4 spaces.
    EXPECT_EQ(table, "名字&nbsp;x<br>_______<br><br><b>a</b>&nbsp;&nbsp;&nbsp;&nbsp;yy");
}

TEST_F(CommUtilTest, PagesAndGeometry) {
    std::vector<int> list(25);
    for (int i = 0; i < 25; ++i) list[i] = i;
    // Pages count from 1: page 3 starts at (3 - 1) * 10 = 20 and holds the 5 items left. Page 0, a
    // page past the end and a page size of 0 give an empty list.
    EXPECT_EQ(CommUtil::getPageData(list, 10, 3), (std::vector<int>{20, 21, 22, 23, 24}));
    EXPECT_EQ(CommUtil::getPageData(list, 10, 1).size(), 10u);
    EXPECT_TRUE(CommUtil::getPageData(list, 10, 4).empty());
    EXPECT_TRUE(CommUtil::getPageData(list, 10, 0).empty());
    EXPECT_TRUE(CommUtil::getPageData(list, 0, 1).empty());
    EXPECT_TRUE(CommUtil::getPageData<int>(nullptr, 10, 1).empty());

    double x = 0, y = 0;
    EXPECT_TRUE(CommUtil::getLineIntersection(0, 0, 2, 2, 0, 2, 2, 0, x, y));
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 1);
    // Both lines run in direction (1, 1), so they are parallel and have no meeting point.
    EXPECT_FALSE(CommUtil::getLineIntersection(0, 0, 1, 1, 0, 1, 1, 2, x, y));
    EXPECT_TRUE(CommUtil::keyBoardIsNumeral(48));
    EXPECT_TRUE(CommUtil::keyBoardIsNumeral(105));
    // 58 is one past the code of the digit 9.
    EXPECT_FALSE(CommUtil::keyBoardIsNumeral(58));
}

TEST_F(CommUtilTest, DisplayHelpers) {
    // Declared first so that it is destroyed last, after the local handles to the objects placed
    // on it.
    testing_support::TestStage ts;
    auto panel = engine::Sprite::create();
    auto button = engine::Quad::create(100, 50, 0xffffff);
    button->setPosition(10, 10);
    panel->addChild(button);
    panel->addChild(engine::Quad::create(5, 5, 0));
    ts.stage().addChild(panel);
    int after = 0;
    CommUtil::SetCloseHandler(button, panel, [&] { ++after; });
    // Inside the button, which covers x 10 to 110 and y 10 to 60. The click hides the panel and
    // runs the callback once.
    ts.tap({50, 30});
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(after, 1);

    // A touch that ends away from the button is no click.
    panel->setVisible(true);
    ts.press({50, 30});
    ts.release({300, 300});
    EXPECT_TRUE(panel->visible());

    CommUtil::clearChildren(*panel);
    EXPECT_EQ(panel->numChildren(), 0);

    auto field = engine::TextInput::create(100, 30);
    CommUtil::setTextNumberOnly(field);
    field->playerInsert("1a2-3");
    // The filter drops the letter and the minus sign and keeps the digits in order.
    EXPECT_EQ(field->text(), "123");

    auto tick = TimerManager::makeCallback([] {});
    CommUtil::SetEnableTimer(tick, 2, true);
    EXPECT_TRUE(TimerManager::isAttached(tick));
    // The defaults switch the timer off. It must be the same callback handle that was attached,
    // since that handle identifies the timer.
    CommUtil::SetEnableTimer(tick);
    EXPECT_FALSE(TimerManager::isAttached(tick));
}
