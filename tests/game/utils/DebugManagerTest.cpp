/*
 * Drives the debug console through its static accessor and checks the text it holds, the number of
 * displayed lines and its visibility. Text goes in through write, writeln and showCallFunc, and
 * comes back through text() and numLines(), so the cases need no rendering. The console and the
 * Config switches are shared by the whole process, which is why the fixture resets them around
 * each case. Switches are set before setStage wherever a case depends on them.
 */
#include "utils/DebugManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/Config.h"
#include "data/MainData.h"
#include "engine/Stage.h"
#include "utils/ResetRegistry.h"

namespace {

class DebugManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRegistry::fresh();
        // Comes after the reset, so the cases start with the console enabled whatever the reset
        // leaves in this switch.
        Config::DEBUG = true;
    }
    void TearDown() override { ResetRegistry::fresh(); }
    DebugManager& console() { return DebugManager::console(); }
};

}  // namespace

TEST_F(DebugManagerTest, SilentWithoutTheDebugSetting) {
    Config::DEBUG = false;
    auto stage = std::make_shared<engine::Stage>();
    // Even with a stage supplied, the console must not come into existence while DEBUG is off.
    DebugManager::setStage(stage);
    console().write("a");
    console().writeln("b", true);
    console().showCallFunc("http://x/user", "action=login");
    // Toggling must not bring the pane up either; the visibility check below covers this call.
    console().toggle();
    EXPECT_TRUE(console().empty());
    EXPECT_EQ(console().numLines(), 0);
    EXPECT_FALSE(console().exists());
    EXPECT_FALSE(console().debugMsgVisible());
}

TEST_F(DebugManagerTest, WritelnStartsANewLineOnlyAfterText) {
    console().writeln("first");
    // The line break is put before a new line, not after the old one, so a single writeln leaves
    // no trailing newline.
    EXPECT_EQ(console().text(), "first");
    console().writeln("second");
    console().write(" more");
    EXPECT_EQ(console().text(), "first\nsecond more");
    EXPECT_EQ(console().numLines(), 2);
}

TEST_F(DebugManagerTest, HiddenConsoleStillFillsAndTogglesWithItsKeys) {
    // This switch only decides whether the pane starts out visible; with DEBUG on, the console
    // still exists and collects text.
    Config::dubugMsg = false;
    auto stage = std::make_shared<engine::Stage>();
    DebugManager::setStage(stage);
    EXPECT_TRUE(console().exists());
    EXPECT_FALSE(console().debugMsgVisible());
    console().writeln("while hidden");
    EXPECT_EQ(console().text(), "while hidden");
    console().toggle();
    EXPECT_TRUE(console().debugMsgVisible());
    console().setDebugMsgVisible(false);
    EXPECT_FALSE(console().debugMsgVisible());
}

TEST_F(DebugManagerTest, KeepsTheLastThousandDisplayedLines) {
    for (int i = 0; i <= DebugManager::MAXLINES; ++i) console().writeln("line " + std::to_string(i));
    EXPECT_EQ(console().numLines(), DebugManager::MAXLINES);
    const std::string t = console().text();
    EXPECT_TRUE(t.starts_with("line 1\nline 2\n")) << t.substr(0, 40);
    EXPECT_TRUE(t.ends_with("\nline 1000"));
}

TEST_F(DebugManagerTest, AWrappedLineCountsAsItsDisplayedLines) {
    std::string longLine;
    for (int i = 0; i < 60; ++i) longLine += "word" + std::to_string(i) + " ";
    longLine += "end";
    console().writeln(longLine);
    // The wrapped count is measured rather than fixed, so the arithmetic below holds for whatever
    // width the font gives.
    const int wrapped = console().numLines();
    ASSERT_GE(wrapped, 4) << "a 300-point pane wraps this line";
    console().clear();
    Config::DEBUG = true;

    console().writeln(longLine);
    // Fills the pane exactly: with 5 wrapped lines, 995 short ones make 1000 and nothing is
    // dropped yet.
    for (int i = 0; i < DebugManager::MAXLINES - wrapped; ++i) console().writeln("x");
    EXPECT_EQ(console().numLines(), DebugManager::MAXLINES);
    EXPECT_TRUE(console().text().starts_with("word0 word1"));
    // One more line pushes out exactly the first displayed line of the long one.
    console().writeln("x");
    EXPECT_EQ(console().numLines(), DebugManager::MAXLINES);
    const std::string t = console().text();
    EXPECT_FALSE(t.starts_with("word0 ")) << t.substr(0, 40);
    // The tail of the long line must still be joined to the first short one, which shows that
    // trimming took only its head.
    EXPECT_NE(t.find("end\nx"), std::string::npos);
    // The rest of it goes line by line, and then the whole of it.
    for (int i = 1; i < wrapped; ++i) console().writeln("y");
    EXPECT_EQ(console().numLines(), DebugManager::MAXLINES);
    EXPECT_TRUE(console().text().starts_with("x\nx"));
}

TEST_F(DebugManagerTest, CallTraceReadsAsTheRequestAddress) {
    // The second value is epoch milliseconds in mid-November 2023, far enough from New Year that
    // the year is the same in every time zone.
    auto clock = std::make_shared<engine::FakeClock>(0, 1'700'000'000'000);
    console().setClock(clock);
    console().writeln("before");
    // The extra arguments 5 and true are appended to the address, separated by commas.
    console().showCallFunc("http://127.0.0.1/user", "action=login", 5, true);
    const std::string t = console().text();
    const auto call = t.find(" Client try to call:  \nhttp://127.0.0.1/user?action=login,5,true");
    ASSERT_NE(call, std::string::npos) << t;
    // A blank line, then the date, then the trace.
    EXPECT_TRUE(t.starts_with("before\n\n"));
    EXPECT_NE(t.find("2023", 0), std::string::npos);
}

TEST_F(DebugManagerTest, SecretsNeverReachThePane) {
    // Both keys are set before anything is written, because the console has to recognise their
    // values as well as telling field names.
    Config::md5_key = "quendaltest";
    MainData::md5_key = "keyfromlogin1";
    console().showCallFunc("http://127.0.0.1/user", "action=bG9naW4=&token=dG9rZW4xMjM=&sig=0123abcd&pwd=cHdkMTIz");
    console().writeln(R"({"ret":0,"token":"tok123456","sig":"keyfromlogin1","name":"hero","session_key":987654321})");
    console().writeln("<user password='hunter2' name=\"a\"/>");
    // The first key stands here without a field name, so only its value can give it away. The
    // other names merely contain "sig" or "key" and must keep their values.
    console().writeln("signed with quendaltest; design=1&monkey=2&keyword=3");
    const std::string t = console().text();
    for (const char* secret : {"dG9rZW4xMjM=", "0123abcd", "cHdkMTIz", "tok123456", "keyfromlogin1", "hunter2",
                               "quendaltest", "987654321"})
        EXPECT_EQ(t.find(secret), std::string::npos) << secret << "\n" << t;
    EXPECT_NE(t.find("action=bG9naW4=&token=***&sig=***&pwd=***"), std::string::npos) << t;
    // The unquoted number is masked without quotes, while quoted values keep theirs.
    EXPECT_NE(t.find(R"({"ret":0,"token":"***","sig":"***","name":"hero","session_key":***})"), std::string::npos) << t;
    EXPECT_NE(t.find("password='***' name=\"a\""), std::string::npos) << t;
    EXPECT_NE(t.find("design=1&monkey=2&keyword=3"), std::string::npos) << t;
}
