#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AttackKindEnv.h"
#include "data/MainData.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "support/TestStage.h"
#include "ui/Misc.h"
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
#include "ui/projectiles/Projectile.h"
#include "ui/screens/GameScreen.h"

namespace {

class KindsTwoScreenshotTest : public AttackKindEnv {};

// The contact sheet of the thirteen later kinds, each started so that the capture finds it mid-shot
// (build/<kind>/screenshots/attack_kinds_2.png): monsters fire down from the top rows, heroes up from
// the bottom one; each kind's name is written beside its shooter.
TEST_F(KindsTwoScreenshotTest, ContactSheet) {
    MainData::SCREENHWIDTH = 640;
    screen()->container->addChildAt(engine::Quad::create(640, 960, 0x3b5e3a), 0);
    constexpr double kCapture = 1.6;
    struct Shot {
        std::string label;
        std::shared_ptr<Character> shooter;
        double mid;
        std::function<void()> fire;
    };
    std::vector<Shot> shots;
    auto aim = [&](const std::shared_ptr<Character>& unit) {
        unit->damage = 1;
        return unit;
    };
    {
        auto u = aim(monster("IceDragon", 0, 7));
        auto k = bind<IceScrystaAttack>(u, "IceCrystal", true);
        auto t = hero("TangMonk", 0, 2);
        shots.push_back({"IceScrystaAttack", u, 0.55, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(monster("FireDragon", 1, 7));
        auto k = bind<Jet>(u, "FireBall", true);
        auto t = hero("MonkSha", 1, 2);
        shots.push_back({"Jet", u, 0.5, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(monster("SpiderRed", 2, 7));
        auto k = bind<SpiderLight>(u, "SpriderLightProject");
        k->setProject("red");
        auto t = hero("Nezha", 2, 2);
        shots.push_back({"SpiderLight", u, 0.15, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(monster("DapengLord", 3, 7));
        auto k = bind<RayBurst>(u, "", true);
        auto t = hero("TangMonk", 3, 2);
        shots.push_back({"RayBurst", u, 1.0, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(monster("BlackWhite", 4, 7));
        auto k = bind<TrailDown>(u, "BlackWhiteProjectile", true);
        shots.push_back({"TrailDown", u, 1.3, [k] { k->doAction({}); }});
    }
    {
        auto u = aim(monster("SpiderMonster", 5, 7));
        auto k = bind<SpiderAttack>(u, "SpiderMonster_p", true);
        auto t = hero("MonkSha", 5, 2);
        shots.push_back({"SpiderAttack", u, 0.2, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(monster("Leopard", 3, 5));
        auto k = bind<LeopardAttack>(u, "Leopard_p");
        auto t = hero("Nezha", 3, 4);
        shots.push_back({"LeopardAttack", u, 0.3, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(monster("Boar", 1, 5));
        auto k = bind<BoarAttack>(u, "Tusks");
        auto t = hero("TangMonk", 1, 3);
        shots.push_back({"BoarAttack", u, 0.23, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(monster("Snake", 2, 5));
        auto k = bind<JetLiquid>(u, "Venom", true);
        auto t = hero("MonkSha", 2, 3);
        shots.push_back({"JetLiquid", u, 0.05, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(hero("TownYuantaFairy", 0, -1));
        auto k = bind<RaySwordAttack>(u, "RaySword", true);
        auto t = monster("Wolf", 0, 3);
        shots.push_back({"RaySwordAttack", u, 0.2, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(hero("Buddha", 2, -1));
        auto k = bind<HandAttack>(u, "Hand");
        auto t = monster("Bat", 0, 4);
        shots.push_back({"HandAttack", u, 0.3, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(hero("YellowWinder", 4, -1));
        auto k = bind<TornadoAttact>(u, "Wind");
        auto t = monster("Fox", 4, 3);
        shots.push_back({"TornadoAttact", u, 0.5, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(hero("Fox", 5, -2));
        u->damage = 20;
        auto k = bind<Treatment>(u, "");
        auto t = hero("TangMonk", 3, -2);
        t->health = 40;
        shots.push_back({"Treatment", u, 0.2, [k, t] { k->doAction({t}); }});
    }
    ASSERT_EQ(shots.size(), 13u);
    auto labels = engine::Sprite::create();
    for (const auto& shot : shots) {
        Projectile::clock()->delayCall(shot.fire, kCapture - shot.mid);
        Misc::creatText(labels, shot.label, static_cast<float>(shot.shooter->x() - 10),
                        static_cast<float>(shot.shooter->y() + (shot.shooter->allegiance > 0 ? 74 : -2)), 13, 0xFFFFFF,
                        116, 22, "center");
    }
    screen()->container->addChild(labels);
    runSeconds(kCapture);
    int sprites = 0;
    for (const auto& name : particleNames()) sprites += name.find("smoke") == std::string::npos;
    EXPECT_GT(sprites, 30);
    ASSERT_TRUE(stage().saveScreenshot("attack_kinds_2.png"));
}

}  // namespace
