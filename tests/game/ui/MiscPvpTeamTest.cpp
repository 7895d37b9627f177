// The PvP team helpers of Misc: decoding a saved team text into a team model, recording positions,
// and the ranking lookup.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/UserData.h"
#include "dataclass/ChallengModel.h"
#include "dataclass/SocietyRankModel.h"
#include "dataclass/SocietyTeamModel.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "utils/PvpTeamText.h"
#include "utils/ResetRegistry.h"

namespace {

class MiscPvpTeamTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRegistry::fresh(); }
    void TearDown() override { ResetRegistry::fresh(); }

    // Owned roster heroes of these ids; their codes are "H" + id.
    static void roster(std::initializer_list<int> ids) {
        // Replaces any earlier roster, so a test sees exactly the heroes of its latest call.
        auto& list = UserData::heroDatas.emplace();
        for (int id : ids) {
            auto h = std::make_shared<Hero>();
            h->id = id;
            h->u_id = std::to_string(id);
            h->code = "H" + std::to_string(id);
            h->use_count = -1;
            list.push_back(h);
        }
    }
    // Hands out the roster's own pointer, which lets the tests tell a roster hero from a clone. It
    // dereferences the roster, so roster() must have run first; an id that is not owned gives
    // null.
    static std::shared_ptr<Hero> rosterHero(int id) {
        for (const auto& h : *UserData::heroDatas)
            if (h->id == id) return h;
        return nullptr;
    }
};

}  // namespace

TEST_F(MiscPvpTeamTest, ASavedTeamComesBackOnItsCellsInItsSlots) {
    roster({12, 15, 20});
    auto model = std::make_shared<ChallengModel>();
    // Saved rows count from the team's own area and the board adds 3 to them: y 0 becomes row 3
    // and y 2 becomes row 5, while x stays the same. The coordinates of the second entry differ,
    // so a swap of x and y would show.
    const std::string text = R"([{"id":12,"code":"H12","x":0,"y":0},{"id":15,"code":"H15","x":3,"y":2}])";
    Misc::getChallengeTeam(model, text);

    ASSERT_TRUE(model->isSet);
    EXPECT_EQ(model->selectTeam->getMember(0), rosterHero(12));  // the roster's own heroes are chosen
    EXPECT_EQ(model->selectTeam->getMember(1), rosterHero(15));
    EXPECT_EQ(rosterHero(12)->hasSelect, 1);
    ASSERT_TRUE(model->teamArr);
    ASSERT_EQ(model->teamArr->size(), 2u);
    const auto& first = (*model->teamArr)[0];
    const auto& second = (*model->teamArr)[1];
    EXPECT_NE(first, rosterHero(12));  // the board holds clones
    // A piece's name joins the code, the slot number and "_0": "H12" in slot 0 gives "H120_0" and
    // "H15" in slot 1 gives "H151_0". The same name is the key in heros below.
    EXPECT_EQ(first->name, "H120_0");
    EXPECT_EQ(second->name, "H151_0");
    EXPECT_EQ(first->loc, (Cell{0, 3}));
    EXPECT_EQ(second->loc, (Cell{3, 5}));
    // The decoded cell is also stored as the old one, so a piece has a cell to go back to from the
    // start.
    EXPECT_EQ(second->old_loc, (Cell{3, 5}));
    ASSERT_TRUE(model->heros);
    EXPECT_EQ(model->heros->get("H151_0"), second);
    ASSERT_TRUE(model->teamPoint);
    ASSERT_EQ(model->teamPoint->size(), 2u);
    EXPECT_EQ((*model->teamPoint)[1]->id, 15);
    EXPECT_EQ((*model->teamPoint)[1]->locX, 3);
    EXPECT_EQ((*model->teamPoint)[1]->locY, 5);
    // Saved again, the board gives the same text.
    EXPECT_EQ(PvpTeamText::write(*model->teamArr), text);
}

TEST_F(MiscPvpTeamTest, AHeroNoLongerOwnedLeavesItsSlotEmpty) {
    roster({12, 20});
    auto model = std::make_shared<ChallengModel>();
    // Hero 15 is missing from the roster. Its slot stays null and hero 20 keeps slot 2 instead of
    // moving up, while teamArr and teamPoint close the gap and hold two entries. The id "20" given
    // as text is still matched.
    Misc::getChallengeTeam(model, R"([{"id":12,"x":0,"y":0},{"id":15,"x":1,"y":0},{"id":"20","x":2,"y":1}])");
    EXPECT_EQ(model->selectTeam->getMember(0), rosterHero(12));
    EXPECT_EQ(model->selectTeam->getMember(1), nullptr);
    EXPECT_EQ(model->selectTeam->getMember(2), rosterHero(20));
    ASSERT_EQ(model->teamArr->size(), 2u);
    EXPECT_EQ((*model->teamArr)[1]->name, "H202_0");  // the slot number, not the board index
    EXPECT_EQ(model->teamPoint->size(), 2u);
}

TEST_F(MiscPvpTeamTest, AModelIsDecodedOnceAndOnlyFromAText) {
    auto model = std::make_shared<ChallengModel>();
    // No roster yet: a later call decodes.
    Misc::getChallengeTeam(model, R"([{"id":12,"x":0,"y":0}])");
    // Neither a missing roster nor an empty text marks the model as set. If they did, the later
    // call with usable data would be ignored.
    EXPECT_FALSE(model->isSet);
    roster({12, 15});
    Misc::getChallengeTeam(model, "");
    EXPECT_FALSE(model->isSet);
    Misc::getChallengeTeam(model, R"([{"id":12,"x":0,"y":0}])");
    ASSERT_TRUE(model->isSet);
    // A second text changes nothing until the model is replaced.
    Misc::getChallengeTeam(model, R"([{"id":15,"x":4,"y":3}])");
    EXPECT_EQ(model->selectTeam->getMember(0), rosterHero(12));
    ASSERT_EQ(model->teamArr->size(), 1u);
    // Still the cell of the first text; decoding the second one would have put hero 15 on {4, 6}.
    EXPECT_EQ((*model->teamArr)[0]->loc, (Cell{0, 3}));
    Misc::getChallengeTeam(nullptr, R"([{"id":15,"x":4,"y":3}])");  // no model: nothing
}

TEST_F(MiscPvpTeamTest, ATextThatIsNoTeamReadsAsAnEmptyTeam) {
    roster({12, 13, 14, 15, 16, 17, 18});
    auto chosen = std::make_shared<ChallengModel>();
    // Hero 18 is chosen beforehand, so the test can see that decoding clears an earlier choice and
    // takes the mark off the roster hero as well.
    chosen->selectTeam->addMember(rosterHero(18), 0);
    Misc::getChallengeTeam(chosen, "{broken");
    // A broken text counts as decoded, unlike an empty one, and leaves an empty list in teamArr
    // instead of null.
    EXPECT_TRUE(chosen->isSet);
    EXPECT_EQ(chosen->selectTeam->length(), 0);
    EXPECT_EQ(rosterHero(18)->hasSelect, 0);
    EXPECT_TRUE(chosen->teamArr && chosen->teamArr->empty());

    // Seven entries: the seventh has no slot and no piece.
    auto seven = std::make_shared<ChallengModel>();
    std::string text = "[";
    // Builds one entry for each id from 12 to 18, with a comma before all but the first. They
    // share the cell 0,0, so the limit of six comes from the slots and not from the positions;
    // entries on one cell are not dropped.
    for (int id = 12; id <= 18; ++id) text += (id > 12 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) + R"(,"x":0,"y":0})";
    Misc::getChallengeTeam(seven, text + "]");
    EXPECT_EQ(seven->selectTeam->length(), 6);
    EXPECT_EQ(seven->teamArr->size(), 6u);
}

TEST_F(MiscPvpTeamTest, RecordedPositionsBecomeTheResetCells) {
    auto a = std::make_shared<Hero>();
    a->id = 3;
    a->setLocX(2);
    a->setLocY(4);
    auto b = std::make_shared<Hero>();
    b->id = 9;
    b->setLocX(5);
    b->setLocY(6);
    std::vector<std::shared_ptr<SocietyTeamModel>> points;
    // The null in the middle is skipped and leaves no hole: b is third in the input but second in
    // points. The output vector starts empty here.
    Misc::setSocietyTeamPoint({a, nullptr, b}, points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0]->id, 3);
    EXPECT_EQ(points[0]->locX, 2);
    EXPECT_EQ(points[0]->locY, 4);
    EXPECT_EQ(points[1]->locY, 6);
    // Recording copies the current cell into old_loc on the hero itself, so the call changes the
    // heroes as well as the list.
    EXPECT_EQ(a->old_loc, (Cell{2, 4}));
    EXPECT_EQ(b->old_loc, (Cell{5, 6}));
}

TEST_F(MiscPvpTeamTest, TheRankingLookup) {
    // Before the ranking is loaded the lookup gives null, the same answer as for an id that is not
    // in it, so a caller cannot tell the two apart by the result.
    EXPECT_EQ(Misc::getSocietyUser(7), nullptr);  // not loaded
    auto row = std::make_shared<SocietyRankModel>();
    row->id = 7;
    UserData::societyRankData.emplace({row});
    EXPECT_EQ(Misc::getSocietyUser(7), row);
    EXPECT_EQ(Misc::getSocietyUser(8), nullptr);
}
