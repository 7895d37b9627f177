// Fight answers and battle command answers: the fuzzed text is replayed as a fight's rounds on a
// grid of four units, and taken as the answer of a pending command of a server-driven battle (with
// the pending key put in, so that the answer is played), through the real request layer as well.
#include <cstdint>
#include <memory>
#include <string>

#include "AnsweredWorld.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Clock.h"
#include "engine/HttpFakeClient.h"
#include "engine/Json.h"
#include "manager/R.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/battlescreen/BattleAction.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "utils/ResetRegistry.h"

namespace {

struct World : AnsweredWorld {
    // Units are released as the battle screen releases them, which lets go of their shots' records.
    static void release() {
        for (const auto& unit : BattleState::heros.values()) unit->dispose();
        for (const auto& unit : BattleState::monsters.values()) unit->dispose();
    }

    void fresh(int state) {
        release();
        AnsweredWorld::fresh();
        MainData::gStatus = state;
        UserData::userInfo.id = 1;
        UserData::currentGridRow = 0;
        const struct {
            const char* name;
            int x, y;
            bool enemy;
        } units[] = {{"SonGoku2_1", 2, 1, false}, {"WhiteHorse3_1", 3, 1, false}, {"TangMonk2_8", 2, 8, true},
                     {"BlackWhite3_8", 3, 8, true}};
        for (const auto& u : units) {
            auto hero = std::make_shared<Hero>();
            hero->setInstanceName(u.name);
            hero->healthMax = hero->health = 100;
            hero->setLocX(u.x);
            hero->setLocY(u.y);
            hero->allegiance = u.enemy ? R::ALLEGIANCE_ENEMY : R::ALLEGIANCE_FRIEND;
            if (u.enemy) BattleState::monsters.put(hero->name, hero);
            else BattleState::heros.put(hero->name, hero);
        }
    }

    void runOut(BattleAction& layer) {
        for (int i = 0; i < 8; ++i) {
            layer.update();
            clock->advance(1000);
            timers.runDue();
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::string body(reinterpret_cast<const char*>(data), size);
    const auto parsed = engine::parseJson(body);

    // A fight's rounds on the fight screen: the answer's items, or the text itself as the list.
    world.fresh(R::STATE_SCREEN_PVP);
    if (parsed) {
        auto layer = BattleAction::create();
        UserData::societyBattleData = *parsed;
        layer->playAction(parsed->is_object() ? engine::jget(*parsed, "items") : *parsed);
        world.runOut(*layer);
        layer->dispose();
    }

    // A command answer in a server-driven battle: as it arrives, and with the pending key put in.
    for (const bool keyed : {false, true}) {
        world.fresh(R::STATE_SCREEN_BATTLE);
        Config::actionStatus = R::BATTLE_NET;
        auto layer = BattleAction::create();
        layer->sendDonAction(R::ACTION_TYPE_LEFT, nullptr, "", Cell{});
        if (parsed && parsed->is_object()) {
            engine::Json answer = *parsed;
            if (keyed) answer["action_id"] = layer->requestKey;
            layer->takeAnswer(&answer);
        }
        world.runOut(*layer);
        // The same text through the request layer.
        for (auto id : world.http->openIds()) world.http->complete(id, body);
        world.http->poll();
        world.runOut(*layer);
        layer->dispose();
    }
    World::release();
    ResetRegistry::fresh();
    return 0;
}
