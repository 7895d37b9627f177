// The hit scan over whole fights: at every scan of every shot, the unit it hits is the one the
// float-distance rule picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/CharacterBaseData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/projectiles/Projectile.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/LocalAction.h"

using namespace testing_support;

namespace {

// The reference: the first unit of the shot's list, alive, whose distance from the shot (as a
// float, cut to whole pixels) is below its reach.
const Character* firstInReach(const Projectile& shot) {
    const int count = std::min<int>(shot.gLength, static_cast<int>(shot.hitObjects.size()));
    const engine::Point at{static_cast<float>(shot.x()), static_cast<float>(shot.y())};
    for (int i = 0; i < count; ++i) {
        const auto& unit = shot.hitObjects[static_cast<size_t>(i)];
        if (!unit || unit->isDie) continue;
        const int reach = unit->charType == R::RACE_BOSS ? R::GRID_SIZE : R::GRID_SIZE / 2;
        const engine::Point aim{static_cast<float>(unit->attackPosX()), static_cast<float>(unit->attackPosY())};
        if (static_cast<int>(Misc::distance(at, aim)) >= reach) continue;
        return unit.get();
    }
    return nullptr;
}

class ProjectileFightScanTest : public BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        setAppearRow(8);
        Projectile::scanned = [this](const Projectile& shot, const Character* hit) { check(shot, hit); };
    }
    void TearDown() override {
        Projectile::scanned = nullptr;
        BattleTestEnv::TearDown();
    }

    std::shared_ptr<LocalAction> engine() const {
        return std::dynamic_pointer_cast<LocalAction>(BattleState::actionLayer.lock());
    }

    // One fight of the team against the layout, Advance (Hold when refused) until it is over.
    void fight(const std::vector<std::string>& team, const std::vector<std::string>& layout, int steps) {
        BattleState::reset();
        UserData::team.clearTeam();
        int column = 0;
        for (const auto& code : team) ASSERT_TRUE(teamHero(code, column++, 0)) << code;
        useMission(layout);
        openBattleScreen();
        for (int i = 0; i < 60 * 10 && (!engine() || engine()->isPlaying()); ++i) runFrames(1);
        runFrames(12);
        auto turns = engine();
        ASSERT_TRUE(turns);
        turns->isSavaTeam = true;
        for (int i = 0; i < steps && !BattleState::isOver; ++i) {
            turns->command(turns->disAction ? LocalAction::MOVE_TYPE_HOLD : LocalAction::MOVE_TYPE_ADVANCE);
            ASSERT_TRUE(runStep(turns));
            runFrames(12);
        }
        closeBattleScreen();
    }

    void check(const Projectile& shot, const Character* hit) {
        ++scans;
        const Character* expected = firstInReach(shot);
        if (hit) {
            ++hits;
            if (hit->charType == R::RACE_BOSS) ++bossHits;
            if (shot.shooter) shooters.insert(shot.shooter->code);
        }
        if (hit == expected) return;
        if (mismatches++ == 0)
            firstMismatch = shot.name + " at " + std::to_string(shot.x()) + "," + std::to_string(shot.y()) + " hit " +
                            (hit ? hit->name : "nothing") + ", the reference " + (expected ? expected->name : "nothing");
    }

    int scans = 0;
    int hits = 0;
    int bossHits = 0;
    int mismatches = 0;
    std::string firstMismatch;
    std::set<std::string> shooters;
};

}  // namespace

// Every hero of the tables, six a fight, against shooting monsters, barriers and a boss; the
// monsters' own shots at the heroes are scanned too.
TEST_F(ProjectileFightScanTest, EveryScanOfTheHarnessFightsHitsTheUnitTheFloatDistanceRulePicks) {
    loadTables();
    std::vector<std::string> codes;
    for (const auto& row : CharacterBaseData::herosArray)
        if (row && std::find(codes.begin(), codes.end(), row->code) == codes.end()) codes.push_back(row->code);
    ASSERT_FALSE(codes.empty());
    const std::vector<std::vector<std::string>> layouts = {
        {"......", "..塔...", "......", "g.a..x", "......", ".Wn|V.", "......", "s.D..G", "......", "......"},
        {"......", "a....a", "..x...", ".g..g.", "......", "s.n..s", "......", ".D..V.", "......", "......"},
    };
    for (size_t first = 0, n = 0; first < codes.size(); first += 6, ++n) {
        SCOPED_TRACE(codes[first]);
        seed(kSeed + n);
        const std::vector<std::string> team(codes.begin() + static_cast<std::ptrdiff_t>(first),
                                            codes.begin() + static_cast<std::ptrdiff_t>(std::min(first + 6, codes.size())));
        ASSERT_NO_FATAL_FAILURE(fight(team, layouts[n % layouts.size()], 25));
    }
    EXPECT_EQ(mismatches, 0) << firstMismatch;
    // Many hits by many kinds, the boss's longer reach among them, and many more scans that miss.
    EXPECT_GT(hits, 100);
    EXPECT_GT(shooters.size(), 20u);
    EXPECT_GT(bossHits, 0);
    EXPECT_GT(scans, 10 * hits);
}
