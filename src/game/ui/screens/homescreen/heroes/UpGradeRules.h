#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dataclass/UserWarehouseListModel.h"

class Character;

// The level-up window's arithmetic over the hero level table and the quality settings, kept apart
// from the drawing so that each rule can be checked on its own. A hero's experience is cumulative:
// threshold(L), the table's value of level L in the hero's quality column, is the total at which the
// hero leaves level L (threshold(0) = 0), and no hero passes the level cap of its quality.
class UpGradeRules {
public:
    UpGradeRules() = delete;
    using Row = std::shared_ptr<UserWarehouseListModel>;
    using Rows = std::vector<Row>;

    static int threshold(const Character& hero, int level);
    // The level cap of the hero's quality; 0 without a quality row.
    static int levelMax(const Character& hero);
    // The experience total at which the hero reaches its cap.
    static int capExp(const Character& hero);
    // At the cap of a quality below golden: the hero must evolve before it grows again.
    static bool mustEvolve(const Character& hero);
    // At or above the cap whatever the quality.
    static bool atCap(const Character& hero);

    // The level for a cumulative experience: the rows from the hero's level on are walked; a total
    // exactly at a threshold already counts as the next level.
    static int getHerLevel(const Character& hero, long long total);

    // The ids of the first six warehouse rows that are not phoenix units, in list order.
    static std::vector<int> defaultSelectPrisoner(const Rows& list);

    // What a selection feeds.
    struct Feed {
        // Copies of the rows after the cap cut, the pool first.
        Rows fed;
        // The same copies before the cut, in selection order (a trimmed pool shows its trimmed
        // amount in both lists).
        Rows picked;
        // The experience total of fed, and the level it reaches (at least 1).
        int exp = 0;
        int upgradeLevel = 1;
    };
    // Reads the selection against the warehouse list: ids with no row are skipped, the pool moves to
    // the front, and the cap cut drops (from fed and from the selection) every row after the one
    // that reaches the cap or after the pool, trimming the pool to what the cap still takes. A
    // creature unit is never split. A hero at its cap feeds nothing and the selection is emptied.
    static Feed getPrisoner(const Character& hero, std::vector<int>& selection, const Rows& list);

    // The experience the fed list adds, limited to what the cap still takes.
    static int takeExp(const Character& hero, const Rows& fed);
    // The experience the window shows as gained: takeExp when the pool leads the fed list, else the
    // sum over every pick, the ones the cut dropped included.
    static int shownExp(const Character& hero, const Feed& feed);

    struct Gains {
        int health = 0;
        int damage = 0;
    };
    // The health and damage a hero gains from its level to the target (limited to its cap); none
    // when the level does not rise.
    static Gains gains(const Character& hero, int upgradeLevel);

    // The request of a fed list: one group per code in the order of first occurrence ("exp:250",
    // "sapodilla:2,peento1:1"), the experience in total and the pool's amount.
    struct Request {
        std::string ids;
        int exp = 0;
        int cutExpCount = 0;
    };
    static Request group(const Rows& fed);

    // Feeding the pool only up to the next level.
    struct OneLevel {
        int amount = 0;
        int upgradeLevel = 0;
        // 1: the next level is reached with exactly `amount`; 0: the whole pool falls short of it.
        int isOne = 0;
        Gains gains;
    };
    static OneLevel upgradeOne(const Character& hero, int poolAmount);

    // The gold that feeding that experience costs: rounded down at the server's gold per point.
    static int payMoney(int exp);

    // The width of a level bar of full width `full` for a cumulative experience: the progress
    // through the hero's current level, within 0..full.
    static int barWidth(const Character& hero, long long exp, int full);
};
