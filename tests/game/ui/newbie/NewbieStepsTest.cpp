// The first seven steps driven by injected touches over stand-in windows: each tap acts on touch-down
// and does what the control under its hole would; and the holes lie on the controls that the
// authored pages and lists put there.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "connection/HttpRequest.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "engine/TextureAtlas.h"
#include "manager/Assets.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "support/NewbieTestEnv.h"
#include "engine/Base64.h"
#include "ui/character/heroes/Hero.h"
#include "ui/newbie/BatttleEnter.h"
#include "ui/newbie/MissionChapterSelect.h"
#include "ui/newbie/MissionEntryway.h"
#include "ui/newbie/MissionSelect.h"
#include "ui/newbie/NewbieTeam.h"
#include "ui/newbie/TeamConfirm.h"
#include "ui/newbie/TeamSelect.h"
#include "ui/screens/homescreen/missions/MissionScroll.h"
#include "ui/screens/homescreen/heroes/MyTeamScroll.h"
#include "ui/screens/homescreen/missions/SelectMissionLevelScroll.h"
#include "ui/screens/homescreen/UnbuiltWindow.h"
#include "ui/screens/homescreen/WindowRegistry.h"

namespace {

using testing_support::NewbieTestEnv;

// A request's parameters, values Base64-decoded.
std::map<std::string, std::string> paramsOf(std::string_view body) {
    std::map<std::string, std::string> out;
    while (!body.empty()) {
        const auto amp = body.find('&');
        // With no '&' left, amp is npos and substr takes the whole rest; body then becomes empty
        // and the loop ends. "a=1&b=2" gives "a=1", then "b=2".
        const std::string_view piece = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        const auto eq = piece.find('=');
        // A piece without '=' becomes a key with an empty value. A repeated key keeps its last
        // value.
        std::string value(eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1));
        // A value that doesn't decode stays as it was sent.
        if (auto plain = engine::base64Decode(value)) value = *plain;
        out[std::string(piece.substr(0, eq))] = value;
    }
    return out;
}

class NewbieStepsTest : public NewbieTestEnv {
protected:
    void SetUp() override {
        NewbieTestEnv::SetUp();
        for (int state : {R::WINDOW_STATUS_HOME, R::WINDOW_STATUS_MISSION, R::WINDOW_STATUS_SELECTMISSIONLEVEL,
                          R::WINDOW_STATUS_WARREADY, R::WINDOW_STATUS_MYTEAM})
            WindowRegistry::set(state, [state] { return std::make_shared<UnbuiltWindow>(state, "stand-in"); });
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        openHome();
    }
    void TearDown() override {
        WindowRegistry::reset();
        NewbieTestEnv::TearDown();
    }
    // Puts a finger down in the hole of the overlay shown (the step acts then) and lifts it.
    void pressHole() {
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // to its next line.
        ASSERT_TRUE(overlay());
        ASSERT_TRUE(overlay()->clickRect);
        lastPoint = centre(*overlay()->clickRect);
        stage().press(lastPoint);
    }
    // Releases where the finger went down instead of reading the overlay again, because the press
    // may already have closed it or moved its hole.
    void lift() { stage().release(lastPoint); }
    static std::shared_ptr<Hero> rosterHero(int id, const std::string& code) {
        auto hero = std::make_shared<Hero>();
        hero->id = id;
        hero->u_id = std::to_string(id);
        hero->code = code;
        return hero;
    }
    // Picks the team uploads out of everything sent. The pointers lead to entries of the fake
    // client's request list, so the tests ask again for each look instead of keeping the result.
    std::vector<const engine::HttpFakeClient::Request*> uploads() {
        std::vector<const engine::HttpFakeClient::Request*> out;
        for (const auto& r : http().requests())
            if (paramsOf(r.body)["action"] == "set_team2") out.push_back(&r);
        return out;
    }
    engine::Point lastPoint;
};

TEST_F(NewbieStepsTest, StepOneOpensTheMissionsOnTouchDown) {
    raise(R::NEWBIE_MISSION_ENTRYWAY);
    pressHole();
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_MISSION) << "before the finger lifts";
    lift();
    EXPECT_EQ(overlay(), nullptr);
    // The overlay's screenshot for a person.
    raise(R::NEWBIE_MISSION_ENTRYWAY);
    seconds(0.6);
    screenshot("newbie/unit_step1.png");
}

TEST_F(NewbieStepsTest, StepTwoAlwaysOpensChapterOne) {
    // Starts from a chapter other than 1, so the 1 read afterwards must come from the tap.
    UserData::currentSelectType = 4;
    raise(R::NEWBIE_MISSION_CHAPTER);
    pressHole();
    lift();
    EXPECT_EQ(UserData::currentSelectType, 1);
    EXPECT_EQ(overlay(), nullptr);
    // The overlay has to be gone at once, while the change of window is given 0.3 seconds.
    seconds(0.3);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTMISSIONLEVEL);
}

TEST_F(NewbieStepsTest, StepThreeTakesTheFirstMissionOfTheFirstOpenChapter) {
    const auto mission = [](int id) {
        auto m = std::make_shared<MissionModel>();
        m->id = id;
        return m;
    };
    auto first = mission(10), second = mission(20);
    // Only the chapter gets a title, so finding it on the mission below shows that the tap copied
    // it down from the chapter.
    first->title = "双叉岭";
    first->chidrens.emplace({mission(1), mission(2)});
    second->chidrens.emplace({mission(3)});
    UserData::userMission = {first, second};
    // 7 is the id of no mission here, so the 1 read below can't be left over.
    UserData::currentMissionID = 7;
    raise(R::NEWBIE_MISSION_SELECT);
    pressHole();
    lift();
    // Compares pointers: the current mission must be the very object in the chapter's list, not an
    // equal copy. It is an ASSERT because the lines below dereference it.
    ASSERT_EQ(UserData::currentMission, (*first->chidrens)[0]);
    EXPECT_EQ(UserData::currentMissionID, 1);
    EXPECT_EQ(UserData::missionName, "双叉岭");
    EXPECT_EQ(UserData::currentMission->name, "双叉岭");
    seconds(0.3);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_WARREADY);
}

TEST_F(NewbieStepsTest, StepFourOpensTheTeamWindowUnlessItIsOpen) {
    MainData::setWStatus(R::WINDOW_STATUS_WARREADY);
    frames(1);
    raise(R::NEWBIE_TEAM);
    pressHole();
    lift();
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_MYTEAM);
    frames(1);
    // A marker: if the tap wrote the last status, the 99 would be gone. The team window is already
    // the current state, so the step may only close its overlay.
    MainData::wLastStatus = 99;
    raise(R::NEWBIE_TEAM);
    pressHole();
    lift();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(MainData::wLastStatus, 99) << "no state written, no rebuild";
}

TEST_F(NewbieStepsTest, StepFiveMarksTwoRowsThenStepSixFollowsInTheSameFrame) {
    raise(R::NEWBIE_HERO_SELECT);
    auto select = std::dynamic_pointer_cast<TeamSelect>(overlay());
    ASSERT_TRUE(select);
    pressHole();
    lift();
    EXPECT_EQ(select->taps, 1);
    // The first tap keeps the same overlay object and only moves its hole, which is why `select`
    // can still be used here.
    EXPECT_EQ(*select->clickRect, TeamSelect::kSecondRow);
    auto pointer = select->getChildByName(R::NEWBIE_ARROW);
    ASSERT_TRUE(pointer);
    EXPECT_EQ(pointer->container->y(), 365);
    // The last child index: once the first row is marked, nothing in the overlay may come after
    // the pointer.
    EXPECT_EQ(select->container->getChildIndex(pointer->container.get()), select->container->numChildren() - 1);
    // The first row's place no longer reacts.
    stage().tap(centre(TeamSelect::kFirstRow));
    EXPECT_EQ(select->taps, 1);
    // pressHole reads the hole anew, so this press lands on the second row. The next step is
    // checked before the finger lifts and with no frame run in between.
    pressHole();
    EXPECT_TRUE(std::dynamic_pointer_cast<TeamConfirm>(overlay())) << "shown in the frame of the second tap";
    lift();
    EXPECT_TRUE(UserData::team.length() == 0) << "the marks never touch the real team";
}

TEST_F(NewbieStepsTest, StepSixUploadsTheFirstTwoHeroesOfTheRosterOnce) {
    MainData::setWStatus(R::WINDOW_STATUS_MYTEAM);
    frames(1);
    // Three heroes, so that the third one's absence from the upload shows the cut at two.
    UserData::heroDatas.emplace({rosterHero(1, "WhiteHorse"), rosterHero(2, "TangMonk"), rosterHero(3, "MonkSha")});
    raise(R::NEWBIE_TEAM_CONFIRM);
    seconds(0.6);
    screenshot("newbie/unit_step6.png");
    pressHole();
    lift();
    // The overlay must still be up while the answer is awaited, or pressHole would fail; the
    // second tap reaches it and has to send nothing.
    pressHole();
    lift();
    ASSERT_EQ(uploads().size(), 1u) << "two taps before the answer send one request";
    // The place in the roster becomes x, and y stays 0: the first hero stands at (0,0), the second
    // at (1,0).
    EXPECT_EQ(paramsOf(uploads()[0]->body)["team"],
              R"([{"id":"1","code":"WhiteHorse","x":0,"y":0},{"id":"2","code":"TangMonk","x":1,"y":0}])");
    // Read before the answer is delivered: the local team already holds both heroes while the
    // request is still open.
    EXPECT_EQ(UserData::team.getMember(1)->code, "TangMonk");
    // Only this answer closes the overlay and moves on to the pre-battle window; the two frames
    // give it time to take effect.
    http().complete(uploads()[0]->id, R"({"ret":0})");
    frames(2);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_WARREADY);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(NewbieStepsTest, StepSixWithARosterOfOneSendsOneMember) {
    // The list ends after one member, with no empty second entry. The state is still home here, so
    // the upload doesn't depend on the team window being the current state.
    UserData::heroDatas.emplace({rosterHero(5, "WhiteHorse")});
    raise(R::NEWBIE_TEAM_CONFIRM);
    pressHole();
    lift();
    ASSERT_EQ(uploads().size(), 1u);
    EXPECT_EQ(paramsOf(uploads()[0]->body)["team"], R"([{"id":"5","code":"WhiteHorse","x":0,"y":0}])");
}

TEST_F(NewbieStepsTest, StepSevenActsOnlyOverThePreBattleWindowAndCountsItsShowing) {
    // The counter is static and may hold showings from earlier tests. It reaches 1 by raising the
    // step, before any tap.
    BatttleEnter::amount = 0;
    MainData::setWStatus(R::WINDOW_STATUS_WARREADY);
    frames(1);
    raise(R::NEWBIE_BATTLE_CONFIRM);
    EXPECT_EQ(BatttleEnter::amount, 1);
    // A stand-in is shown, not the pre-battle window: the tap does nothing and the step stays.
    pressHole();
    lift();
    EXPECT_TRUE(std::dynamic_pointer_cast<BatttleEnter>(overlay()));
    seconds(0.6);
    screenshot("newbie/unit_step7.png");
}

// The holes are fixed points of other windows' layouts: each lies on the control it stands for.
TEST_F(NewbieStepsTest, TheHolesLieOnTheControlsTheyStandFor) {
    // A missing atlas or picture gives a size of 0 by 0, which `inside` rejects by its width
    // check, so the case fails instead of being judged by a bare corner.
    const auto size = [](const std::string& atlas, const std::string& picture) {
        auto a = Assets::getAtlas(atlas);
        auto t = a ? a->getTexture(picture) : nullptr;
        return t ? engine::Point{t->width(), t->height()} : engine::Point{0, 0};
    };
    const auto control = [&](std::string_view page, const std::string& name) {
        auto item = PageLayout::item(page, name);
        EXPECT_TRUE(item) << page << " " << name;
        // The failure is already recorded; an empty rectangle avoids dereferencing a missing item
        // and lets the other controls still be checked.
        if (!item) return engine::Rect{};
        // An item without a background picture is measured by the picture that bears its own name.
        const auto s = size(item->assets, item->bg.empty() ? name : item->bg);
        return engine::Rect{static_cast<float>(item->x), static_cast<float>(item->y), s.x, s.y};
    };
    // The control's centre must lie in the hole, edges included; the hole needn't cover the whole
    // control. The hole {88, 477, 120, 160} takes centres from x 88 to 208 and y 477 to 637.
    const auto inside = [](const engine::Rect& control, const engine::Rect& hole) {
        const float cx = control.x + control.width / 2, cy = control.y + control.height / 2;
        return control.width > 0 && cx >= hole.x && cx <= hole.x + hole.width && cy >= hole.y &&
               cy <= hole.y + hole.height;
    };
    struct Case {
        const char* what;
        engine::Rect control;
        engine::Rect hole;
    };
    MissionScroll chapters;
    SelectMissionLevelScroll missions;
    MyTeamScroll team;
    // Works out a row's place from the list's own start, row height and gap, so the second team
    // row begins 124 points plus the gap below the first. The width of 572 matters only through
    // its half: the centre lies 286 right of initX.
    const auto row = [](const ScrollPanel& list, int index) {
        return engine::Rect{static_cast<float>(list.initX),
                            static_cast<float>(list.initY + index * (list.itemHeight + list.itemSpace)), 572,
                            static_cast<float>(list.itemHeight)};
    };
    // Five holes are written out as numbers and three come from the steps' constants. When a step
    // whose hole is written out here moves it, the numbers must follow.
    const Case cases[] = {
        {"the hub's mission entry", control(R::PAGE_HOME, "mission"), {88, 477, 120, 160}},
        {"the first chapter row", row(chapters, 0), {34, 235, 581, 154}},
        {"the first mission row", row(missions, 0), {34, 235, 581, 154}},
        {"the first team slot", control(R::PAGE_WARREADY, std::string(R::UI_BG_PAGE_EMPTYHEAD)), {22, 305, 90, 90}},
        {"the start button", control(R::PAGE_WARREADY, std::string(R::UI_BG_WARREADY_INTO)), {240, 863, 242, 78}},
        {"the first team row", row(team, 0), TeamSelect::kFirstRow},
        {"the second team row", row(team, 1), TeamSelect::kSecondRow},
        {"the set button", control(R::PAGE_MYTEAM, std::string(R::UI_TX_SHEZHIMIDDLE)), TeamConfirm::kSetButton},
    };
    for (const auto& c : cases) EXPECT_TRUE(inside(c.control, c.hole)) << c.what;
    // 154 is also the height of the chapter hole above, so a change of the row height calls for a
    // new hole as well.
    EXPECT_EQ(chapters.itemHeight, 154);
    EXPECT_EQ(team.itemHeight, 124);
}

}  // namespace
