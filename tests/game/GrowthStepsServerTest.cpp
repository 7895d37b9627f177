// The growth steps end to end over the real windows: the whole game, headless, signed in against the
// local test server over loopback as a player whose heroes are all at level 1. The result window of
// a won mission is opened directly (the battle's own way into it is not part of these steps); each
// sub-step's hole is tapped as a player would, and what the windows sent is read on the server.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>

#include "Game.h"
#include "connection/HttpRequest.h"
#include "data/EquipData.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/UserData.h"
#include "dataclass/BuddhaBeads.h"
#include "dataclass/MissionModel.h"
#include "manager/R.h"
#include "support/TutorialServerEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/newbie/Evolution.h"
#include "ui/newbie/LevelUp.h"
#include "ui/newbie/NewbieBase.h"
#include "ui/newbie/NewbieEquip.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/homescreen/missions/FightFinish.h"
#include "ui/screens/homescreen/heroes/HeroEquip.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/SelectUpgradeHeroScroll.h"
#include "ui/screens/homescreen/heroes/UpGrade.h"

namespace {

using engine::Json;

class GrowthStepsServerTest : public testing_support::TutorialServerEnv {
protected:
    // The fixture player with every hero at level 1, so that the first upgrade is still to come.
    void signInNew(const std::function<void(Json&)>& edit = nullptr) {
        editPlayer([&](Json& p) {
            for (Json& hero : p["heroes"]) hero["level"] = 1;
            if (edit) edit(p);
        });
        signIn();
        ASSERT_TRUE(runUntil([&] { return UserData::taskDatas && !MainData::isLoading; }));
        HttpRequest::client()->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(1500)});
    }
    template <class W>
    std::shared_ptr<W> window() const {
        auto screen = home();
        return screen ? std::dynamic_pointer_cast<W>(screen->currentWindow) : nullptr;
    }
    template <class Step>
    std::shared_ptr<Step> step() const {
        return std::dynamic_pointer_cast<Step>(overlay());
    }
    // The result window of a won mission 1 with that record.
    void openResult(const std::string& record) {
        UserData::currentMissionType = "normal";
        UserData::missionLevel = "normal";
        UserData::currentMissionID = 1;
        UserData::currentMission = MissionData::getMissionDetail("normal", 1);
        UserData::pathMissionData = *engine::parseJson(record);
        BattleState::isWin = true;
        FightFinish::clearBattleStatus = false;
        MainData::setWStatus(R::WINDOW_STATUS_FIGHTFINISH);
        ASSERT_TRUE(runUntil([&] { return window<FightFinish>() != nullptr; }));
    }
    void tapSubStep(int state, const std::string& shot, const std::function<Targets()>& alsoInView = nullptr) {
        TutorialServerEnv::tapSubStep(state, "growth/newbie/" + shot + ".png", alsoInView);
    }
    Targets resultShown() const {
        auto w = window<FightFinish>();
        return w ? resultFigures(*w) : Targets{};
    }
    // The first rows of the hero selector, where the first pick stands and the next beneath it.
    static Targets selectorRows() {
        SelectUpgradeHeroScroll list;
        Targets rows;
        for (int i = 0; i < 2; ++i)
            rows.emplace_back("selector row " + std::to_string(i),
                              engine::Rect{static_cast<float>(list.initX),
                                           static_cast<float>(list.initY + i * (list.itemHeight + list.itemSpace)), 552,
                                           static_cast<float>(list.itemHeight)});
        return rows;
    }
    size_t received(std::string_view action) const { return server->requests(action).size(); }
    // The hole and the pointer of the missing-bead hint lie on the bead slot's own touch area.
    void expectHoleOnSlot(int slot) const {
        auto area = h->stage().find("vitBtn" + std::to_string(slot));
        ASSERT_TRUE(area) << "slot " << slot;
        const engine::Rect a = area->getBounds(nullptr);
        ASSERT_TRUE(overlay() && overlay()->clickRect);
        const engine::Rect r = *overlay()->clickRect;
        EXPECT_LE(r.x + r.width, 640) << "the hole stays on the stage";
        EXPECT_LT(std::abs(r.x + r.width / 2 - (a.x + a.width / 2)), 1) << "hole x " << r.x << ", slot x " << a.x;
        EXPECT_LT(std::abs(r.y + r.height / 2 - (a.y + a.height / 2)), 4) << "hole y " << r.y << ", slot y " << a.y;
        auto pointer = overlay()->getChildByName(R::NEWBIE_ARROW);
        ASSERT_TRUE(pointer);
        EXPECT_FLOAT_EQ(pointer->x(), r.x + (r.width - pointer->width()) / 2) << "the pointer is centred on the hole";
    }
};

TEST_F(GrowthStepsServerTest, TheFirstUpgradeThenTheFirstEvolutionAreLedThroughTheRealWindows) {
    // Enough experience in the warehouse to bring the first hero to the quality-1 cap at once.
    signInNew([](Json& p) {
        p["warehouse"]["exp"] = 2000000;
        p["user"]["gold"] = 100000;
    });
    openResult(R"({"winner":1,"star_count":3,"items":{"gold":100,"exp":10}})");
    ASSERT_TRUE(runUntil([&] { return step<LevelUp>() != nullptr; }));

    // The explanation leaves what the battle brought in view.
    tapSubStep(R::WINDOW_STATUS_FIGHTFINISH, "step11_1_result", [&] { return resultShown(); });
    tapSubStep(R::WINDOW_STATUS_UpGrade, "step11_2_hero_head");
    tapSubStep(R::WINDOW_STATUS_SELECTUPGRADEHERO, "step11_3_first_row");
    EXPECT_EQ(UserData::selectUpgradeHeroId, UserData::heroDatas->front()->id);
    tapSubStep(R::WINDOW_STATUS_UpGrade, "step11_4_upgrade");
    ASSERT_TRUE(runUntil([&] { return !step<LevelUp>(); }));
    h->runSeconds(0.5);
    EXPECT_TRUE(h->stage().saveScreenshot("growth/newbie/step11_after.png"));
    ASSERT_TRUE(answered("upgrade", 1)) << "the upgrade button's own request";
    const int upgraded = UserData::heroDatas->front()->id;

    // The upgrade brought the first hero to the cap: step 12 over the upgrade window.
    ASSERT_TRUE(runUntil([&] { return step<Evolution>() != nullptr; }));
    EXPECT_EQ(Evolution::heroID, upgraded);
    // The task banner of the first upgrade covers the evolution tab for its 3 s.
    h->runSeconds(3.2);
    // The explanation leaves the capped hero and its level in view.
    tapSubStep(R::WINDOW_STATUS_UpGrade, "step12_1_evolution_tab", [] {
        return Targets{{"the hero", {231, 295, 178, 178}}, {"its level", {56, 592, 446, 34}}};
    });
    tapSubStep(R::WINDOW_STATUS_HEROEVOLUTION, "step12_2_hero_head");
    tapSubStep(R::WINDOW_STATUS_SELECTUPGRADEHERO, "step12_3_first_row");
    EXPECT_EQ(UserData::selectUpgradeHeroId, upgraded);
    auto evolution = step<Evolution>();
    ASSERT_TRUE(runUntil([&] { return evolution->subStep() == 4 && overlay() && overlay()->clickRect; }));
    // A bead is missing: the hint points at the first slot the window greys, which tells where to get it.
    EXPECT_TRUE(evolution->missingBead);
    auto shown = window<HeroEvolution>();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->isCanEvolution);
    int firstMissing = -1;
    for (size_t i = 0; i < shown->tempArr.size() && firstMissing < 0; ++i)
        if (shown->tempArr[i] && shown->tempArr[i]->count <= 0) firstMissing = static_cast<int>(i);
    EXPECT_EQ(evolution->vitIndex, firstMissing);
    expectHoleOnSlot(firstMissing);
    // The hint of the missing bead leaves the cost and both forms of the hero in view.
    tapSubStep(R::WINDOW_STATUS_HEROEVOLUTION, "step12_4_missing_bead", [] {
        return Targets{{"the gold cost", {170, 236, 300, 44}},
                       {"the hero", {60, 289, 178, 178}},
                       {"its evolved form", {385, 289, 178, 178}}};
    });
    ASSERT_TRUE(runUntil([&] { return !overlay(); }));
    h->runSeconds(0.5);
    EXPECT_TRUE(h->stage().saveScreenshot("growth/newbie/step12_after.png"));
    EXPECT_EQ(received("evolution"), 0u);
}

TEST_F(GrowthStepsServerTest, TheMissingBeadHintPointsAtTheLastSlotWhenOnlyItsBeadIsMissing) {
    // A white hero at its cap, and every green bead but the last slot's.
    int capped = 0;
    signInNew([&capped](Json& p) {
        p["heroes"][0]["level"] = 30;
        p["heroes"][0]["level_type"] = 1;
        capped = static_cast<int>(engine::jint(p["heroes"][0], "id"));
        p["user"]["gold"] = 100000;
        p["vit"] = Json::array();
        for (const char* code : {"Relics", "Bodhi", "GiantClam", "Coloured", "Agate"})
            p["vit"].push_back(Json{{"code", code}, {"count", 1}});
    });
    ASSERT_TRUE(UserData::heroDatas && !UserData::heroDatas->empty());
    UserData::selectUpgradeHeroId = capped;
    MainData::setWStatus(R::WINDOW_STATUS_UpGrade);
    ASSERT_TRUE(runUntil([&] { return window<UpGrade>() != nullptr && !loading(); }));
    // As the upgrade that brought it to the cap would hand it over.
    Evolution::heroID = capped;
    MainData::newbieType = R::NEWBIE_EVOLUTION;
    ASSERT_TRUE(runUntil([&] { return step<Evolution>() != nullptr; }));
    tapSubStep(R::WINDOW_STATUS_UpGrade, "step12_last_1_evolution_tab");
    tapSubStep(R::WINDOW_STATUS_HEROEVOLUTION, "step12_last_2_hero_head");
    tapSubStep(R::WINDOW_STATUS_SELECTUPGRADEHERO, "step12_last_3_first_row");
    auto evolution = step<Evolution>();
    ASSERT_TRUE(evolution);
    ASSERT_TRUE(runUntil([&] { return evolution->subStep() == 4 && overlay() && overlay()->clickRect; }));
    ASSERT_TRUE(evolution->missingBead);
    EXPECT_EQ(evolution->vitIndex, 5);
    h->runFrames(10);
    EXPECT_TRUE(h->stage().saveScreenshot("growth/newbie/step12_last_4_missing_bead.png"));
    expectHoleOnSlot(5);
    // The tap in the hole is the slot's own: where to get the missing bead.
    const engine::Rect r = *overlay()->clickRect;
    h->stage().press({r.x + r.width / 2, r.y + r.height / 2});
    h->stage().release({r.x + r.width / 2, r.y + r.height / 2});
    ASSERT_TRUE(runUntil([&] { return !overlay(); }));
    auto shown = window<HeroEvolution>();
    ASSERT_TRUE(shown && shown->vit);
    EXPECT_EQ(shown->vit->code, "green_elixir");
}

TEST_F(GrowthStepsServerTest, AnEquipmentPrizeLeadsToTheQuickDressOfTheFirstHero) {
    // Nobody dressed yet, and the bag holds only the prize (the server's record of the won battle).
    signInNew([](Json& p) {
        p["equip"] = Json::array({Json{{"id", 41}, {"code", "Eyebrow"}, {"count", 1}}});
        for (Json& hero : p["heroes"])
            for (int slot = 1; slot <= 6; ++slot) hero["equip_code" + std::to_string(slot)] = "";
    });
    // The equipment table and the bag, as the pre-battle window's start has them at hand.
    bool tables = false, bag = false;
    EquipData::initEquipBaseData([&] { tables = true; });
    ASSERT_TRUE(runUntil([&] { return tables; }));
    EquipData::getUserEquipDatas([&] { bag = true; });
    ASSERT_TRUE(runUntil([&] { return bag; }));
    openResult(R"({"winner":1,"star_count":3,"items":{"gold":100,"exp":10,
        "drop":[{"code":"Eyebrow","id":41,"count":1}]}})");
    ASSERT_TRUE(runUntil([&] { return step<NewbieEquip>() != nullptr; }));
    h->runSeconds(0.5);
    auto equip = step<NewbieEquip>();
    ASSERT_TRUE(equip) << "the upgrade step raised after it is dropped while it stands";
    EXPECT_TRUE(h->stage().saveScreenshot("growth/newbie/step13_1_result.png"));
    {
        Targets shown = resultShown();
        auto prize = h->stage().find("cell0");
        ASSERT_TRUE(prize) << "the prize's cell";
        shown.emplace_back("the prize", prize->getBounds(nullptr));
        expectExplanationClearOf(shown);
    }

    // The first touch anywhere starts the guide; then the player's own taps in the holes.
    h->stage().tap({320, 500});
    ASSERT_TRUE(runUntil([&] { return equip->state == 2; }));
    tapSubStep(R::WINDOW_STATUS_HEROEQUIP, "step13_2_hero_head");
    ASSERT_TRUE(runUntil([&] { return equip->state == 3; }));
    tapSubStep(R::WINDOW_STATUS_SELECTUPGRADEHERO, "step13_3_first_row", [] { return selectorRows(); });
    ASSERT_TRUE(runUntil([&] { return equip->state == 4; }));
    tapSubStep(R::WINDOW_STATUS_HEROEQUIP, "step13_4_quick_dress");
    ASSERT_TRUE(runUntil([&] { return !overlay(); }));
    // The button acted when the finger was lifted: the prize is on the picked hero.
    ASSERT_TRUE(runUntil([&] { return !loading() && !MainData::isTimeDelayed; }));
    h->runSeconds(0.5);
    EXPECT_TRUE(h->stage().saveScreenshot("growth/newbie/step13_after.png"));
    std::shared_ptr<Hero> picked;
    for (const auto& hero : *UserData::heroDatas)
        if (hero->id == UserData::selectUpgradeHeroId) picked = hero;
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked, UserData::heroDatas->front()) << "the selector's first row";
    ASSERT_TRUE(picked->equipWeapon);
    EXPECT_EQ(picked->equipWeapon->code, "Eyebrow");
}

}  // namespace
