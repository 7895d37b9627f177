// The create-player screen.
#include "ui/screens/WelcomeScreen.h"

#include <gtest/gtest.h>

#include <functional>

#include "Game.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "support/SignInTestEnv.h"
#include "ui/Misc.h"
#include "ui/NativeFields.h"
#include "utils/RandomNameManager.h"
#include "utils/Rnd.h"

namespace {

// Depth-first: the first text field under `node` with this text.
std::shared_ptr<engine::TextField> findText(const engine::DisplayObject& node, const std::string& text) {
    // Only a sprite has children to search, so any other node ends the descent here. The starting
    // node's own text is not compared, only that of the nodes below it.
    auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    if (!sprite) return nullptr;
    for (int i = 0; i < sprite->numChildren(); ++i) {
        auto child = sprite->getChildAt(i);
        // A child is compared before its own subtree is entered, so of two matches on one branch
        // the outer one is returned.
        if (auto tf = std::dynamic_pointer_cast<engine::TextField>(child); tf && tf->text() == text) return tf;
        if (auto found = findText(*child, text)) return found;
    }
    return nullptr;
}

// Brings the game through the sign-in screen to the create-player screen before each test, with
// canned server answers, and keeps the screen object for direct reads.
class WelcomeScreenTest : public testing_support::SignInTestEnv {
protected:
    void SetUp() override {
        answers["ver"] = embeddedVersions();
        answers["create_user"] = R"({"ret":0,"token":"t","id":5,"name":"x","race":"god","team":"[]","sig":"k"})";
        start();
        ASSERT_TRUE(h().runUntilScreen(R::STATE_SCREEN_LOGIN));
        // No account signs in here, so the id is set by hand. The create_user request carries it,
        // and it is later saved as the user name.
        Config::PartnerUserID = "10002";
        // As the account notice "need_create_player" does.
        MainData::gStatus = R::STATE_SCREEN_WELCOME;
        ASSERT_TRUE(h().runUntilScreen(R::STATE_SCREEN_WELCOME));
        screen = std::dynamic_pointer_cast<WelcomeScreen>(h().currentScreen());
        ASSERT_NE(screen, nullptr);
    }
    void enterTap() {
        // The tap alone may leave its result undrawn, so a frame follows before a test looks for a
        // hint.
        ASSERT_TRUE(h().tapOn("tx_btnenter"));
        h().runFrames(1);
    }
    // The hint with the text of this key, while it shows.
    std::shared_ptr<engine::TextField> hint(const std::string& text) const {
        return findText(*screen->container, text);
    }
    std::shared_ptr<WelcomeScreen> screen;
};

}  // namespace

// checkName returns a refusal key, empty when the name is accepted, together with the name as it
// would be used. A Chinese character counts as two units and a Latin letter as one: 4 and 14 units
// pass, 3 and 16 are refused. Rows with two faults fix the order of the checks: "a b" without a
// race is also too short, yet the space is reported.
TEST(WelcomeScreenChecks, TheNameChecksInTheirOrder) {
    struct Case {
        const char* field;
        const char* race;
        const char* refusal;
        const char* name;
    };
    const Case cases[] = {
        {"李白", "human", "", "李白"},                              // 4 units
        {"一二三四五六七", "human", "", "一二三四五六七"},          // 14 units
        {"一二三四五六七八", "human", "name_limit", "一二三四五六七八"},  // 16 units
        {"abc", "human", "name_limit", "abc"},
        {"abcdefghijklmn", "human", "", "abcdefghijklmn"},        // 14 Latin letters
        {"  tester  ", "god", "", "tester"},                      // spaces at the ends are dropped
        {"tes ter", "human", "name_is_not_have_space", "tes ter"},
        {"    ", "human", "name_is_not_have_space", "    "},      // spaces alone stay: not "empty"
        {"", "human", "name_empty", ""},
        {"\ttester", "human", "", "\ttester"},                    // only the space is trimmed
        {"我是客服", "human", "forbidden_word", "我是客服"},
        {"ab客服", "human", "forbidden_word", "ab客服"},
        {"tester", "", "race_empty", "tester"},
        {"a b", "", "name_is_not_have_space", "a b"},             // the space comes first
        {"ab", "", "name_limit", "ab"},                           // before the race
    };
    for (const auto& c : cases) {
        const auto check = WelcomeScreen::checkName(c.field, c.race);
        // The brackets make leading and trailing spaces visible in a failure message.
        EXPECT_EQ(check.refusal, c.refusal) << "[" << c.field << "]";
        EXPECT_EQ(check.name, c.name) << "[" << c.field << "]";
    }
}

TEST_F(WelcomeScreenTest, TheScreenOffersARandomNameAndTheHumanRace) {
    auto f = field("textInput");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->text().empty());
    EXPECT_EQ(f->maxChars(), 14);
    EXPECT_EQ(f->field().fontSize(), 20);
    // The offered name must pass the screen's own check, or a player who leaves it untouched would
    // be refused.
    EXPECT_EQ(WelcomeScreen::checkName(f->text(), "human").refusal, "");
    ASSERT_TRUE(RandomNameManager::nameMap);
    bool fromTheLists = false;
    // The name is random, so it is matched by its beginning: at least one entry of the first list
    // must start it.
    for (const auto& s : RandomNameManager::nameMap->first) fromTheLists |= f->text().starts_with(s);
    EXPECT_TRUE(fromTheLists) << f->text();

    // The race is kept both on the screen and in UserData, and the two must agree from the start,
    // before any box is tapped.
    EXPECT_EQ(screen->race(), "human");
    EXPECT_EQ(UserData::userInfo.race, "human");
    ASSERT_NE(screen->selectIcon, nullptr);
    EXPECT_EQ(screen->selectIcon->name(), "enter");
    EXPECT_EQ(screen->selectIcon->x(), screen->selectImgHumanBg->x());
    EXPECT_EQ(screen->selectIcon->y(), screen->selectImgHumanBg->y());
    // Each box stands 3 points right of its race picture and 6 points higher.
    const auto human = h().find("icon_human_s");
    ASSERT_NE(human, nullptr);
    EXPECT_EQ(screen->selectImgHumanBg->x(), human->x() + human->width() + 3);
    EXPECT_EQ(screen->selectImgHumanBg->y(), human->y() - 6);
}

TEST_F(WelcomeScreenTest, TheDiceDrawsANewName) {
    auto f = field("textInput");
    // A name typed by hand, so that the dice has something to replace and the change can be seen.
    f->setText("手写名字");
    ASSERT_TRUE(h().tapOn("icon_sezi"));
    EXPECT_NE(f->text(), "手写名字");
    EXPECT_EQ(WelcomeScreen::checkName(f->text(), "human").refusal, "");
}

TEST_F(WelcomeScreenTest, ARaceBoxMovesTheTick) {
    ASSERT_TRUE(h().tapOn("selectImgGodbtn"));
    EXPECT_EQ(screen->race(), "god");
    EXPECT_EQ(UserData::userInfo.race, "god");
    EXPECT_EQ(screen->selectIcon->x(), screen->selectImgGodBg->x());
    // The box's name and the race value differ here: the goblin box stands for "monster".
    ASSERT_TRUE(h().tapOn("selectImgGoblinbtn"));
    EXPECT_EQ(screen->race(), "monster");
    EXPECT_EQ(screen->selectIcon->x(), screen->selectImgGoblinBg->x());
}

TEST_F(WelcomeScreenTest, ARefusedNameShowsAHintAndStays) {
    type("textInput", "a b");
    enterTap();
    const auto space = hint(Misc::lang("name_is_not_have_space"));
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->parent()->y(), 238);
    EXPECT_EQ(field("textInput")->text(), "a b");
    // The hint goes away by itself, with no tap, within these two seconds.
    h().runSeconds(2);
    EXPECT_EQ(hint(Misc::lang("name_is_not_have_space")), nullptr);

    type("textInput", "ab客服");
    enterTap();
    std::string forbidden = Misc::lang("forbidden_word");
    // The message has a placeholder of 5 characters that the screen fills with the refused name.
    // If the text had no "{txt}", find would give npos and replace would throw.
    forbidden.replace(forbidden.find("{txt}"), 5, "ab客服");
    EXPECT_NE(hint(forbidden), nullptr);
    // Neither refusal may reach the server.
    EXPECT_TRUE(sent("create_user").empty());
}

TEST_F(WelcomeScreenTest, AnAcceptedNameGoesToTheServerOnce) {
    ASSERT_TRUE(h().tapOn("selectImgGodbtn"));
    // Two spaces before and one after: the request must carry the trimmed name, not the field's
    // text.
    type("textInput", "  孙悟空 ");
    enterTap();
    const auto r = sent("create_user");
    // Asserted, not just expected, because the lines below index the first request.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("partner_id"), Config::PartnerID);
    EXPECT_EQ(r[0].at("partner_user_id"), "10002");
    EXPECT_EQ(r[0].at("name"), "孙悟空");
    EXPECT_EQ(r[0].at("race"), "god");
    EXPECT_EQ(r[0].at("token"), "");
    // Creating the player also stores an account locally, under the partner's user id and not
    // under the chosen name.
    const auto info = UserConfigManager::getUserInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->username, "10002");
    EXPECT_EQ(info->password, "00");
    // The answer hands over to the game root; the field goes, the screen stays.
    h().runFrames(1);
    EXPECT_EQ(field("textInput"), nullptr);
    EXPECT_EQ(NativeFields::liveCount(), 0u);
    EXPECT_EQ(h().currentScreen(), screen);
}

TEST_F(WelcomeScreenTest, ASecondTapWhileTheAnswerIsAwaitedFindsNoName) {
    // Without this answer the request stays open, which holds the screen in the state between
    // sending and reply.
    answers.erase("create_user");
    enterTap();
    ASSERT_EQ(sent("create_user").size(), 1u);
    // Without a tap on a race box the request carries the human race.
    EXPECT_EQ(sent("create_user")[0].at("race"), "human");
    // Sending empties the field, and that is what stops a second request: the next tap checks ""
    // and is refused with name_empty.
    EXPECT_EQ(field("textInput")->text(), "");
    enterTap();
    EXPECT_NE(hint(Misc::lang("name_empty")), nullptr);
    EXPECT_EQ(sent("create_user").size(), 1u);
}

TEST_F(WelcomeScreenTest, EachScreenReadsTheNamesAnew) {
    // The fixture's screen has already filled the map. It is emptied so that finding it set again
    // can only be the work of the new screen.
    RandomNameManager::nameMap.reset();
    auto again = WelcomeScreen::create();
    EXPECT_TRUE(RandomNameManager::nameMap);
}
