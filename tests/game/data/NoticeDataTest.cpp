/*
 * Checks how the notice list is put together from the server's answer and the local "tips" text,
 * which is cut at its bars and added after the server's notices. A test sets the text first, since
 * load() sends the request and answers it in one go, and then reads the result from UserData
 * through messages().
 */
#include "data/NoticeData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/UserData.h"
#include "dataclass/NoticeModel.h"
#include "support/RequestTestEnv.h"
#include "utils/LangManager.h"

namespace {

class NoticeDataTest : public testing_support::RequestTestEnv {
protected:
    // The language table is static, so it is cleared before and after a test to keep one test's
    // tips out of the next.
    void SetUp() override {
        RequestTestEnv::SetUp();
        LangManager::reset();
    }
    void TearDown() override {
        LangManager::reset();
        RequestTestEnv::TearDown();
    }
    void load(const std::string& body) {
        NoticeData::getNotice([this] { ++calls; });
        EXPECT_EQ(lastParams()["type"], "notice");
        answer(body);
    }
    static std::vector<std::string> messages() {
        std::vector<std::string> out;
        // A null list also reads as empty here, so the failure test looks at the pointer itself.
        if (UserData::noticeDatas)
            for (const auto& n : *UserData::noticeDatas) out.push_back(n->message);
        return out;
    }
    int calls = 0;
};

}  // namespace

TEST_F(NoticeDataTest, ServerNoticesFirstThenTheTipsInTheirOrder) {
    LangManager::langugeMap["tips"] = "甲|乙|丙";
    load(R"({"ret":0,"a":{"id":"12","type":3,"message":"维护","start_date":"2026-12-01","end_date":"2027-01-01"}})");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(messages(), (std::vector<std::string>{"维护", "甲", "乙", "丙"}));
    const auto& first = *UserData::noticeDatas->front();
    EXPECT_EQ(first.id, 12);
    EXPECT_EQ(first.type, 3);
    EXPECT_EQ(first.start_date, "2026-12-01");
    EXPECT_EQ(first.end_date, "2027-01-01");
    // A tip brings only its message; id, type and start date stay at 0 and empty.
    const auto& tip = *UserData::noticeDatas->back();
    EXPECT_EQ(tip.id, 0);
    EXPECT_EQ(tip.type, 0);
    EXPECT_EQ(tip.start_date, "");
}

TEST_F(NoticeDataTest, TheTipsText) {
    struct Case {
        const char* tips;  // null: the table has no text for the key
        std::vector<std::string> expected;
    };
    // Empty pieces are kept: "a||b|" has three bars and so gives four notices, the second and the
    // last of them blank.
    const Case cases[] = {
        {"一条提示", {"一条提示"}},
        {"a||b|", {"a", "", "b", ""}},
        {nullptr, {"tips"}},  // the key itself, as any missing text
    };
    for (const auto& c : cases) {
        LangManager::reset();
        if (c.tips) LangManager::langugeMap["tips"] = c.tips;
        load(R"({"ret":0})");
        EXPECT_EQ(messages(), c.expected) << (c.tips ? c.tips : "(none)");
    }
}

TEST_F(NoticeDataTest, AFailedAnswerLeavesTheListNullAndALaterCallReplacesAWaitingOne) {
    int first = 0;
    NoticeData::getNotice([&] { ++first; });
    // Kept so that the first request can still be answered once a second call has been made.
    const auto waiting = http().last()->id;
    NoticeData::getNotice([this] { ++calls; });
    answer(waiting, R"({"ret":3,"msg":"error_server"})");
    EXPECT_FALSE(UserData::noticeDatas);
    answer(R"({"ret":0})");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(calls, 1);
}
