#pragma once
#include <string_view>

#include "ui/character/monsters/Monster.h"

// A monster on a 2 x 2 block: its cell (x, y) is the block's top-left cell on screen, and it also
// covers (x + 1, y), (x, y - 1) and (x + 1, y - 1). It is drawn from the big unit atlases on the
// middle of its block, with big bars below it; its attack point is the middle of the block. It is
// never the target of a hold or a hypnosis and never pushed back.
class Boss : public Monster {
public:
    // The big ground, moved onto the middle of the block.
    static constexpr Ground kBossGround{R::MONSTER_GROUND, R::ATLAS_CHARACTER_BIG, 48, 48};

    Boss();

    int attackPosX() override;
    int attackPosY() override;
    // The big picture (the name without its first "_b") from CharacterBig, or else CharacterBig2,
    // on the middle of the block raised by 12 px; no race badge.
    void create(std::string_view instanceName) override;
    // Big bars, 12 px high, their top edge 122 px below the middle of the boss's own cell.
    void showHealth() override;
    // The replayed shot leaves from the middle of the block, its sprites named the boss's name, "_"
    // and the index; the boss is not raised and the shot sound's channel is not kept.
    void playFire(const std::vector<std::shared_ptr<FireModel>>& models, double delay = 0) override;
};
