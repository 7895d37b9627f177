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
#include "ui/character/attack/AreaTrail.h"
#include "ui/character/attack/BearAttatck.h"
#include "ui/character/attack/CharacterAttack.h"
#include "ui/character/attack/CollectAttack.h"
#include "ui/character/attack/DirtAttack.h"
#include "ui/character/attack/FlashAttack.h"
#include "ui/character/attack/HorizontalAttack.h"
#include "ui/character/attack/Lightning.h"
#include "ui/character/attack/MagicBullet.h"
#include "ui/character/attack/RayCircleAttack.h"
#include "ui/character/attack/Rain.h"
#include "ui/character/attack/Sabrecut.h"
#include "ui/projectiles/Projectile.h"
#include "ui/screens/GameScreen.h"

namespace {

class AttackKindsScreenshotTest : public AttackKindEnv {};

// The contact sheet: the twelve kinds on one grid, each started so that the capture finds it mid-shot
// (build/<kind>/screenshots/attack_kinds.png). Heroes fire up from the lower half, monsters down
// from the top, and the row run crosses the bottom row; each kind's name is written beside its
// shooter.
TEST_F(AttackKindsScreenshotTest, ContactSheet) {
    MainData::SCREENHWIDTH = 640;
    screen()->container->addChildAt(engine::Quad::create(640, 960, 0x3b5e3a), 0);
    constexpr double kCapture = 1.2;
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
        auto u = aim(hero("MightyMiracleGod", 0, -1));
        auto k = bind<Sabrecut>(u, "MightyMiracleGod_p");
        auto t = monster("Snake", 0, 0);
        shots.push_back({"Sabrecut", u, 0.15, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(hero("BlackBearsFine", 1, -1));
        auto k = bind<BearAttatck>(u, "BearClaw");
        auto t = monster("Wolf", 1, 0);
        shots.push_back({"BearAttatck", u, 0.2, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(hero("YellowRobeBlame", 2, -1));
        auto k = bind<CharacterAttack>(u, "Wolf", true);
        auto t = monster("Bat", 2, 2);
        shots.push_back({"CharacterAttack", u, 0.2, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(hero("WhiteHorse", 3, -1));
        auto k = bind<CollectAttack>(u, "Horseshoe");
        auto t = monster("Fox", 3, 2);
        shots.push_back({"CollectAttack", u, 0.95, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(hero("Thunder", 4, -1));
        auto k = bind<attack::Lightning>(u, "RedThunder");
        auto t = monster("Snake", 4, 1);
        shots.push_back({"Lightning", u, 0.22, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(hero("Gnome", 5, -1));
        auto k = bind<FlashAttack>(u, "Gnome_p");
        auto t = monster("Wolf", 5, 1);
        shots.push_back({"FlashAttack", u, 0.45, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(hero("Pigsy", 3, -2));
        auto k = bind<HorizontalAttack>(u, "Rakes", true);
        shots.push_back({"HorizontalAttack", u, 0.95, [k] { k->doAction({}); }});
    }
    {
        auto u = aim(monster("InspiredByTheKing", 0, 6));
        auto k = bind<Rain>(u, "Drips");
        auto t = hero("TangMonk", 0, 3);
        shots.push_back({"Rain", u, 0.3, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(monster("TaoChild", 1, 6));
        auto k = bind<MagicBullet>(u, "BlueBall", true);
        auto t = hero("MonkSha", 1, 3);
        shots.push_back({"MagicBullet", u, 0.18, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(monster("Millipedes", 2, 6));
        auto k = bind<RayCircleAttack>(u, "RayCircle", true);
        auto t = hero("Nezha", 2, 3);
        shots.push_back({"RayCircleAttack", u, 0.2, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(monster("Taoist", 3, 6));
        auto k = bind<DirtAttack>(u, "Dart", true);
        auto t = hero("TangMonk", 3, 3);
        shots.push_back({"DirtAttack", u, 0.5, [k, t] { k->doAction({t}); }});
    }
    {
        auto u = aim(monster("Stoner", 5, 6));
        u->attackPos = std::make_shared<Character::Cells>(Character::Cells{{-1, 1}, {0, 1}, {0, 2}});
        auto k = bind<AreaTrail>(u, "Stone");
        shots.push_back({"AreaTrail", u, 0.45, [k] { k->playAction(); }});
    }
    ASSERT_EQ(shots.size(), 12u);
    auto labels = engine::Sprite::create();
    for (const auto& shot : shots) {
        Projectile::clock()->delayCall(shot.fire, kCapture - shot.mid);
        Misc::creatText(labels, shot.label, static_cast<float>(shot.shooter->x() - 10),
                        static_cast<float>(shot.shooter->y() + (shot.shooter->allegiance > 0 ? 98 : -24)), 14, 0xFFFFFF,
                        116, 22, "center");
    }
    screen()->container->addChild(labels);
    runSeconds(kCapture);
    int sprites = 0;
    for (const auto& name : particleNames()) sprites += name.find("smoke") == std::string::npos;
    EXPECT_GT(sprites, 30);
    ASSERT_TRUE(stage().saveScreenshot("attack_kinds.png"));
}

}  // namespace
