/*
 * Checks the friend list, the list of applications and the requests that change them, all on a
 * scripted transport. A list that is absent from UserData makes the next call send a request, and
 * a list that is present, even an empty one, is answered at once. While a request is under way a
 * further call sends nothing and only replaces the stored callback, so a test has to answer or
 * fail a request before it can expect another. The last test covers the lookups in Misc, which
 * work on the same static lists.
 */
#include "data/FriendData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/FriendModel.h"
#include "support/RequestTestEnv.h"
#include "ui/Misc.h"
#include "utils/ResetRegistry.h"

namespace {

class FriendDataTest : public testing_support::RequestTestEnv {
protected:
    // The record id and the user id are separate arguments, so a test can tell which of them a
    // request carries.
    static std::shared_ptr<FriendModel> record(int id, int userId, const std::string& name = "x") {
        auto f = std::make_shared<FriendModel>();
        f->id = id;
        f->user_id = userId;
        f->name = name;
        return f;
    }
    // An absent list and an empty one both give an empty result, so tests that care about the
    // difference check the list itself as well.
    static std::vector<int> ids(const UserData::List<FriendModel>& list) {
        std::vector<int> out;
        if (list)
            for (const auto& f : *list) out.push_back(f->id);
        return out;
    }
    // Counts by action over the requests recorded so far, so requests of other kinds do not
    // disturb the number.
    size_t sent(const std::string& action) {
        size_t n = 0;
        for (const auto& r : http().requests())
            if (decodeParams(r.body)["action"] == action) ++n;
        return n;
    }
};

// Two usable rows followed by four that are no objects. The second row leaves out r_remark, which
// the first one sends as empty text.
constexpr const char* kTwoRows = R"({"ret":0,"item":[
    {"r_id":5,"r_race":"god","r_image":"SonGoku","r_remark":"","r_created":"2026-12-01 10:00:00","r_level":3,"r_name":"甲","r_user_id":11},
    {"r_id":9,"r_race":"human","r_image":"Nobody","r_created":"2026-12-02 10:00:00","r_level":8,"r_name":"乙","r_user_id":12},
    7, null, "row", [1]]})";

}  // namespace

TEST_F(FriendDataTest, TheListsLoadOnceInAnswerOrder) {
    struct Case {
        const char* action;
        void (*get)(FriendData::Callback);
        // A pointer to the static list rather than a copy, because the list is filled only when
        // the answer arrives.
        UserData::List<FriendModel>* list;
    };
    const Case cases[] = {
        {"friend_list", &FriendData::getFriends, &UserData::friendData},
        {"friend_apply", &FriendData::getFriendAdd, &UserData::friendAddData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        int calls = 0;
        c.get([&] { ++calls; });
        ASSERT_EQ(sent(c.action), 1u);
        EXPECT_EQ(pathOf(*http().last()), "user");
        EXPECT_EQ(calls, 0);
        answer(kTwoRows);
        EXPECT_EQ(calls, 1);
        // Rows that are no objects are passed over.
        EXPECT_EQ(ids(*c.list), (std::vector<int>{5, 9}));
        // A missing r_remark is stored as the text "undefined", not as an empty string.
        EXPECT_EQ((**c.list)[1]->remark, "undefined");
        // Loaded: at once, nothing sent.
        c.get([&] { ++calls; });
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(sent(c.action), 1u);
    }
}

TEST_F(FriendDataTest, AnEmptyListIsLoadedAndNoListAsksAgain) {
    int calls = 0;
    FriendData::getFriends([&] { ++calls; });
    answer(R"({"ret":0,"item":[]})");
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(UserData::friendData);
    EXPECT_TRUE(UserData::friendData->empty());
    FriendData::getFriends([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(sent("friend_list"), 1u);

    // Without a list in "item" the callback still runs, and the list stays absent.
    for (const char* body : {R"({"ret":0})", R"({"ret":0,"item":{"r_id":1}})", R"({"ret":0,"item":"0"})"}) {
        SCOPED_TRACE(body);
        // The previous round ends with an empty list, which counts as loaded, so without this
        // reset the next call would send nothing.
        UserData::friendAddData.reset();
        const size_t before = sent("friend_apply");
        int applications = 0;
        FriendData::getFriendAdd([&] { ++applications; });
        answer(body);
        EXPECT_EQ(applications, 1);
        EXPECT_FALSE(UserData::friendAddData);
        // An empty callback is accepted. This call sends a second request because the list is
        // still absent, hence two more than before.
        FriendData::getFriendAdd({});
        EXPECT_EQ(sent("friend_apply"), before + 2);
        // Ends the request under way; otherwise the first call of the next round would only wait
        // for it.
        answer(R"({"ret":0,"item":[]})");
    }
}

TEST_F(FriendDataTest, ASecondCallerWaitsForTheRequestUnderWay) {
    int first = 0, second = 0;
    FriendData::getFriends([&] { ++first; });
    FriendData::getFriends([&] { ++second; });
    EXPECT_EQ(sent("friend_list"), 1u);
    answer(kTwoRows);
    // One list, not two copies; the later callback took the slot.
    EXPECT_EQ(ids(UserData::friendData), (std::vector<int>{5, 9}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// Both a refusal by the server and a broken connection have to clear the mark of a running
// request. If either left it set, later calls would wait for an answer that never comes.
TEST_F(FriendDataTest, AFailedListRequestDoesNotBlockTheNext) {
    int calls = 0;
    FriendData::getFriends([&] { ++calls; });
    answer(R"({"ret":110,"msg":"error_para"})");
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(UserData::friendData);
    FriendData::getFriends([&] { ++calls; });
    ASSERT_EQ(sent("friend_list"), 2u);
    failLast(engine::HttpOutcome::IoError);
    FriendData::getFriends([&] { ++calls; });
    ASSERT_EQ(sent("friend_list"), 3u);
    answer(kTwoRows);
    EXPECT_EQ(calls, 1);
}

TEST_F(FriendDataTest, AnswersToASignInThatEndedAreIgnored) {
    int calls = 0;
    FriendData::getFriends([&] { ++calls; });
    // The new sign-in falls between request and answer, so the late rows must neither fill the
    // list nor run the callback.
    ResetRegistry::relogin();
    answer(kTwoRows);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(UserData::friendData);
}

TEST_F(FriendDataTest, TheChangeRequestsCarryTheirIdsAndRunTheCallbackOnSuccessOnly) {
    // With record id 42 and user id 7, the "42" expected below shows that deleting and renaming go
    // by the record id. Adding a friend sends the user id instead, as there is no record yet.
    const auto friendModel = record(42, 7);
    int calls = 0;
    FriendData::deleteFriend(friendModel, [&] { ++calls; });
    EXPECT_EQ(lastParams()["action"], "del_friend");
    EXPECT_EQ(lastParams()["id"], "42");
    answer(R"({"ret":110,"msg":"friend_not_exist"})");
    // The refusal leaves the counter at 0, so the 1 and 2 further down come from the two accepted
    // requests alone.
    EXPECT_EQ(calls, 0);

    FriendData::remarkFriend(friendModel, " 悟能 ", [&] { ++calls; });
    EXPECT_EQ(lastParams()["action"], "remark_friend");
    EXPECT_EQ(lastParams()["id"], "42");
    EXPECT_EQ(lastParams()["name"], " 悟能 ");  // unchanged: the callers check it
    answer(R"({"ret":0})");
    EXPECT_EQ(calls, 1);

    FriendData::addFriend(10000007, [&] { ++calls; });
    EXPECT_EQ(lastParams()["action"], "add_friend");
    EXPECT_EQ(lastParams()["user_id"], "10000007");
    answer(R"({"ret":0})");
    EXPECT_EQ(calls, 2);

    // No list changes on any of them: the windows do that.
    EXPECT_FALSE(UserData::friendData);
    EXPECT_FALSE(UserData::friendAddData);
}

// What decides is whether "item" is a list, not whether it holds anything. An object, a text, a
// number, null or a missing item all count as nobody found, and then the callback does not run.
TEST_F(FriendDataTest, ASearchFindsByAListAndEndsQuietlyOnNothing) {
    struct Case {
        const char* body;
        bool found;
    };
    const Case cases[] = {
        {R"({"ret":0,"item":[{"id":3}]})", true},
        {R"({"ret":0,"item":[]})", true},  // an empty list counts as found
        {R"({"ret":0,"item":{}})", false},
        {R"({"ret":0,"item":"nobody"})", false},
        {R"({"ret":0})", false},
        {R"({"ret":0,"item":null})", false},
        {R"({"ret":0,"item":0})", false},
        {R"({"ret":0,"item":""})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Set by hand in place of the window that starts the search, so that the check at the end
        // can tell a released latch from one that was never taken.
        MainData::isTimeDelayed = true;
        int calls = 0;
        FriendData::searchFriend("10000002", [&] { ++calls; });
        EXPECT_EQ(lastParams()["action"], "search_friend");
        EXPECT_EQ(lastParams()["user_id"], "10000002");
        answer(c.body);
        EXPECT_EQ(calls, c.found ? 1 : 0);
        // Found: the window goes on under the latch; nobody: the latch is free.
        EXPECT_EQ(MainData::isTimeDelayed, c.found);
    }
}

// Runs without the fixture, so it clears the static lists itself, before its checks and again at
// the end, to leave nothing behind for other tests.
TEST(MiscFriends, AnAnsweredApplicationIsTakenOutOnce) {
    ResetRegistry::fresh();
    // With both lists absent the lookups return an empty pointer.
    EXPECT_FALSE(Misc::deleteFriend(1));
    EXPECT_FALSE(Misc::getFriend(1));
    UserData::friendAddData.emplace();
    // Id 4 appears twice to show that one call takes out one record: the first goes and the list
    // becomes 6, 4.
    for (int id : {4, 6, 4}) {
        auto f = std::make_shared<FriendModel>();
        f->id = id;
        f->user_id = id * 10;
        UserData::friendAddData->push_back(f);
    }
    const auto first = Misc::deleteFriend(4);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->user_id, 40);
    ASSERT_EQ(UserData::friendAddData->size(), 2u);
    EXPECT_EQ((*UserData::friendAddData)[0]->id, 6);
    // An id that is not in the list removes nothing.
    EXPECT_FALSE(Misc::deleteFriend(5));
    EXPECT_EQ(UserData::friendAddData->size(), 2u);

    UserData::friendData.emplace();
    UserData::friendData->push_back(first);
    EXPECT_EQ(Misc::getFriend(4), first);
    // Application 6 still exists, but getFriend searches only the friend list.
    EXPECT_FALSE(Misc::getFriend(6));
    ResetRegistry::fresh();
}
