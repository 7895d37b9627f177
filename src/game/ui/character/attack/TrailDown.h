#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "ui/character/attack/Attack.h"

// The dive: the unit counts as killed at once, hides, and sends its own picture weaving ±30 px ten
// times down its column to below the stage over 4.8 s; then it leaves the battle (its die set, its
// change recorded). Update strikes every opposing unit whose corner the diver passes within 45 px,
// once each, 0.2 s after it is reached (a replay sends each record, once, to the unit the diver has
// passed). A unit dives once: a later shot adds nothing. A unit that does not forward its update
// dives without striking.
class TrailDown : public Attack {
public:
    bool hasInit = false;
    std::vector<std::weak_ptr<Character>> enems;
    std::map<std::string, bool> firied;
    std::map<std::string, bool> shooted;
    engine::Point starPos;
    engine::Point endPos;
    int distance = 0;
    int len = 0;
    int index = 0;
    int i = 0;
    std::weak_ptr<Character> gCharacter;

    void doAction(const std::vector<std::shared_ptr<Character>>& targets) override;
    void playAction() override;
    // 0 in a local battle (the engine does not wait for the dive), else the whole dive.
    double getShoortTime() override;
    void update() override;
    bool busy() const { return hasAttack; }
    std::shared_ptr<Projectile> diver() const { return projectile.lock(); }

private:
    void shootFX();
    void strikeLocal(Projectile& diver);
    void sendReplayed(Projectile& diver);
};
