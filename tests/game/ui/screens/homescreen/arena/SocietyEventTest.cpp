/*
 * Opens the society event window, feeds it a canned server answer and checks both the list kept in
 * UserData::societyEventData and the rows drawn on the stage. The fixture drops the kept list
 * before a test starts, so the first opening has to send the request that answer() then completes.
 * Rows are found by the name bg_ plus the event id, and their texts are read from the parent of
 * that background.
 */
#include "ui/screens/homescreen/arena/SocietyEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/SocietyEventModel.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/SocietyTestEnv.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/arena/SocietyEventScroll.h"
#include "utils/LangManager.h"

namespace {

class SocietyEventTest : public testing_support::SocietyTestEnv {
protected:
    // The reset leaves no list at all, which is not the same as an empty one: a list that is held
    // suppresses the request on the next opening.
    void SetUp() override {
        SocietyTestEnv::SetUp();
        UserData::societyEventData.reset();
    }
    // The cast gives null when another window is current. The fatal assertion then leaves this
    // helper, not the calling test.
    void open() {
        openWindow(R::STATE_SOCIETYEVENT, R::STATE_SOCIETYFORMATION);
        window = std::dynamic_pointer_cast<SocietyEvent>(home()->currentWindow);
        ASSERT_TRUE(window);
    }
    // Climbs from the background to its parent to gather the texts of the whole row. An id that is
    // not drawn gives an empty vector, not a failure.
    std::vector<std::string> rowTexts(int id) {
        auto bg = stage().find("bg_" + std::to_string(id));
        if (!bg || !bg->parent()) return {};
        return testing_support::textsUnder(*bg->parent());
    }
    std::shared_ptr<SocietyEvent> window;
};

}  // namespace

TEST_F(SocietyEventTest, EventsNewestFirstWithTheirDatesAndSentences) {
    open();
    ASSERT_EQ(sent("society_event").size(), 1u);
    answer("society_event", R"({"ret":0,"item":[)"
                            R"({"id":1,"created":"2026-03-01 23:00:00","event":"{'event':'join_society'}"},)"
                            R"({"id":2,"created":"2026-03-02 10:00:00","event":"{'event':'slave','user_name':'牛魔王','score':5}"},)"
                            R"({"id":3,"created":"2026-02-01 08:00:00","event":"{'event':'no_such_kind'}"}]})");
    frames(3);
    ASSERT_TRUE(UserData::societyEventData);
    ASSERT_EQ(UserData::societyEventData->size(), 3u);
    // The answer lists the ids as 1, 2, 3 and the kept order is 2, 1, 3. Comparing by the hour
    // alone would put 23:00 first, so the day has to count before the time.
    EXPECT_EQ((*UserData::societyEventData)[0]->id, 2) << "2 March 10:00 before 1 March 23:00";
    EXPECT_EQ((*UserData::societyEventData)[1]->id, 1);
    const auto newest = rowTexts(2);
    ASSERT_EQ(newest.size(), 2u);
    EXPECT_EQ(newest[0], "2026-03-02 10:00:00");
    EXPECT_FALSE(newest[1].empty());
    // An event of a kind the manager does not know: its date over an empty sentence.
    EXPECT_EQ(rowTexts(3), (std::vector<std::string>{"2026-02-01 08:00:00", ""}));

    // Held for the next visit: nothing is fetched again.
    openWindow(R::STATE_SOCIETYEVENT, R::STATE_SOCIETYFORMATION);
    EXPECT_EQ(sent("society_event").size(), 1u);
    EXPECT_TRUE(stage().find("bg_2"));
}

TEST_F(SocietyEventTest, NoEventsShowTheCueAndARefusalShowsNothing) {
    open();
    answer("society_event", R"({"ret":0,"item":[]})");
    ASSERT_TRUE(window->getChildByName(std::string(R::UI_BG_PAGE_GROUND)));
    EXPECT_TRUE(shows(LangManager::lang("not_society_event")));

    // Dropping the held list makes the reopening ask again, so there is a request for the refusal
    // to answer.
    UserData::societyEventData.reset();
    openWindow(R::STATE_SOCIETYEVENT, R::STATE_SOCIETYFORMATION);
    answer("society_event", R"({"ret":110,"msg":"error_server"})");
    EXPECT_FALSE(shows(LangManager::lang("not_society_event")));
}

TEST_F(SocietyEventTest, Screenshot) {
    open();
    answer("society_event", R"({"ret":0,"item":[)"
                            R"({"id":1,"created":"2026-03-01 23:00:00","event":"{'event':'join_society'}"},)"
                            R"({"id":2,"created":"2026-03-02 10:00:00","event":"{'event':'slave','user_name':'牛魔王','score':5}"}]})");
    seconds(0.5);
    screenshot("society_event.png");
}
