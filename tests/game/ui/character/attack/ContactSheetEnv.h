#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AttackKindEnv.h"
#include "data/MainData.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "ui/Misc.h"
#include "ui/projectiles/Projectile.h"
#include "ui/screens/GameScreen.h"

// A contact sheet of attack kinds: many kinds on one grass-green stage, each shot started so that
// the capture finds it a given time into its flight, and each kind's name written beside its shooter.
class ContactSheetEnv : public AttackKindEnv {
protected:
    // Where a kind's name stands: `heroDy` below a hero's top, `monsterDy` below a monster's (less
    // than 0: above it), in a font of `size`.
    struct LabelPlace {
        int heroDy;
        int monsterDy;
        int size;
    };

    // A kind bound to its shooter on the sheet; `at`, `across` or `play` puts its shot on the sheet.
    // In `sheetKind(...).at(monster(...))` the shooter is placed and bound before the target (the
    // object of a call is evaluated before its arguments), so the stage keeps the order of placing.
    template <class K>
    struct SheetKind {
        ContactSheetEnv* sheet;
        std::string label;
        double mid;
        std::shared_ptr<Character> shooter;
        std::shared_ptr<K> kind;

        // A local shot at the one target.
        void at(std::shared_ptr<Character> target) {
            auto k = kind;
            sheet->addShot(label, shooter, mid, [k, target] { k->doAction({target}); });
        }
        // A local shot that needs no target.
        void across() {
            auto k = kind;
            sheet->addShot(label, shooter, mid, [k] { k->doAction({}); });
        }
        // A replayed shot.
        void play() {
            auto k = kind;
            sheet->addShot(label, shooter, mid, [k] { k->playAction(); });
        }
    };

    // The sheet's ground, under everything the case places.
    void startSheet() {
        MainData::SCREENHWIDTH = 640;
        screen()->container->addChildAt(engine::Quad::create(640, 960, 0x3b5e3a), 0);
    }

    // The shooter (every sheet shot hits for 1) with the kind of `row` bound to it; the shot is on the
    // sheet once its target is given.
    template <class K>
    SheetKind<K> sheetKind(std::string label, double mid, const std::shared_ptr<Character>& shooter,
                           std::string_view row, bool forward = false) {
        shooter->damage = 1;
        auto kind = bind<K>(shooter, row, forward);
        return SheetKind<K>{this, std::move(label), mid, shooter, std::move(kind)};
    }

    size_t sheetShots() const { return shots_.size(); }

    // Starts every shot, in the order given, so that it is `mid` seconds in at `capture`, writes the
    // names, and runs to the capture; how many sprites but smoke are on the particle layer then.
    int captureSheet(double capture, LabelPlace place) {
        auto labels = engine::Sprite::create();
        for (const auto& shot : shots_) {
            Projectile::clock()->delayCall(shot.fire, capture - shot.mid);
            Misc::creatText(
                labels, shot.label, static_cast<float>(shot.shooter->x() - 10),
                static_cast<float>(shot.shooter->y() +
                                   (shot.shooter->allegiance > 0 ? place.heroDy : place.monsterDy)),
                place.size, 0xFFFFFF, 116, 22, "center");
        }
        screen()->container->addChild(labels);
        runSeconds(capture);
        int sprites = 0;
        for (const auto& name : particleNames()) sprites += name.find("smoke") == std::string::npos;
        return sprites;
    }

private:
    struct Shot {
        std::string label;
        std::shared_ptr<Character> shooter;
        double mid;
        std::function<void()> fire;
    };

    void addShot(std::string label, std::shared_ptr<Character> shooter, double mid,
                 std::function<void()> fire) {
        shots_.push_back({std::move(label), std::move(shooter), mid, std::move(fire)});
    }

    std::vector<Shot> shots_;
};
