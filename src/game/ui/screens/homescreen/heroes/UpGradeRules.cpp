/*
 * Turns a hero's experience and a picked set of warehouse rows into level-up figures. getPrisoner
 * does the main work: it copies the picked rows, puts the pool first, cuts at the level cap and
 * uses getHerLevel for the level reached. Its Feed then goes to shownExp, and its fed list to
 * takeExp and group. Sums run in long long and are narrowed by clampInt at the end, so large
 * totals saturate instead of wrapping.
 */
#include "ui/screens/homescreen/heroes/UpGradeRules.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "data/SystemData.h"
#include "dataclass/HeroLevelTypeProperty.h"
#include "dataclass/SystemDataModel.h"
#include "manager/R.h"
#include "manager/UserLevelInfo.h"
#include "ui/ExpConst.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"

namespace {

bool isPool(const UpGradeRules::Row& row) { return row && row->code == ExpConst::EXP; }

bool isPhoenix(const UpGradeRules::Row& row) {
    return row && (row->code == ExpConst::PHOENIX1 || row->code == ExpConst::PHOENIX2 || row->code == ExpConst::PHOENIX3);
}

int clampInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// The clamp comes before the cast because converting a double outside the integer's range is
// undefined; infinities and NaN give 0.
int floorInt(double v) {
    if (!std::isfinite(v)) return 0;
    return clampInt(static_cast<long long>(std::floor(std::clamp(v, -2147483648.0, 2147483647.0))));
}

}  // namespace

int UpGradeRules::threshold(const Character& hero, int level) { return Misc::getCurrentLevelExp(hero, level); }

int UpGradeRules::levelMax(const Character& hero) {
    const auto prop = Misc::getHeroLevelTypeProp(hero.level_type);
    return prop ? prop->LevelMax : 0;
}

int UpGradeRules::capExp(const Character& hero) { return Misc::getFullExp(hero); }

bool UpGradeRules::mustEvolve(const Character& hero) {
    return hero.level_type < R::UPGRADE_LEVELMAX && hero.level == levelMax(hero);
}

// Without a quality row levelMax is 0, so a hero of level 0 or more counts as capped.
bool UpGradeRules::atCap(const Character& hero) { return hero.level >= levelMax(hero); }

// The first threshold at or above the total decides, so the rows must be in ascending level order.
// With thresholds 300 for level 3 and 500 for level 4, a level 3 hero gets 3 at 299, 4 at 300 and
// 4 at 350. A total below the table's very first row gives 0, which getPrisoner raises to 1; one
// past the last row gives that row's level.
int UpGradeRules::getHerLevel(const Character& hero, long long total) {
    const auto& rows = UserLevelInfo::getUserLevelInfo();
    if (rows.empty()) return 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (!row || row->level < hero.level) continue;
        const long long at = threshold(hero, row->level);
        if (at == total) return row->level + 1;
        if (at > total) return i == 0 ? 0 : row->level;
    }
    return rows.back() ? rows.back()->level : 1;
}

std::vector<int> UpGradeRules::defaultSelectPrisoner(const Rows& list) {
    std::vector<int> ids;
    for (const auto& row : list) {
        if (!row || isPhoenix(row)) continue;
        ids.push_back(row->id);
        if (ids.size() == 6) break;
    }
    return ids;
}

UpGradeRules::Feed UpGradeRules::getPrisoner(const Character& hero, std::vector<int>& selection, const Rows& list) {
    Feed feed;
    for (int id : selection) {
        const auto at = std::find_if(list.begin(), list.end(), [id](const Row& r) { return r && r->id == id; });
        if (at == list.end()) continue;
        // Trimming the pool below writes to the row, so a copy keeps the warehouse list unchanged.
        // Both lists share that copy.
        auto copy = std::make_shared<UserWarehouseListModel>(**at);
        feed.picked.push_back(copy);
        feed.fed.push_back(copy);
    }
    // The pool leads whatever was picked first.
    const auto pool = std::find_if(feed.fed.begin(), feed.fed.end(), isPool);
    // Rotating keeps the other rows in order: a, b, pool, c becomes pool, a, b, c.
    if (pool != feed.fed.end() && pool != feed.fed.begin()) std::rotate(feed.fed.begin(), pool, pool + 1);

    const auto dropAfter = [&](size_t i) {
        for (size_t j = i + 1; j < feed.fed.size(); ++j) {
            const int id = feed.fed[j]->id;
            selection.erase(std::remove(selection.begin(), selection.end(), id), selection.end());
        }
        feed.fed.resize(i + 1);
    };
    const int cap = levelMax(hero);
    if (hero.level == cap) {
        selection.clear();
        feed.fed.clear();
    } else {
        long long running = 0;
        for (size_t i = 0; i < feed.fed.size(); ++i) {
            const Row& row = feed.fed[i];
            running += row->exp;
            if (getHerLevel(hero, hero.exp + running) >= cap) {
                if (isPool(row)) {
                    // With a cap total of 1000 and 900 held, a pool of 250 is trimmed to 100. The
                    // count changes too, because group reads the pool's amount from count.
                    const int left = std::max(0, capExp(hero) - hero.exp);
                    row->exp = left;
                    row->count = left;
                }
                dropAfter(i);
                break;
            }
            // A pool with something in it is fed alone even when it stays below the cap. An empty
            // pool falls through, so the creatures after it still count.
            if (isPool(row) && row->exp > 0) {
                dropAfter(i);
                break;
            }
        }
    }
    long long sum = 0;
    for (const auto& row : feed.fed) sum += row->exp;
    feed.exp = clampInt(sum);
    feed.upgradeLevel = std::max(1, getHerLevel(hero, hero.exp + sum));
    return feed;
}

int UpGradeRules::takeExp(const Character& hero, const Rows& fed) {
    long long sum = 0;
    for (const auto& row : fed)
        if (row) sum += row->exp;
    // The room left is floored at 0, which also keeps the clamp's bounds in order when the hero
    // already holds more than the cap total.
    return clampInt(std::clamp<long long>(sum, 0, std::max(0, capExp(hero) - hero.exp)));
}

int UpGradeRules::shownExp(const Character& hero, const Feed& feed) {
    if (!feed.fed.empty() && isPool(feed.fed.front())) return takeExp(hero, feed.fed);
    long long sum = 0;
    for (const auto& row : feed.picked) sum += row->exp;
    return clampInt(sum);
}

UpGradeRules::Gains UpGradeRules::gains(const Character& hero, int upgradeLevel) {
    if (upgradeLevel <= hero.level) return {};
    const int to = std::min(upgradeLevel, levelMax(hero));
    return {floorInt(Misc::calcHeroLevelPropOffset(hero.level_up_health, hero.level_type, hero.level, to)),
            floorInt(Misc::calcHeroLevelPropOffset(hero.level_up_damage, hero.level_type, hero.level, to))};
}

UpGradeRules::Request UpGradeRules::group(const Rows& fed) {
    struct Kind {
        std::string code;
        long long units = 0;
        long long exp = 0;
    };
    std::vector<Kind> kinds;
    for (const auto& row : fed) {
        if (!row) continue;
        auto at = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.code == row->code; });
        if (at == kinds.end()) at = kinds.insert(kinds.end(), Kind{row->code});
        // The pool is one row whose count is its amount, while a creature row is one unit with its
        // own experience. A pool of 250 and two sapodilla rows of 40 give "exp:250,sapodilla:2"
        // and 330 experience.
        if (isPool(row)) {
            at->units += row->count;
            at->exp += row->count;
        } else {
            at->units += 1;
            at->exp += row->exp;
        }
    }
    Request out;
    long long total = 0;
    for (const Kind& k : kinds) {
        if (!out.ids.empty()) out.ids += ",";
        out.ids += k.code + ":" + std::to_string(k.units);
        total += k.exp;
        if (k.code == ExpConst::EXP) out.cutExpCount = clampInt(k.units);
    }
    out.exp = clampInt(total);
    return out;
}

UpGradeRules::OneLevel UpGradeRules::upgradeOne(const Character& hero, int poolAmount) {
    OneLevel out;
    const long long next = threshold(hero, hero.level);
    // With 420 held and a threshold of 500, a pool of 100 spends 80 and rises a level, while a
    // pool of 50 is spent whole and the level stays.
    if (static_cast<long long>(hero.exp) + poolAmount >= next) {
        out.amount = clampInt(std::max<long long>(0, next - hero.exp));
        out.upgradeLevel = hero.level + 1;
        out.isOne = 1;
        out.gains = gains(hero, out.upgradeLevel);
    } else {
        out.amount = poolAmount;
        out.upgradeLevel = hero.level;
        out.isOne = 0;
    }
    return out;
}

int UpGradeRules::payMoney(int exp) {
    const double rate = SystemData::systemDataModel ? SystemData::systemDataModel->upgrade_per_gold : 0;
    return std::max(0, floorInt(Misc::heroUpgradePayMoney(exp, rate)));
}

int UpGradeRules::barWidth(const Character& hero, long long exp, int full) {
    const long long from = threshold(hero, hero.level - 1);
    const long long span = threshold(hero, hero.level) - from;
    // An empty or reversed span would break the division. With thresholds 300 and 500, a total of
    // 350 fills 50 of a 200 wide bar.
    if (span <= 0 || full <= 0) return 0;
    const long long w = static_cast<long long>(std::floor(static_cast<double>(full) * (exp - from) / span));
    return clampInt(std::clamp<long long>(w, 0, full));
}
