// The evolution window: both paths' checks in their orders, each refusal freeing the latch; the
// evolve texts; what a success changes; grey items and arrow; the item-slot dialogs; the special-drop
// run and its refusal; the bottom menu's quit question; the item-count request once per colour.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/HeroLevelTypeProperty.h"
#include "dataclass/MissionModel.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/SystemDataModel.h"
#include "engine/ColorMatrixFilter.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TextureAtlas.h"
#include "manager/Assets.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/SelectUpgradeHero.h"
#include "ui/screens/homescreen/UnbuiltWindow.h"
#include "ui/screens/homescreen/WindowRegistry.h"
#include "utils/LangManager.h"
#include "utils/TableRows.h"

namespace {

using testing_support::requestParams;
using testing_support::requestsFor;
using Record = std::shared_ptr<BuddhaBeads>;

// Expected texts are looked up in the same language table at run time, so a changed translation
// does not break a test. Texts written out as Chinese literals further down are compared character
// by character.
std::string lang(const char* key) { return LangManager::lang(key); }

// One row per hero quality. The gold is the price of leaving that quality, while the leadership
// and the property factor are what a hero has once it is in it. A white hero thus pays 1000 from
// row 1 and gets leadership 5 from row 2.
struct Quality {
    int type, cap, gold, leadership;
    double property;
};
// Rows run from white (1) to golden (6). The golden row has a price of 0 because no quality
// follows it.
constexpr Quality kQualities[] = {{1, 30, 1000, 3, 1},    {2, 40, 3000, 5, 1.1},  {3, 50, 8000, 8, 1.2},
                                  {4, 60, 20000, 12, 1.35}, {5, 80, 50000, 16, 1.5}, {6, 100, 0, 20, 1.7}};

class HeroEvolutionTest : public testing_support::HomeTestEnv {
protected:
    // Fills the global tables the window reads, in dependency order: qualities, item records, the
    // groups made from those records, then the player's own values. The home screen opens last, so
    // it finds everything in place.
    void SetUp() override {
        HomeTestEnv::SetUp();
        UserData::heroLevelTypeProperty = std::make_shared<HashMap<std::shared_ptr<HeroLevelTypeProperty>>>();
        SystemData::systemDataModel = std::make_shared<SystemDataModel>();
        SystemData::systemDataModel->hero_level_type = engine::Json::array();
        // The same rows go into two places, the property map keyed by quality and the JSON list in
        // the system data. A changed number has to reach both, which is why they are filled from
        // one array.
        for (const Quality& q : kQualities) {
            auto prop = std::make_shared<HeroLevelTypeProperty>();
            prop->LevelType = q.type;
            prop->LevelMax = q.cap;
            prop->Gold = q.gold;
            prop->Leadership = q.leadership;
            prop->Property = q.property;
            UserData::heroLevelTypeProperty->put(q.type, prop);
            SystemData::systemDataModel->hero_level_type.push_back(
                {{"level_type", q.type}, {"leadership", q.leadership}, {"gold", q.gold}, {"level_max", q.cap}});
        }
        // The item table with no item owned; the counts have been fetched for this sign-in.
        const auto table = VitData::records(TableRows::fromFile(DataAssets::VitXml));
        // The map must exist before the loop fills it, and the loop must finish before rec() is
        // used for the orange and golden groups below.
        VitData::baseVitDatas.emplace();
        for (size_t i = 0; i < table.size(); ++i) {
            VitData::baseVitDatas->put(table[i]->code, table[i]);
            // Grouping goes by row position in the item file: rows 0-5 are green, 6-11 blue, 12-17
            // purple. Reordering that file would change what the groups in these tests contain.
            if (i < 6) UserData::greenBuddhaBeads.push_back(table[i]);
            else if (i < 12) UserData::blueBuddhaBeads.push_back(table[i]);
            else if (i < 18) UserData::purpleBuddhaBeads.push_back(table[i]);
        }
        UserData::orangeBuddhaBeads.push_back(rec("orange_elixir"));
        UserData::goldenBuddhaBeads.push_back(rec("gold_elixir"));
        // The map, the colour groups and this list hold pointers to the same records, so a count
        // set through one of them is seen through the others.
        UserData::baseVit = table;
        VitData::userVit.emplace();
        // With these flags set, opening the window sends no request for item counts. The test of
        // that request turns one of them off again.
        VitData::isgetGreen = VitData::isgetBlue = VitData::isgetPurple = VitData::isgetOrange =
            VitData::isgetGolden = true;
        UserData::shopBuyInfo.emplace();
        UserData::heroDatas.emplace();
        // Enough gold for the dearest evolution (50000), so gold stops a hero only where a test
        // lowers it.
        UserData::userInfo.setGold(100000);
        UserData::userInfo.setMoney(100);
        sound().add("evolve", "/nonexistent/evolve.ogg");
        // An empty window stands in for the pre-battle one, so a test can follow the change of
        // state without starting a battle.
        WindowRegistry::set(R::WINDOW_STATUS_WARREADY,
                            [] { return std::make_shared<UnbuiltWindow>(R::WINDOW_STATUS_WARREADY, "WarReady"); });
        openHome();
    }
    // Hands back the shared record itself: writing to its count changes what the window and the
    // colour groups see.
    static Record rec(const std::string& code) { return VitData::baseVitDatas->get(code); }
    // Sets the count of each record in the group to n; it does not add to what was there. A test
    // that wants one item to differ calls this first and then overrides that item.
    static void own(const std::vector<Record>& group, int n) {
        for (const auto& r : group) r->count = n;
    }
    // Adds a hero to the end of the roster; order matters, since the window picks copies from the
    // front. Heroes made with the same code, level and quality count as copies of each other. The
    // id and u_id carry the same number, so the evolve text reads alike whichever is used. The
    // health, damage and growth values feed the exact sums expected below.
    std::shared_ptr<Hero> addHero(int id, int level, int levelType, const std::string& code = "Erlang") {
        auto h = std::make_shared<Hero>();
        h->id = id;
        h->u_id = std::to_string(id);
        h->code = code;
        h->cname = "二郎神";
        h->level = level;
        h->level_type = levelType;
        h->use_count = -1;
        h->health = 500;
        h->damage = 80;
        h->level_up_health = 10;
        h->level_up_damage = 2;
        UserData::heroDatas->push_back(h);
        return h;
    }
    // Goes home first, so the window is built anew even if it was already showing. The hero id is
    // set only after that, because leaving for the home screen clears it. The result is null if
    // another kind of window ends up current.
    std::shared_ptr<HeroEvolution> open(int heroId) {
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        frames(2);
        UserData::selectUpgradeHeroId = heroId;
        MainData::setWStatus(R::WINDOW_STATUS_HEROEVOLUTION);
        frames(2);
        return window();
    }
    std::shared_ptr<HeroEvolution> window() {
        return std::dynamic_pointer_cast<HeroEvolution>(home()->currentWindow);
    }
    // The assertion inside leaves only this helper, not the test that called it; the test goes on
    // with a failure recorded.
    void tap(const std::string& name) {
        ASSERT_TRUE(stage().tapOn(name)) << name;
        frames(1);
    }
    std::string message(const std::string& name) { return testing_support::dialogMessage(home(), name); }
    // Counts the evolve requests sent since the test began. Answered ones stay in the count, so a
    // test that expects no second request compares with 1, not 0.
    size_t evolves() { return requestsFor(http(), "evolve").size(); }
    // Answers the newest evolve request. False means that none was sent or that the answer was not
    // accepted.
    bool answerEvolve(const std::string& body) {
        const auto asked = requestsFor(http(), "evolve");
        return !asked.empty() && http().complete(asked.back().id, body);
    }
    // Greyness is read from the presence of a filter. A null node counts as not grey, so a false
    // result does not by itself prove that the picture is there.
    bool grey(const std::shared_ptr<engine::DisplayObject>& node) { return node && node->filter() != nullptr; }
    // Item pictures are named after their item code, which makes the code enough to find one on
    // the stage.
    std::shared_ptr<engine::DisplayObject> slotPicture(const std::string& code) { return stage().find(code); }
};

// Builds the dialog text for too few elixirs: the elixir's name, then the number needed. For the
// blue elixir with 2 needed the second line reads 需要2颗.
std::string elixirText(const char* name, int need) {
    return LangManager::lang(name) + "数量不够\n需要" + std::to_string(need) + "颗";
}

}  // namespace

// Covers the path that pays with items, here a green hero going to blue. The price is 3000 gold,
// two blue elixirs and the blue beads, and the level cap is 40.
TEST_F(HeroEvolutionTest, TheItemGroupChecksRunInTheirOrderAndEachRefusalFreesTheLatch) {
    // Every case breaks its own check and every later one: the first in order is the one shown.
    struct Case {
        const char* name;
        int level;
        int gold;
        int beads;   // of the five blue beads
        int elixir;  // blue elixirs (two needed)
        // Exactly one of hint and dialog is filled in each case. The filled one also tells which
        // way of refusing is expected: a passing hint or a dialog that needs an OK.
        std::string hint;
        std::string dialog;
    };
    // The 40 is the cap of quality 2, the hero's current one, not that of the quality it would
    // reach.
    const std::string levelDialog = lang("hero_level_not_enough") + "\n" + "需要升级到40级";
    const Case cases[] = {
        {"gold first", 39, 100, 0, 1, lang("not_enough_gold"), ""},
        {"then the elixir", 39, 100000, 0, 1, "", elixirText("elixir_blue", 2)},
        {"then an item not owned", 39, 100000, 0, 2, lang("not_enough_count_vit"), ""},
        {"then the level", 39, 100000, 1, 2, "", levelDialog},
    };
    auto hero = addHero(7, 0, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hero->level = c.level;
        UserData::userInfo.setGold(c.gold);
        // Only the first five records of the group are set here; the elixir has its own column and
        // is set on the next line. Both come before the window opens, so it is built from this
        // case's counts.
        own({UserData::blueBuddhaBeads.begin(), UserData::blueBuddhaBeads.begin() + 5}, c.beads);
        rec("blue_elixir")->count = c.elixir;
        auto w = open(7);
        ASSERT_TRUE(w && w->isCanClick);
        EXPECT_EQ(w->checkOrder(), (std::vector<std::string>{"gold", "elixir", "count", "level", "confirm"}));
        EXPECT_TRUE(w->arrowGrey());
        // Traced through the cases: 100 gold is below 3000; with gold in hand, 1 elixir is below
        // 2; with 2 elixirs, 0 beads is below 1; with everything owned, level 39 is below 40.
        tap("btn_anagenesis");
        if (!c.hint.empty()) {
            EXPECT_TRUE(shows(c.hint));
        }
        if (!c.dialog.empty()) {
            EXPECT_EQ(message("confirmationDialog"), c.dialog);
            EXPECT_TRUE(MainData::isTimeDelayed) << "a dialog holds the latch until its OK";
            tapDialog("confirmationDialog", "combtnok_");
        }
        // Reached in both ways: after a hint the latch is free without further input, after a
        // dialog only because OK was tapped above.
        EXPECT_FALSE(MainData::isTimeDelayed);
        EXPECT_EQ(evolves(), 0u);
        seconds(2);
    }
}

// The path that pays with copies of the hero asks in another order: the elixir comes before the
// gold here, whereas gold comes first on the item path. The two early checks, no hero and golden,
// have no counterpart there.
TEST_F(HeroEvolutionTest, TheCopyChecksRunInTheirOwnOrder) {
    struct Case {
        const char* name;
        int heroId;  // 0: none chosen
        int quality;
        int level;
        int gold;
        int elixirs;  // orange elixirs (four needed)
        bool copyInTeam;
        std::string hint;
        std::string dialog;
    };
    // A purple hero needs 20000 gold, four orange elixirs, level 60 and one copy. The 2 in the
    // last text fits that one copy plus the hero itself.
    const Case cases[] = {
        {"no hero", 0, 4, 60, 0, 0, false, lang("please_select_hero"), ""},
        {"golden", 9, 6, 100, 0, 0, false, "英雄已是金色最高品质！不需要进化", ""},
        {"the elixir before the gold", 9, 4, 59, 100, 1, true, "", elixirText("elixir_orange", 4)},
        {"then the gold", 9, 4, 59, 100, 4, true, lang("not_enough_gold"), ""},
        {"then the level", 9, 4, 59, 100000, 4, true, "", lang("hero_level_not_enough") + "\n需要升级到60级"},
        {"then the copies: one in the team does not count", 9, 4, 60, 100000, 4, true, "",
         "英雄数量不足\n需要2个相同等级紫色的【二郎神】"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reuses ids 9 and 12, so the heroes and the team of the previous case have to
        // go first. Otherwise an old copy could still count or still be in the team.
        UserData::heroDatas->clear();
        UserData::team.clearTeam();
        auto hero = addHero(9, c.level, c.quality);
        auto copy = addHero(12, c.level, c.quality);
        if (c.copyInTeam) UserData::team.addMember(copy, 0);
        UserData::userInfo.setGold(c.gold);
        rec("orange_elixir")->count = c.elixirs;
        // In the first case heroes 9 and 12 are in the roster as well; only the chosen id is 0.
        // The refusal therefore comes from nothing being chosen, not from an empty roster.
        auto w = open(c.heroId);
        ASSERT_TRUE(w && w->isCanClick);
        EXPECT_EQ(w->checkOrder(),
                  (std::vector<std::string>{"hero", "golden", "elixir", "gold", "level", "copies", "confirm"}));
        tap("btn_anagenesis");
        if (!c.hint.empty()) {
            EXPECT_TRUE(shows(c.hint));
        }
        if (!c.dialog.empty()) {
            EXPECT_EQ(message("confirmationDialog"), c.dialog);
            tapDialog("confirmationDialog", "combtnok_");
        }
        EXPECT_FALSE(MainData::isTimeDelayed);
        EXPECT_EQ(evolves(), 0u);
        seconds(2);
    }
}

// Follows one evolution on the item path from start to end: the figures shown beforehand, the
// question, the request, what changes with the answer, and what waits for OK.
TEST_F(HeroEvolutionTest, AWhiteHeroAtItsCapEvolvesToGreenWithTheSixItems) {
    auto hero = addHero(5, 30, 1);
    own(UserData::greenBuddhaBeads, 1);
    // Three Relics against one of each other item, so the count after the evolution tells spending
    // one (2 left) from emptying the slot.
    rec("Relics")->count = 3;
    auto w = open(5);
    ASSERT_TRUE(w && w->isCanClick && w->isVit);
    // The colour names the items to be spent, which is that of the quality to be reached: a white
    // hero spends green items.
    EXPECT_EQ(w->whichColor, "green");
    EXPECT_FALSE(w->arrowGrey());
    EXPECT_EQ(w->gold, 1000);
    // floor(10 x 29 x 1.1) - floor(10 x 29 x 1) and floor(2 x 29 x 1.1) - floor(2 x 29 x 1).
    EXPECT_EQ(w->liveAdd, 29);
    EXPECT_EQ(w->damageAdd, 5);
    // The hero's present cap stands beside the cap it would have after evolving, 30 and 40.
    EXPECT_TRUE(shows(lang("level") + "30/30"));
    EXPECT_TRUE(shows(lang("level") + "30/40"));
    EXPECT_TRUE(shows("+29"));
    EXPECT_TRUE(shows("1/3")) << "need first, then the count owned";
    // On the item path the text holds just the hero's id; the items to be spent are not listed in
    // the request.
    EXPECT_EQ(w->evolveText(), "5");

    tap("btn_anagenesis");
    EXPECT_EQ(message("selectDialog"), "需要花费1000金币\n" + lang("is_evolution"));
    // The request goes out only with this OK. From then until the answer the latch stays held, so
    // a second tap cannot send another.
    tapDialog("selectDialog", "combtnok_");
    ASSERT_EQ(evolves(), 1u);
    EXPECT_EQ(requestParams(requestsFor(http(), "evolve").back()).at("hero"), "5");
    EXPECT_TRUE(MainData::isTimeDelayed);

    // The answer carries nothing but the success code, so all the new values checked below are
    // worked out on the client.
    ASSERT_TRUE(answerEvolve(R"({"ret":0})"));
    frames(1);
    EXPECT_EQ(hero->level_type, 2);
    EXPECT_EQ(hero->leadership, 5);
    EXPECT_EQ(hero->isEvolution, 0);
    // 500 + 29 and 80 + 5: the gains announced before the evolution are exactly what is added.
    EXPECT_EQ(hero->health, 529);
    EXPECT_EQ(hero->damage, 85);
    EXPECT_EQ(hero->exp, Misc::getCurrentLevelExp(*hero, 29)) << "the experience of the green column";
    EXPECT_EQ(UserData::userInfo.gold(), 99000);
    // The hero is already green, so the next cap on show is the blue one, 50, even before the
    // dialog is closed.
    EXPECT_TRUE(shows(lang("level") + "30/50")) << "the texts show the new quality behind the dialog";
    EXPECT_TRUE(shows(lang("live") + "529"));
    EXPECT_TRUE(shows(lang("damage") + "85"));
    EXPECT_EQ(rec("Relics")->count, 2);
    for (const auto& r : UserData::greenBuddhaBeads)
        if (r->code != "Relics") {
            EXPECT_EQ(r->count, 0) << r->code;
        }
    EXPECT_FALSE(stage().find("vitLabel0")) << "the items and their labels leave at once";
    EXPECT_FALSE(slotPicture("Relics"));
    const auto played = playedSounds();
    EXPECT_NE(std::find(played.begin(), played.end(), "evolve"), played.end());
    // The dialog names the quality left and the quality reached, so the old one has to be kept
    // until the text is built, although the hero has changed by then.
    EXPECT_EQ(message("confirmationDialog"), lang("evolution_success") + "\n花费1000金币\n英雄由" +
                                                 lang("level_type_white") + "品质进化为" + lang("level_type_green") +
                                                 "品质");
    EXPECT_TRUE(MainData::isTimeDelayed);

    tapDialog("confirmationDialog", "combtnok_");
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(MainData::taskCode, R::TASK_NEWBIE_EVOLVE_HERO_GREEN);
    // Rebuilt around the same hero, which now shows its next step: below the green cap.
    ASSERT_EQ(window(), w);
    EXPECT_TRUE(w->isCanClick);
    EXPECT_EQ(w->whichColor, "blue");
    EXPECT_TRUE(shows(lang("level") + "30/40"));
    EXPECT_TRUE(shows(lang("level") + "30/50"));
    // Level 30 is under the green cap of 40, and the hero has no blue items either.
    EXPECT_TRUE(w->arrowGrey());
    EXPECT_EQ(UserData::selectUpgradeHeroId, 5);
}

// The roster is built so that each hero fails or passes for one reason. 150 has the wrong level,
// 160 the wrong code, 205 and 206 both fit. One copy is needed, so the first fit in roster order,
// 205, is taken and 206 must survive.
TEST_F(HeroEvolutionTest, APurpleHeroEvolvesWithItsCopyAndTheOrangeElixir) {
    auto hero = addHero(101, 60, 4);
    addHero(150, 59, 4);                  // another level
    addHero(160, 60, 4, "SonGoku");       // another hero
    auto copy = addHero(205, 60, 4);
    auto spare = addHero(206, 60, 4);     // beyond the one needed
    rec("orange_elixir")->count = 5;
    auto w = open(101);
    ASSERT_TRUE(w && !w->isVit);
    EXPECT_EQ(w->heroMaterialNum, 1);
    ASSERT_EQ(w->heroMaterialArr.size(), 1u);
    EXPECT_EQ(w->heroMaterialArr[0], copy);
    EXPECT_EQ(w->elixirNum, 1);
    EXPECT_FALSE(w->arrowGrey());
    // Order of the parts: the hero to evolve, then the copies, then the code of the elixir. No
    // elixir count is sent.
    EXPECT_EQ(w->evolveText(), "101,205,orange_elixir");
    // Slots are numbered across copies and elixir together: the single copy has index 0, so the
    // elixir's button gets index 1.
    EXPECT_TRUE(stage().find("heroBtn0"));
    EXPECT_TRUE(stage().find("vitBtn1")) << "the elixir takes the slot after the copies";

    tap("btn_anagenesis");
    tapDialog("selectDialog", "combtnok_");
    ASSERT_EQ(evolves(), 1u);
    EXPECT_EQ(requestParams(requestsFor(http(), "evolve").back()).at("hero"), "101,205,orange_elixir");
    // The extra field shows that the answer is not searched for anything beyond the result code.
    ASSERT_TRUE(answerEvolve(R"({"ret":0,"anything":"ignored"})"));
    frames(1);
    // Unlike the item path, this one changes in two steps. Quality, leadership and gold (100000 -
    // 20000) change with the answer; the elixirs and the copy go only when the dialog is
    // confirmed.
    EXPECT_EQ(hero->level_type, 5);
    EXPECT_EQ(hero->leadership, 16);
    EXPECT_EQ(UserData::userInfo.gold(), 80000);
    EXPECT_EQ(MainData::taskCode, R::TASK_NEWBIE_EVOLVE_HERO_ORANGE) << "the copy path's hook comes first";
    EXPECT_EQ(rec("orange_elixir")->count, 5) << "spent on OK";
    EXPECT_EQ(UserData::heroDatas->size(), 5u);
    const auto played = playedSounds();
    EXPECT_EQ(std::find(played.begin(), played.end(), "evolve"), played.end()) << "no sound on this path";

    // OK takes four elixirs, 5 - 4 = 1, and removes one hero, 5 - 1 = 4. The pointer counts then
    // make sure it was the chosen copy that left and not the spare.
    tapDialog("confirmationDialog", "combtnok_");
    EXPECT_EQ(rec("orange_elixir")->count, 1);
    EXPECT_EQ(UserData::heroDatas->size(), 4u);
    EXPECT_EQ(std::count(UserData::heroDatas->begin(), UserData::heroDatas->end(), copy), 0);
    EXPECT_EQ(std::count(UserData::heroDatas->begin(), UserData::heroDatas->end(), spare), 1);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(w->whichColor, "golden");
    // The hero kept level 60, while the orange cap is 80.
    EXPECT_TRUE(w->arrowGrey()) << "now below the orange cap";
}

// An orange hero needs two copies and five golden elixirs. After OK both copies are gone and the
// one hero left has quality 6, the highest.
TEST_F(HeroEvolutionTest, AnOrangeHeroSendsBothCopiesAndTheGoldenElixir) {
    addHero(30, 80, 5);
    addHero(31, 80, 5);
    addHero(32, 80, 5);
    rec("gold_elixir")->count = 5;
    auto w = open(30);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->heroMaterialNum, 2);
    EXPECT_EQ(w->evolveText(), "30,31,32,gold_elixir");
    tap("btn_anagenesis");
    tapDialog("selectDialog", "combtnok_");
    ASSERT_TRUE(answerEvolve(R"({"ret":0})"));
    frames(1);
    EXPECT_EQ(MainData::taskCode, R::TASK_NEWBIE_EVOLVE_HERO_GOLDEN);
    tapDialog("confirmationDialog", "combtnok_");
    EXPECT_EQ(rec("gold_elixir")->count, 0);
    ASSERT_EQ(UserData::heroDatas->size(), 1u);
    EXPECT_EQ(UserData::heroDatas->front()->level_type, 6);
}

// Three windows in a row, each with its own reason for a grey or absent arrow: an item not owned
// and a level too low, no usable copy, and no further quality.
TEST_F(HeroEvolutionTest, GreyItemsAndArrowAndTheCopySlots) {
    // A blue hero one level below its cap, owning all but one bead: that bead is grey, the others not.
    addHero(7, 49, 3);
    own(UserData::purpleBuddhaBeads, 3);
    rec("Wary")->count = 0;
    auto w = open(7);
    ASSERT_TRUE(w);
    EXPECT_TRUE(grey(slotPicture("Wary")));
    EXPECT_FALSE(grey(slotPicture("Dharma")));
    EXPECT_FALSE(w->isCanEvolution);
    EXPECT_TRUE(w->arrowGrey());
    EXPECT_TRUE(shows(lang("level") + "49/50"));

    // A purple hero whose only copy is in the team: the copy slot is grey and tells what is missing.
    UserData::heroDatas->clear();
    addHero(9, 60, 4);
    auto copy = addHero(12, 60, 4);
    UserData::team.addMember(copy, 0);
    rec("orange_elixir")->count = 4;
    w = open(9);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->heroMaterialArr.empty());
    EXPECT_TRUE(w->arrowGrey());
    // On the copy path this flag speaks for the elixirs alone. It can be true while the arrow is
    // grey for want of a copy, so it must not be read as ready to evolve.
    EXPECT_TRUE(w->isCanEvolution) << "enough elixirs";
    // The handler is called directly with the name of the slot's button, so this step tests the
    // reply and not whether the slot can be hit.
    w->heroClick("heroBtn0");
    EXPECT_EQ(message("confirmationDialog"), "缺少同品质同级别的【二郎神】");
    tapDialog("confirmationDialog", "combtnok_");
    EXPECT_FALSE(MainData::isTimeDelayed);

    // A golden hero: no texts, no items, no arrow.
    UserData::heroDatas->clear();
    addHero(3, 100, 6);
    w = open(3);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->tempArr.empty());
    EXPECT_FALSE(shows(lang("level") + "100/100"));
    auto arrow = stage().find("bg_arrow");
    // Either an arrow that is not there or one that is hidden will do; the test does not fix
    // which.
    EXPECT_TRUE(!arrow || !arrow->visible());
}

// An id that matches no hero is treated like no choice at all and is set back to 0, so later code
// does not find a stale id. The roster is empty here, so 77 cannot match.
TEST_F(HeroEvolutionTest, NoHeroAndAnIdOfNoRosterHeroShowTheEmptySlot) {
    for (int id : {0, 77}) {
        SCOPED_TRACE(id);
        auto w = open(id);
        ASSERT_TRUE(w && w->isCanClick);
        EXPECT_FALSE(w->evolutionHero);
        EXPECT_EQ(UserData::selectUpgradeHeroId, 0);
        EXPECT_TRUE(stage().find("tx_dianjixuanzeyingxiong"));
        tap("bg_headbigwhite");
        frames(2);
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTUPGRADEHERO);
        // The picker is shared by several windows and has to know which one to serve, so the mode
        // is checked along with the state.
        EXPECT_EQ(SelectUpgradeHero::whichWindow, SelectUpgradeHero::kForEvolution);
    }
}

// The hero meets every condition, so the client's own checks pass and the refusal can come only
// from the answer.
TEST_F(HeroEvolutionTest, ARefusedAnswerChangesNothingAndFreesTheLatch) {
    auto hero = addHero(5, 30, 1);
    own(UserData::greenBuddhaBeads, 1);
    auto w = open(5);
    tap("btn_anagenesis");
    tapDialog("selectDialog", "combtnok_");
    ASSERT_TRUE(answerEvolve(R"({"ret":110,"msg":"not_enough_gold"})"));
    frames(2);
    // (The root's failure handlers, which free the latch, are not wired here: the loopback test sees
    // them.)
    MainData::isTimeDelayed = false;
    EXPECT_EQ(hero->level_type, 1);
    EXPECT_EQ(UserData::userInfo.gold(), 100000);
    EXPECT_EQ(rec("Relics")->count, 1);
    // The cancel of the confirmation sends nothing.
    seconds(2);
    tap("btn_anagenesis");
    tapDialog("selectDialog", "combtncancel_");
    EXPECT_FALSE(MainData::isTimeDelayed);
    // Still the one request from the first attempt: the count includes answered requests, and the
    // cancelled question added none.
    EXPECT_EQ(evolves(), 1u);
}

// Only the flag for blue is cleared, the colour a green hero spends. One request then brings the
// counts, and the window fills in when the answer arrives.
TEST_F(HeroEvolutionTest, TheItemCountsAreAskedOncePerColourBetweenSignIns) {
    VitData::isgetBlue = false;
    addHero(7, 40, 2);
    auto w = open(7);
    auto asked = requestsFor(http(), "vit");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(requestParams(asked[0]).at("hero"), "7");
    EXPECT_TRUE(w->isCanClick) << "the window does not wait for the counts";
    // Until the answer comes there are no item slots at all, rather than slots showing a count of
    // 0.
    EXPECT_TRUE(w->tempArr.empty());
    // One known code and one that is not in the item table: the first updates a record in place,
    // the second makes a new one. The group grows from 6 to 7 and the window shows a slot for
    // each.
    ASSERT_TRUE(http().complete(asked[0].id, R"({"ret":0,"item":[{"code":"Confidence","count":4},)"
                                             R"({"code":"NewBead","count":2,"level_type":3}]})"));
    frames(1);
    EXPECT_EQ(rec("Confidence")->count, 4);
    ASSERT_EQ(UserData::blueBuddhaBeads.size(), 7u) << "an unknown code joins the group";
    EXPECT_EQ(UserData::blueBuddhaBeads.back()->code, "NewBead");
    EXPECT_EQ(w->tempArr.size(), 7u);
    EXPECT_TRUE(shows("1/4"));

    // Opening again for the same colour adds no request, since the counts fetched before are kept.
    open(7);
    EXPECT_EQ(requestsFor(http(), "vit").size(), 1u);
    VitData::resetting();
    EXPECT_FALSE(VitData::isgetBlue) << "a new sign-in asks again";
}

// What a tapped slot offers depends on its item: a bead leads to the treasure dialog, an elixir to
// the furnaces, and the latter only while there are too few.
TEST_F(HeroEvolutionTest, TheItemSlotsOfferTheRunOrTheFurnaces) {
    // A bead, owned or not, offers the treasure dialog.
    addHero(7, 45, 3);
    rec("Dharma")->count = 2;
    auto w = open(7);
    tap("vitBtn0");
    EXPECT_EQ(message("getTreasureDialog"),
              "护法珠可以在藏宝阁的活动关卡中获得\n" + lang("go_national_treasure"));
    tapDialog("getTreasureDialog", "combtncancel_");
    EXPECT_FALSE(dialog("getTreasureDialog"));

    // The orange elixir: enough does nothing; too few lead to the furnaces.
    UserData::heroDatas->clear();
    addHero(9, 60, 4);
    // Four is exactly the number needed, the lowest count at which a tap on the elixir does
    // nothing.
    rec("orange_elixir")->count = 4;
    w = open(9);
    w->vitClick("vitBtn1");
    EXPECT_FALSE(dialog("selectDialog"));
    EXPECT_FALSE(dialog("getTreasureDialog"));
    rec("orange_elixir")->count = 1;
    // Opened again so that the window is built with the lowered count. 4 needed less 1 owned gives
    // the 3 in the question.
    w = open(9);
    w->vitClick("vitBtn1");
    frames(1);
    EXPECT_EQ(message("selectDialog"), "还缺少3颗橙丹，要去炼丹炉炼制吗？");
    tapDialog("selectDialog", "combtnok_");
    EXPECT_EQ(MainData::wStatus(), R::STATE_FURNACEMY);
}

// The hero's quality picks the mission: white (1) leads to code 10, green (2) to 11 and blue (3)
// to 12, as this test and the two after it show. The tapped slot picks the item to hunt.
TEST_F(HeroEvolutionTest, ASpecialDropForABlueHeroChoosesMission12AndHuntsTheTappedItem) {
    addHero(7, 50, 3);
    UserData::userInfo.setMoney(500);
    auto w = open(7);
    tap("vitBtn2");
    tapDialog("getTreasureDialog", "specially");
    frames(1);
    ASSERT_TRUE(MissionData::activityMissions);
    ASSERT_TRUE(UserData::currentMission);
    EXPECT_EQ(UserData::currentMission->code, 12);
    EXPECT_EQ(UserData::currentSelectType, UserData::currentMission->parent);
    EXPECT_EQ(UserData::currentMissionID, UserData::currentMission->id);
    // The price is ten times the mission's energy; the 160 in the question below means an energy
    // of 16. The player's 500 covers it.
    EXPECT_EQ(HeroEvolution::missionMoney, UserData::currentMission->energy * 10);
    EXPECT_EQ(message("selectDialog"), "特殊掉落需要花费160灵石，首领必定掉落所需的进化物品\n" + lang("isWar"));
    EXPECT_EQ(HeroEvolution::vitCode, "") << "set only once paid for";
    tapDialog("selectDialog", "combtnok_");
    frames(2);
    EXPECT_EQ(HeroEvolution::vitCode, "Wary");
    EXPECT_EQ(UserData::currentMissionType, R::MISSION_TYPE_ACTIVITY);
    EXPECT_FALSE(UserData::userMission.empty());
    // Going to the pre-battle window does not by itself clear the chosen hero, so this 0 comes
    // from starting the run.
    EXPECT_EQ(UserData::selectUpgradeHeroId, 0);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_WARREADY);
    EXPECT_EQ(UserData::userInfo.money(), 500) << "paid when the battle starts";
}

// With 10 to spend the question about the price still appears; whether there is enough is checked
// only on OK. The mission has been chosen by then, but no item is marked as hunted.
TEST_F(HeroEvolutionTest, ASpecialDropWithTooLittleMoneyOffersTheRechargeAndHuntsNothing) {
    addHero(5, 30, 1);
    UserData::userInfo.setMoney(10);
    open(5);
    tap("vitBtn0");
    tapDialog("getTreasureDialog", "specially");
    frames(1);
    EXPECT_EQ(UserData::currentMission->code, 10);
    tapDialog("selectDialog", "combtnok_");
    EXPECT_EQ(message("showPayMoneyDialog"), lang("not_enough_money"));
    EXPECT_EQ(HeroEvolution::vitCode, "");
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROEVOLUTION);
    tapDialog("showPayMoneyDialog", "combtnPayMoney_");
    frames(2);
    EXPECT_EQ(MainData::wStatus(), R::STATE_RECHARGE);
}

// A normal drop costs nothing extra, so no price question comes between the treasure dialog and
// the pre-battle window, and the hunted item stays empty.
TEST_F(HeroEvolutionTest, ANormalDropGoesToTheBattleWithoutAHunt) {
    addHero(6, 35, 2);
    open(6);
    tap("vitBtn3");
    tapDialog("getTreasureDialog", "normalDrop");
    frames(2);
    EXPECT_EQ(UserData::currentMission->code, 11);
    EXPECT_EQ(HeroEvolution::vitCode, "");
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_WARREADY);
}

// A hunted item marks a run in progress. Four of the buttons ask before giving it up; the other
// two lead on without a question and leave the run as it is.
TEST_F(HeroEvolutionTest, WhileAHuntIsOnTheBottomMenuAsksBeforeLeaving) {
    struct Case {
        const char* button;
        bool asks;
    };
    const Case cases[] = {{"btn_home", true},  {"btn_mission", true},  {"btn_shop", true},
                          {"btn_more", true},  {"btn_firting", false},    {"btn_friend", false}};
    // The windows the buttons lead to stand in empty, so that none of them waits for an answer.
    for (int state : {R::WINDOW_STATUS_MISSION, R::WINDOW_STATUS_SHOP, R::WINDOW_STATUS_FRIEND,
                      R::WINDOW_STATUS_HELP, R::WINDOW_STATUS_UpGrade})
        WindowRegistry::set(state, [state] { return std::make_shared<UnbuiltWindow>(state, "StandIn"); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto w = open(0);
        ASSERT_TRUE(w);
        // The run and the hero id are set by hand after opening. The window was opened without a
        // hero, so the 4 is there to show that OK clears it.
        HeroEvolution::vitCode = "Relics";
        UserData::selectUpgradeHeroId = 4;
        ASSERT_TRUE(stage().tapOn(c.button));
        frames(1);
        EXPECT_EQ(dialog("selectDialog") != nullptr, c.asks);
        // No dialog means the button acts at once; the frames let that change finish before the
        // next case opens the window again.
        if (!c.asks) {
            EXPECT_EQ(HeroEvolution::vitCode, "Relics");
            frames(10);
            continue;
        }
        EXPECT_EQ(message("selectDialog"), lang("is_quit_vit"));
        tapDialog("selectDialog", "combtncancel_");
        frames(10);
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROEVOLUTION) << "cancel stays";
        EXPECT_EQ(HeroEvolution::vitCode, "Relics");
        // The same button a second time: cancelling must leave it usable, and only this OK ends
        // the run and lets the window change.
        ASSERT_TRUE(stage().tapOn(c.button));
        frames(1);
        tapDialog("selectDialog", "combtnok_");
        EXPECT_EQ(HeroEvolution::vitCode, "");
        EXPECT_EQ(UserData::selectUpgradeHeroId, 0);
        frames(10);
        EXPECT_NE(MainData::wStatus(), R::WINDOW_STATUS_HEROEVOLUTION);
    }
    // Both values are static and outlive the window, so closing it does not reset them; the reset
    // at sign-in has to.
    HeroEvolution::vitCode = "Relics";
    HeroEvolution::missionMoney = 30;
    ResetRegistry::relogin();
    EXPECT_EQ(HeroEvolution::vitCode, "") << "another sign-in inherits no run";
    EXPECT_EQ(HeroEvolution::missionMoney, 0);
}

// The picker and the pre-battle window keep the chosen hero; the level-up page and the home screen
// drop it. The open() helper relies on the last of these when it sets its id after going home.
TEST_F(HeroEvolutionTest, LeavingKeepsTheHeroOnlyForThePickerAndThePreBattleWindow) {
    struct Case {
        int next;
        int kept;
    };
    for (const Case c : {Case{R::WINDOW_STATUS_SELECTUPGRADEHERO, 5}, Case{R::WINDOW_STATUS_WARREADY, 5},
                         Case{R::WINDOW_STATUS_UpGrade, 0}, Case{R::WINDOW_STATUS_HOME, 0}}) {
        SCOPED_TRACE(c.next);
        UserData::heroDatas->clear();
        addHero(5, 20, 1);
        ASSERT_TRUE(open(5));
        MainData::setWStatus(c.next);
        frames(2);
        EXPECT_EQ(UserData::selectUpgradeHeroId, c.kept);
    }
}

// The level-up and evolution pages share one tab strip: the same grounds in the same places, each
// page's own tab on the selected ground and the other on the plain one.
TEST_F(HeroEvolutionTest, TheTabStripIsTheLevelUpPagesWithItsOwnTabSelected) {
    struct Tab {
        engine::Rect ground;
        bool selected = false;
        bool found = false;
    };
    // Recognises a picture by what it draws: the same texture data and the same corner within it
    // as the named atlas entry. An atlas or entry that cannot be found matches nothing.
    const auto is = [](const engine::Image& image, std::string_view atlas, std::string_view name) {
        const auto source = Assets::getAtlas(atlas);
        const auto tex = source ? source->getTexture(std::string(name)) : nullptr;
        const auto& mine = image.texture();
        return tex && mine && tex->data() == mine->data() && tex->region().x == mine->region().x &&
               tex->region().y == mine->region().y;
    };
    // Where the two labels stand and on what.
    const auto strip = [&] {
        std::vector<std::pair<engine::Rect, bool>> grounds;
        std::vector<std::pair<std::string, engine::Rect>> labels;
        std::vector<std::shared_ptr<engine::Image>> images;
        // A std::function rather than a plain lambda, because it has to call itself for nested
        // sprites. Hidden sprites are not entered, so pictures inside them are left out.
        std::function<void(const engine::Sprite&)> walk = [&](const engine::Sprite& parent) {
            for (const auto& child : parent.children()) {
                if (auto image = std::dynamic_pointer_cast<engine::Image>(child)) images.push_back(image);
                if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(child); sprite && sprite->visible()) walk(*sprite);
            }
        };
        walk(stage().stage());
        for (const auto& image : images) {
            const auto at = image->getBounds(nullptr);
            // The grounds are looked for in both atlases, so a page may take its tab from either
            // one.
            for (const std::string_view atlas : {R::ATLAS_UI_1, R::ATLAS_UI_2}) {
                if (is(*image, atlas, "btn_selectedsmall")) grounds.emplace_back(at, true);
                if (is(*image, atlas, "btn_unselectedsmall")) grounds.emplace_back(at, false);
            }
            if (is(*image, R::ATLAS_UI_2, "tx_shengji")) labels.emplace_back("升级", at);
            if (is(*image, R::ATLAS_UI_1, "tx_jinhua")) labels.emplace_back("进化", at);
        }
        std::map<std::string, Tab> tabs;
        // A label belongs to the ground that strictly contains its centre point. A label on no
        // ground gets no entry, and if several grounds fit, the last one found is kept.
        for (const auto& [label, at] : labels) {
            const float cx = at.x + at.width / 2, cy = at.y + at.height / 2;
            for (const auto& [ground, selected] : grounds)
                if (cx > ground.x && cx < ground.x + ground.width && cy > ground.y && cy < ground.y + ground.height)
                    tabs[label] = {ground, selected, true};
        }
        return tabs;
    };
    // The level-up strip has to be measured before the other page opens, since only the window on
    // show is on the stage.
    MainData::setWStatus(R::WINDOW_STATUS_UpGrade);
    frames(2);
    auto levelUp = strip();
    open(0);
    auto evolution = strip();
    for (const char* label : {"升级", "进化"}) {
        SCOPED_TRACE(label);
        // Indexing the map with an unknown label creates an entry whose found flag is false, so a
        // lost label fails here instead of comparing empty rectangles.
        ASSERT_TRUE(levelUp[label].found);
        ASSERT_TRUE(evolution[label].found) << "the label lies on a tab ground";
        const auto& a = levelUp[label].ground;
        const auto& b = evolution[label].ground;
        // All four numbers are compared exactly and in one go, so a failure prints both rectangles
        // whole.
        EXPECT_EQ(std::vector<float>({a.x, a.y, a.width, a.height}), std::vector<float>({b.x, b.y, b.width, b.height}));
    }
    EXPECT_TRUE(levelUp["升级"].selected);
    EXPECT_FALSE(levelUp["进化"].selected);
    EXPECT_TRUE(evolution["进化"].selected);
    EXPECT_FALSE(evolution["升级"].selected);
    // Both tabs are as large, side by side.
    EXPECT_EQ(levelUp["升级"].ground.width, levelUp["进化"].ground.width);
    EXPECT_EQ(levelUp["升级"].ground.height, levelUp["进化"].ground.height);
    screenshot("heroEvolution-tabs.png");
    // The level-up tab leads back.
    tap("tx_shengji");
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_UpGrade);
}

// Makes one picture for each kind of page: the item path with one bead not owned, the copy path
// with two of the four elixirs needed, and a golden hero. Nothing in the pictures is checked here.
TEST_F(HeroEvolutionTest, Screenshots) {
    addHero(5, 30, 1);
    own(UserData::greenBuddhaBeads, 1);
    rec("Bodhi")->count = 0;
    open(5);
    seconds(0.5);
    screenshot("heroEvolution-items.png");

    UserData::heroDatas->clear();
    addHero(101, 60, 4);
    addHero(205, 60, 4);
    rec("orange_elixir")->count = 2;
    open(101);
    seconds(0.5);
    screenshot("heroEvolution-copies.png");

    UserData::heroDatas->clear();
    addHero(3, 100, 6);
    open(3);
    seconds(0.5);
    screenshot("heroEvolution-golden.png");
}

// With the window gone there is no success dialog whose OK could spend the copy and the elixirs,
// so on this path the answer itself must do it. Four elixirs less four leaves 0, the copy leaves
// the roster, and the latch is freed without a tap.
TEST_F(HeroEvolutionTest, AnAnswerAfterTheWindowWasLeftStillChangesWhatTheServerChanged) {
    auto hero = addHero(101, 60, 4);
    auto copy = addHero(205, 60, 4);
    rec("orange_elixir")->count = 4;
    open(101);
    tap("btn_anagenesis");
    tapDialog("selectDialog", "combtnok_");
    ASSERT_EQ(evolves(), 1u);
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(2);
    ASSERT_TRUE(answerEvolve(R"({"ret":0})"));
    frames(1);
    EXPECT_EQ(hero->level_type, 5);
    EXPECT_EQ(rec("orange_elixir")->count, 0);
    EXPECT_EQ(std::count(UserData::heroDatas->begin(), UserData::heroDatas->end(), copy), 0);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_FALSE(dialog("confirmationDialog"));
}

// Here the mission's key is still in the map but leads to a null entry, so finding the key is not
// enough to start a run.
TEST_F(HeroEvolutionTest, WithoutItsTreasureMissionNoRunStarts) {
    addHero(5, 30, 1);
    bool loaded = false;
    // The missions are loaded beforehand so that the entry can be changed before the window looks
    // for it. The callback has to run at once, as no frame passes before the check.
    MissionData::getActivityMissionInfo([&] { loaded = true; });
    ASSERT_TRUE(loaded);
    MissionData::activityMissions->put(10, nullptr);
    const auto before = UserData::currentMission;
    open(5);
    tap("vitBtn0");
    tapDialog("getTreasureDialog", "specially");
    frames(2);
    EXPECT_FALSE(dialog("selectDialog")) << "no price is asked for a battle that cannot be found";
    EXPECT_EQ(UserData::currentMission, before);
    EXPECT_EQ(HeroEvolution::vitCode, "");
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROEVOLUTION);
}

// Here the entry is gone altogether, and both kinds of drop are tried. Each must give the reason
// as a hint and leave the player's choices as they were.
TEST_F(HeroEvolutionTest, WithoutItsTreasureMissionEitherDropSaysWhyAndChangesNothing) {
    addHero(5, 30, 1);
    bool loaded = false;
    MissionData::getActivityMissionInfo([&] { loaded = true; });
    ASSERT_TRUE(loaded);
    // The entry is found by the mission's own code and then removed by whatever key it is stored
    // under.
    for (const auto& key : MissionData::activityMissions->keys())
        if (const auto m = MissionData::activityMissions->get(key); m && m->code == 10) MissionData::activityMissions->remove(key);
    // More than enough money, so that a shortage cannot be what stops the special drop.
    UserData::userInfo.setMoney(500);
    for (const char* drop : {"specially", "normalDrop"}) {
        SCOPED_TRACE(drop);
        // The values from before each attempt are kept for comparison, because what counts is that
        // they stay unchanged, whatever they were.
        const auto mission = UserData::currentMission;
        const int id = UserData::currentMissionID, type = UserData::currentSelectType, price = HeroEvolution::missionMoney;
        auto w = open(5);
        tap("vitBtn0");
        tapDialog("getTreasureDialog", drop);
        frames(2);
        EXPECT_TRUE(shows(lang("activity_mission_missing")));
        EXPECT_FALSE(dialog("selectDialog")) << "no price for a battle that cannot be found";
        // The same window object is still current, so the refusal neither left the page nor opened
        // it anew.
        EXPECT_EQ(window(), w);
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROEVOLUTION);
        EXPECT_EQ(UserData::currentMission, mission);
        EXPECT_EQ(UserData::currentMissionID, id);
        EXPECT_EQ(UserData::currentSelectType, type);
        EXPECT_EQ(HeroEvolution::missionMoney, price);
        EXPECT_EQ(HeroEvolution::vitCode, "");
        EXPECT_EQ(UserData::userInfo.money(), 500);
        seconds(2);
    }
}
