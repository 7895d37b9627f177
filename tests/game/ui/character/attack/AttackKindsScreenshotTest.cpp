/*
 * Builds one picture of twelve attack kinds in mid-shot, partly checked by assertions and partly
 * meant for the eye. Each kind gets a shooter, a projectile row and its own timing value; the
 * chained call then names a target unit, sends the shot across a row, or plays it on cells set by
 * hand. All the shots share one grid and one capture moment, so a change to one kind's place or
 * timing can disturb its neighbours in the picture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ContactSheetEnv.h"
#include "support/TestStage.h"
#include "ui/character/attack/AreaTrail.h"
#include "ui/character/attack/BearAttatck.h"
#include "ui/character/attack/CharacterAttack.h"
#include "ui/character/attack/CollectAttack.h"
#include "ui/character/attack/DirtAttack.h"
#include "ui/character/attack/FlashAttack.h"
#include "ui/character/attack/HorizontalAttack.h"
#include "ui/character/attack/Lightning.h"
#include "ui/character/attack/MagicBullet.h"
#include "ui/character/attack/Rain.h"
#include "ui/character/attack/RayCircleAttack.h"
#include "ui/character/attack/Sabrecut.h"

namespace {

class AttackKindsScreenshotTest : public ContactSheetEnv {};

// The contact sheet: the twelve kinds on one grid, each started so that the capture finds it mid-shot
// (build/<kind>/screenshots/attack_kinds.png). Heroes fire up from the lower half, monsters down
// from the top, and the row run crosses the bottom row; each kind's name is written beside its
// shooter.
TEST_F(AttackKindsScreenshotTest, ContactSheet) {
    startSheet();
    constexpr double kCapture = 1.2;
    // Shooter and target share a column in each `at` pair. Heroes' targets stand on rows 0 to 2
    // and monsters' targets on row 3, which keeps the two halves apart.
    sheetKind<Sabrecut>("Sabrecut", 0.15, hero("MightyMiracleGod", 0, -1), "MightyMiracleGod_p")
        .at(monster("Snake", 0, 0));
    sheetKind<BearAttatck>("BearAttatck", 0.2, hero("BlackBearsFine", 1, -1), "BearClaw")
        .at(monster("Wolf", 1, 0));
    sheetKind<CharacterAttack>("CharacterAttack", 0.2, hero("YellowRobeBlame", 2, -1), "Wolf", true)
        .at(monster("Bat", 2, 2));
    sheetKind<CollectAttack>("CollectAttack", 0.95, hero("WhiteHorse", 3, -1), "Horseshoe")
        .at(monster("Fox", 3, 2));
    sheetKind<attack::Lightning>("Lightning", 0.22, hero("Thunder", 4, -1), "RedThunder")
        .at(monster("Snake", 4, 1));
    sheetKind<FlashAttack>("FlashAttack", 0.45, hero("Gnome", 5, -1), "Gnome_p").at(monster("Wolf", 5, 1));
    // Row -1 already holds a hero in columns 0 to 5, so this shooter stands a row lower.
    sheetKind<HorizontalAttack>("HorizontalAttack", 0.95, hero("Pigsy", 3, -2), "Rakes", true).across();
    sheetKind<Rain>("Rain", 0.3, monster("InspiredByTheKing", 0, 6), "Drips").at(hero("TangMonk", 0, 3));
    sheetKind<MagicBullet>("MagicBullet", 0.18, monster("TaoChild", 1, 6), "BlueBall", true)
        .at(hero("MonkSha", 1, 3));
    sheetKind<RayCircleAttack>("RayCircleAttack", 0.2, monster("Millipedes", 2, 6), "RayCircle", true)
        .at(hero("Nezha", 2, 3));
    sheetKind<DirtAttack>("DirtAttack", 0.5, monster("Taoist", 3, 6), "Dart", true)
        .at(hero("TangMonk", 3, 3));
    auto stones = sheetKind<AreaTrail>("AreaTrail", 0.45, monster("Stoner", 5, 6), "Stone");
    // The cells are offsets from the shooter, set before `play()`. A monster's rows count
    // downwards, so {0, 2} from row 6 is row 4.
    stones.shooter->attackPos = std::make_shared<Character::Cells>(Character::Cells{{-1, 1}, {0, 1}, {0, 2}});
    stones.play();
    // Adding or removing a kind above means changing this count; a mismatch ends the test before
    // any picture is saved.
    ASSERT_EQ(sheetShots(), 12u);
    // Unlike the assertion above, a failure here still lets the picture be saved for inspection.
    EXPECT_GT(captureSheet(kCapture, {98, -24, 14}), 30);
    ASSERT_TRUE(stage().saveScreenshot("attack_kinds.png"));
}

}  // namespace
