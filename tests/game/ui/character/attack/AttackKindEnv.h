#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dataclass/FireModel.h"
#include "support/BattleTestEnv.h"
#include "ui/GameObject.h"
#include "ui/character/Character.h"
#include "ui/character/attack/Attack.h"
#include "ui/character/attack/AttackFactory.h"
#include "ui/projectiles/Projectile.h"
#include "ui/projectiles/ProjectileRoster.h"

// A unit's forwarded update, for kinds bound to units that do not forward it themselves.
class KindForwarder : public GameObject {
public:
    explicit KindForwarder(std::weak_ptr<Attack> kind) : kind_(std::move(kind)) {}
    int update() override {
        if (auto kind = kind_.lock()) kind->update();
        return GameObject::update();
    }

private:
    std::weak_ptr<Attack> kind_;
};

// The kinds' tests on the battle harness: a kind bound to a placed unit as its unit class binds it,
// its shot called directly with the targets (local) or with the shooter's results (replayed), and
// the particle layer watched frame by frame.
class AttackKindEnv : public testing_support::BattleTestEnv {
protected:
    // Runs the kind's per-frame work once a frame, as a unit that forwards its update does: a node
    // "forward_" + the shooter's name on the character layer calls it before the particle layer's
    // update.
    void forwardUpdate(const std::shared_ptr<Attack>& kind) {
        auto node = std::make_shared<KindForwarder>(kind);
        const auto unit = kind ? kind->shooter.lock() : nullptr;
        node->name = "forward_" + (unit ? unit->name : std::string("kind"));
        characterLayer()->addChild(node);
    }
    // Names of the particle layer's children now, in the layer's order.
    std::vector<std::string> particleNames() const {
        std::vector<std::string> out;
        for (const auto& key : particleLayer()->childrens.keys()) out.push_back(key.text());
        return out;
    }
    // The particle layer's child of that name, when it is a projectile.
    std::shared_ptr<Projectile> sprite(const std::string& name) const {
        return std::dynamic_pointer_cast<Projectile>(particleLayer()->getChildByName(name));
    }
    // How many of the particle layer's children have names starting with the prefix.
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& name : particleNames()) n += name.rfind(prefix, 0) == 0;
        return n;
    }

    static constexpr int kReplayDamage = 7;

    template <class K>
    std::shared_ptr<K> bind(const std::shared_ptr<Character>& unit, std::string_view row, bool forward = false) {
        auto kind = std::make_shared<K>();
        kind->shooter = unit;
        kind->projectileClass = ProjectileRoster::find(row);
        unit->attackAction = kind;
        if (forward) forwardUpdate(kind);
        return kind;
    }

    // The kind a unit's row names, bound to the unit as `bind` binds it with its update forwarded, the
    // settings applied before the unit takes it; null (nothing bound) for a name no kind has.
    std::shared_ptr<Attack> bindNamed(const std::shared_ptr<Character>& unit, std::string_view name,
                                      std::string_view row,
                                      const std::function<void(Attack&)>& settings = {}) {
        auto kind = AttackFactory::create(name);
        if (!kind) return nullptr;
        kind->shooter = unit;
        kind->projectileClass = ProjectileRoster::find(row);
        if (settings) settings(*kind);
        unit->attackAction = kind;
        forwardUpdate(kind);
        return kind;
    }

    // A kind by its name, with the projectile row its unit gives it.
    struct NamedKind {
        const char* kind;
        const char* row;
    };

    // The named kind bound to the unit (as bindNamed binds it) and shot at nobody three ways in turn:
    // an empty target list, a replay without results and a replay whose only result has no unit;
    // then time for anything thrown to land. False, with nothing shot, for a name no kind has.
    bool fireAtNobody(const std::shared_ptr<Character>& unit, const NamedKind& named) {
        auto kind = bindNamed(unit, named.kind, named.row);
        if (!kind) return false;
        kind->doAction({});
        runFrames(40);
        unit->fireObject.clear();
        kind->playAction();
        runFrames(40);
        unit->fireObject.push_back(std::make_shared<FireModel>());
        kind->playAction();
        runSeconds(2.5);
        return true;
    }

    // The server's results of a replayed shot: kReplayDamage on each unit, in order. The shooter is
    // given a damage of its own, so that a replay sprite that scanned would show on top of them.
    static void results(const std::shared_ptr<Character>& shooter, const std::vector<std::shared_ptr<Character>>& units) {
        shooter->damage = 30;
        shooter->fireObject.clear();
        for (const auto& unit : units) {
            auto model = std::make_shared<FireModel>();
            model->character = unit;
            model->damage = kReplayDamage;
            shooter->fireObject.push_back(model);
        }
    }

    // Frames run until the test holds (the frame on which it first holds), or -1 after `limit`.
    int framesUntil(const std::function<bool()>& test, int limit = 240) {
        for (int frame = 1; frame <= limit; ++frame) {
            runFrames(1);
            if (test()) return frame;
        }
        return -1;
    }

    // Runs the frames and keeps every particle-layer name starting with the prefix, in the order
    // first seen.
    std::vector<std::string> watch(int frames, std::string_view prefix) {
        std::vector<std::string> seen;
        std::set<std::string> known;
        for (int frame = 0; frame < frames; ++frame) {
            runFrames(1);
            for (const auto& name : particleNames())
                if (name.rfind(prefix, 0) == 0 && known.insert(name).second) seen.push_back(name);
        }
        return seen;
    }

    // The shot fired in a frame's routine, as the turn engine fires it: the unit's forwarded update of
    // that same frame follows it (its frame 0), and the shot's tweens advance from the next frame.
    template <class K, class F>
    static void shoot(const std::shared_ptr<K>& kind, F&& fire) {
        fire();
        kind->update();
    }

    static bool hurt(const std::shared_ptr<Character>& unit) { return unit->health < 100; }
};
