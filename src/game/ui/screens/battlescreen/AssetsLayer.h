#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "ui/GameObject.h"
#include "utils/Cell.h"

class Asset;
class BattleObject;

// The battle screen's layer of what killed monsters leave on the grid: pickups (Asset: gold, money,
// health stones) and, for a moment, the icons of other loot. Gold and money are counted on the
// scoreboard the moment they drop and their tokens fly to its counters; a health stone stays on its
// cell until a hero takes it. When the grid advances, everything follows its cell and what falls
// below the view is removed.
//
// A pickup is named its kind, "_" and the number of children the layer had when it was added
// (health_3); the layer refuses a name it already holds. A loot icon is named by its code and
// shown even beside one of the same name (the newer one takes the name).
class AssetsLayer : public GameObject {
public:
    AssetsLayer();

    // "gold" and "money" go to the scoreboard's counts at once and fly there; any other kind the
    // pickup factory knows becomes a pickup on the cell carrying the amount.
    void addAsset(std::string_view kind, const Cell& cell, int amount);
    // Shows a loot icon, not touchable, at a cell (a boss's drop stands between cells): it pops in,
    // bobs and fades out, then leaves the layer. Returns the layer's children.
    Children* addDrops(const std::shared_ptr<BattleObject>& item, engine::Point cell);
    // Every pickup on the cell vanishes; loot icons stay.
    void removeByPos(int column, int row);
    // After the grid advanced one row: every child slides to its cell's new place, and those below
    // the view are removed.
    void forward();
    // Adds the child with a pop-in (from 0.1 of its size to 1.5 in 0.2 s, settling to 1 in 0.1 s);
    // null for a name already held.
    Children* addChild(const std::shared_ptr<GameObject>& child) override;

private:
    void fly(const std::shared_ptr<Asset>& token, std::string_view kind);

    // Loot icons and the cell each stands at.
    struct Shown {
        std::weak_ptr<BattleObject> item;
        engine::Point cell;
    };
    std::vector<Shown> shown_;
};
