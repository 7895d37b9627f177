#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/Config.h"
#include "data/MainData.h"
#include "dataclass/FireModel.h"
#include "engine/Quad.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "support/TestStage.h"
#include "ui/character/UnitRoster.h"
#include "ui/character/attack/Attack.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/SkillUnlockManager.h"
#include "utils/DebugManager.h"

namespace {

// Every unit of the roster built, placed on the grid and made to fire once, as the battle would:
// locally at a bare unit in its one attack cell, and replayed with one server result.
class UnitSweepTest : public testing_support::BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        loadTables();
        // A node refused for a name already held is written to the console.
        Config::DEBUG = true;
    }
    void TearDown() override {
        Config::DEBUG = false;
        BattleTestEnv::TearDown();
    }
    // Refused names other than the hit smoke's, which is named by its place: a second hit on the same
    // spot within a second shows one puff less.
    static std::vector<std::string> refused() {
        std::vector<std::string> out;
        const std::string text = DebugManager::console().text();
        const std::string mark = "已存在对象名为";
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
            const std::string name = text.substr(at + mark.size(), text.find("的对象", at) - at - mark.size());
            if (name.rfind("smoke_", 0) != 0) out.push_back(name);
        }
        return out;
    }

    struct Shot {
        std::shared_ptr<Character> shooter;
        std::shared_ptr<Character> target;
    };
    // The shooter of the row on its cell, aiming at a bare unit of 100 health on the cell in front
    // of it (of its block, for a boss), with a fixed damage and no skill shot of its own; a healer
    // aims at a wounded friend there.
    Shot setUp(const UnitRow& row) {
        clearUnits();
        SkillUnlockManager::clear();
        BattleState::actionCharacters.clear();
        Shot shot;
        int ahead = 1;
        if (row.heroRow()) {
            shot.shooter = place(UnitRoster::makeHero(row), 2, 0);
            const bool healer = heals(row);
            shot.target = healer ? std::shared_ptr<Character>(hero("TangMonk", 2, 1)) : monster("Snake", 2, 1);
            if (healer) shot.target->setHealth(-50);
        } else {
            const bool boss = row.kind == UnitRow::Kind::Boss;
            ahead = boss ? 2 : 1;
            shot.shooter = place(UnitRoster::makeMonster(row), 2, 2 + ahead);
            shot.target = hero("TangMonk", 2, 2);
        }
        Character& u = *shot.shooter;
        u.attackPos = offsets({{0, ahead}});
        u.num_shots = 1;
        u.damage = 30;
        u.break_barrier = 0;
        u.buff->buff_freezer = 0;
        u.buff->buff_hypnotize = 0;
        return shot;
    }
    // What the row's shot lands: a plain sprite or a bound kind hurts (a healer's heals); a row with
    // neither lands nothing.
    static bool lands(const Character& unit) { return unit.plainSprite || unit.attackAction; }
    static bool heals(const UnitRow& row) { return row.attack == "Treatment"; }
    // A boar of a battle on the device is bound to its charge, whose replay stages nothing.
    static bool replays(const UnitRow& row, const Character& unit) {
        return lands(unit) && row.special != UnitRow::Special::Boar;
    }
};

TEST_F(UnitSweepTest, EveryUnitFiresOnceLocally) {
    int landed = 0;
    for (const UnitRow& row : UnitRoster::rows()) {
        if (row.kind == UnitRow::Kind::Barrier) continue;
        SCOPED_TRACE(std::string(row.code) + (row.heroRow() ? " (hero)" : ""));
        Shot shot = setUp(row);
        const int before = shot.target->health;
        shot.shooter->fire();
        runSeconds(3.5);
        const bool changed = shot.target->health != before;
        EXPECT_EQ(changed, lands(*shot.shooter)) << "health " << before << " -> " << shot.target->health;
        landed += changed;
    }
    EXPECT_GT(landed, 100);
    EXPECT_EQ(refused(), std::vector<std::string>{});
}

TEST_F(UnitSweepTest, EveryUnitReplaysOneResult) {
    MainData::gStatus = R::STATE_SCREEN_PVP;
    for (const UnitRow& row : UnitRoster::rows()) {
        if (row.kind == UnitRow::Kind::Barrier) continue;
        SCOPED_TRACE(std::string(row.code) + (row.heroRow() ? " (hero)" : ""));
        Shot shot = setUp(row);
        auto model = std::make_shared<FireModel>();
        model->character = shot.target;
        model->damage = 7;
        const int before = shot.target->health;
        shot.shooter->playFire({model});
        runSeconds(3.5);
        const int expected = !replays(row, *shot.shooter) ? before : heals(row) ? before + 7 : before - 7;
        EXPECT_EQ(shot.target->health, expected);
    }
    EXPECT_EQ(refused(), std::vector<std::string>{});
}

// Every unit picture of the roster on its ground with its bars, one sheet per family, for a person
// to look at (build/<kind>/screenshots/roster_*.png).
TEST_F(UnitSweepTest, RosterSheets) {
    struct Sheet {
        const char* file;
        std::vector<UnitRow::Kind> kinds;
        int from;
        int to;
        float scale;
    };
    const Sheet sheets[] = {
        {"roster_heroes.png", {UnitRow::Kind::Hero}, 0, 40, 1},
        {"roster_monsters.png", {UnitRow::Kind::Monster, UnitRow::Kind::Barrier}, 0, 70, 0.8f},
        {"roster_bosses_1.png", {UnitRow::Kind::Boss}, 0, 48, 0.5f},
        {"roster_bosses_2.png", {UnitRow::Kind::Boss}, 48, 96, 0.5f},
    };
    auto ground = engine::Quad::create(640, 960, 0x3b5e3a);
    screen()->container->addChildAt(ground, 0);
    for (const Sheet& sheet : sheets) {
        clearUnits();
        std::vector<const UnitRow*> rows;
        for (const UnitRow& row : UnitRoster::rows())
            if (std::find(sheet.kinds.begin(), sheet.kinds.end(), row.kind) != sheet.kinds.end()) rows.push_back(&row);
        const float boss = rows.front()->kind == UnitRow::Kind::Boss ? 2.0f : 1.0f;
        const float cell = 96 * boss * sheet.scale;
        const int perRow = static_cast<int>(600 / cell);
        for (int i = sheet.from; i < sheet.to && i < static_cast<int>(rows.size()); ++i) {
            const UnitRow& row = *rows[static_cast<size_t>(i)];
            std::shared_ptr<Character> unit = row.heroRow() ? std::shared_ptr<Character>(UnitRoster::makeHero(row))
                                                            : std::shared_ptr<Character>(UnitRoster::makeMonster(row));
            place(unit, 0, 0);
            unit->setHealth(-unit->healthMax / 3);
            const int n = i - sheet.from;
            unit->setScaleX(sheet.scale);
            unit->setScaleY(sheet.scale);
            unit->setX(static_cast<int>(20 + (n % perRow) * cell));
            unit->setY(static_cast<int>(20 + (n / perRow) * cell));
        }
        runFrames(2);
        EXPECT_TRUE(stage().saveScreenshot(sheet.file)) << sheet.file;
    }
}

}  // namespace
