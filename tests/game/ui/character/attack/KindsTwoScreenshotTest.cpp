/*
 * Puts thirteen attack kinds on one stage and saves a picture of them all in mid-shot. Each
 * sheetKind call places a shooter and binds its kind, while the at or across that follows only
 * queues the shot. captureSheet then starts the queued shots on the projectile clock and runs the
 * stage up to the capture, so settings made on a kind, shooter or target before that call still
 * take effect.
 */
#include <gtest/gtest.h>

#include "ContactSheetEnv.h"
#include "support/TestStage.h"
#include "ui/character/attack/BoarAttack.h"
#include "ui/character/attack/HandAttack.h"
#include "ui/character/attack/IceScrystaAttack.h"
#include "ui/character/attack/Jet.h"
#include "ui/character/attack/JetLiquid.h"
#include "ui/character/attack/LeopardAttack.h"
#include "ui/character/attack/RayBurst.h"
#include "ui/character/attack/RaySwordAttack.h"
#include "ui/character/attack/SpiderAttack.h"
#include "ui/character/attack/SpiderLight.h"
#include "ui/character/attack/TornadoAttact.h"
#include "ui/character/attack/TrailDown.h"
#include "ui/character/attack/Treatment.h"

namespace {

class KindsTwoScreenshotTest : public ContactSheetEnv {};

// The contact sheet of the thirteen later kinds, each started so that the capture finds it mid-shot
// (build/<kind>/screenshots/attack_kinds_2.png): monsters fire down from the top rows, heroes up from
// the bottom one; each kind's name is written beside its shooter.
TEST_F(KindsTwoScreenshotTest, ContactSheet) {
    startSheet();
    // A shot starts at 1.6 minus its own time, so no time below may exceed 1.6: TrailDown with 1.3
    // starts at 0.3 s, JetLiquid with 0.05 at 1.55 s.
    constexpr double kCapture = 1.6;
    sheetKind<IceScrystaAttack>("IceScrystaAttack", 0.55, monster("IceDragon", 0, 7), "IceCrystal", true)
        .at(hero("TangMonk", 0, 2));
    sheetKind<Jet>("Jet", 0.5, monster("FireDragon", 1, 7), "FireBall", true).at(hero("MonkSha", 1, 2));
    auto red = sheetKind<SpiderLight>("SpiderLight", 0.15, monster("SpiderRed", 2, 7), "SpriderLightProject");
    // The queued shot shares this kind object, so the colour set here is in place when it fires.
    red.kind->setProject("red");
    red.at(hero("Nezha", 2, 2));
    sheetKind<RayBurst>("RayBurst", 1.0, monster("DapengLord", 3, 7), "", true).at(hero("TangMonk", 3, 2));
    sheetKind<TrailDown>("TrailDown", 1.3, monster("BlackWhite", 4, 7), "BlackWhiteProjectile", true)
        .across();
    sheetKind<SpiderAttack>("SpiderAttack", 0.2, monster("SpiderMonster", 5, 7), "SpiderMonster_p", true)
        .at(hero("MonkSha", 5, 2));
    sheetKind<LeopardAttack>("LeopardAttack", 0.3, monster("Leopard", 3, 5), "Leopard_p")
        .at(hero("Nezha", 3, 4));
    sheetKind<BoarAttack>("BoarAttack", 0.23, monster("Boar", 1, 5), "Tusks").at(hero("TangMonk", 1, 3));
    sheetKind<JetLiquid>("JetLiquid", 0.05, monster("Snake", 2, 5), "Venom", true).at(hero("MonkSha", 2, 3));
    sheetKind<RaySwordAttack>("RaySwordAttack", 0.2, hero("TownYuantaFairy", 0, -1), "RaySword", true)
        .at(monster("Wolf", 0, 3));
    sheetKind<HandAttack>("HandAttack", 0.3, hero("Buddha", 2, -1), "Hand").at(monster("Bat", 0, 4));
    sheetKind<TornadoAttact>("TornadoAttact", 0.5, hero("YellowWinder", 4, -1), "Wind")
        .at(monster("Fox", 4, 3));
    auto heal = sheetKind<Treatment>("Treatment", 0.2, hero("Fox", 5, -2), "");
    // Replaces the damage of 1 that sheetKind gives its shooter, so it has to follow that call.
    heal.shooter->damage = 20;
    auto patient = hero("TangMonk", 3, -2);
    patient->health = 40;
    heal.at(patient);
    // A sheetKind result that never gets its at or across queues nothing and would make this count
    // fall short.
    ASSERT_EQ(sheetShots(), 13u);
    EXPECT_GT(captureSheet(kCapture, {74, -2, 13}), 30);
    ASSERT_TRUE(stage().saveScreenshot("attack_kinds_2.png"));
}

}  // namespace
