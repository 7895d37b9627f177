#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "utils/HashMap.h"
#include "utils/ResetRegistry.h"

class Hero;

// What the roster capacity purchase keeps between its offer, the purchase and the check after it.
struct HeroMaxPurchase {
    int count = 0;
    std::function<void()> callback;
    std::string hint;
    int steps = 1;
};

// The player's heroes: one level-1 prototype per hero code, the roster with each hero's stats and
// equipment, the battle team restored at sign-in and uploaded as a team text, the rented-hero warning
// before a battle and the roster capacity purchase; and the tavern: the sale and rent lists with the
// time until each renews, purchases and rents turned into roster heroes, and the unlocked heroes.
//
// Every operation keeps one callback, that of its last call: a second call before the answer
// replaces the first caller's. A failed request calls nobody back.
class HeroData {
public:
    HeroData() = delete;
    using Callback = std::function<void()>;
    using Heroes = std::vector<std::shared_ptr<Hero>>;

    // ---- Roster and team

    // The prototypes by hero code; never emptied (a new build replaces each code's entry).
    static inline HashMap<std::shared_ptr<Hero>> pubHeros;

    // One level-1 prototype per code of the hero table, into pubHeros and UserData::pubDatas.
    static void setPubData();
    // Loads the roster (UserData::heroDatas), each hero with its stats and equipment.
    static void getHeroClub(Callback callback);
    // Health and damage for the hero's level and quality, the evolution mark, ownership, totals,
    // armour percentage and attack range.
    static void setHeroClubData(Hero& hero);
    // Adds the hero to the roster; one with `use_count` below 0 is marked owned (`isBuyHero` 1) there.
    static void clubAddHero(const std::shared_ptr<Hero>& hero);
    // Removes the first roster hero with the same id.
    static void deleteHeroClub(const Hero& hero);
    // Puts the roster heroes named by the rows (objects with id, x, y) into UserData::team in row
    // order; rows naming no roster hero take no slot. With no roster or no rows only calls back.
    static void setTeam(const std::optional<engine::Json>& rows, Callback callback);
    // The team as the server keeps it: one object per member in slot order with id, code, x (its
    // running number) and y 0, members' cells set to match. An empty team gives "[]".
    static std::string teamText();
    // The same text for these heroes in this order (null entries skipped), their cells set to match.
    static std::string teamText(const Heroes& members);
    // Uploads teamText(); on success redraws the status bar's head and calls back once.
    static void changeUerTeam(Callback callback);
    // False when no team member is a rented hero on its last battle. Otherwise asks whether to fight
    // anyway: OK runs `ok`, cancel runs `cancel` (when given) and then `toTeam`; gives true.
    static bool checkReHireHero(Callback toTeam, Callback ok, Callback cancel = nullptr);
    // Makes room for `count` more heroes before they are added: when the roster would pass hero_max,
    // offers (and on confirm buys) enough capacity steps of the shop, and checks again after each
    // purchase; once there is room the callback runs.
    static void heroMax(int count, Callback callback, std::string hint = "");

    // ---- Tavern lists

    // The life of a list.
    static inline std::int64_t oneDateTime = 86'400'000;
    // Milliseconds until the sale and rent lists renew; 0 or less: no countdown runs.
    static inline std::int64_t buyHeroRefreshTime = 0;
    static inline std::int64_t hireHeroRefreshTime = 0;
    // Server time at which the current lists were made.
    static inline std::int64_t buyHero_OldTime = 0;
    static inline std::int64_t hireHero_OldTime = 0;
    // The list heroes by code (a later entry of a code replaces an earlier one): what purchases clone.
    static inline std::optional<HashMap<std::shared_ptr<Hero>>> buyHeros;
    static inline std::optional<HashMap<std::shared_ptr<Hero>>> hireHeros;
    // Prototypes known to be unlocked; built on first use and kept for the process.
    static inline std::optional<Heroes> unlockHeros;

    // The sale list: at once while one is held and its countdown runs, else fetched.
    static void getBuyHeroData(Callback callback = nullptr);
    // A paid renewal of the sale list; the list object stays the same one, refilled.
    static void refreshHeroPubs(Callback callback = nullptr);
    static void getHireHeroData(Callback callback = nullptr);
    static void refreshHeroPubsRent(Callback callback = nullptr);
    // Buys the sale-list heroes of the codes (joined by ","); each becomes an owned roster hero.
    static void buyHero(const std::string& heroCodes, Callback callback);
    // Rents with the given parameters (hero_code); each piece of the answer becomes a rented roster
    // hero, or gives 3 more battles to a rented roster hero of the same code, level and quality.
    static void hireHero(const engine::Json& params, Callback callback);
    // The codes unlocked for sale (UserData::pubUnlockData): at once when held, else fetched.
    static void initUnlockHero(Callback callback);
    // The unlocked prototypes: by the unlocked codes and by the mission progress.
    static Heroes getUnlockHero();
    // The name of a prototype that the mission progress unlocks and that was not yet known to be
    // unlocked in this process; "" when none.
    static std::string checkUnlockHero();
    // The time left of a list made at `listTime` by the server clock, at most a whole day.
    static std::int64_t refreshTime(std::int64_t listTime);

    // The re-sign-in reset: both countdowns stop until their lists are fetched again.
    static void resetting();
    static void reset();

private:
    static void heroMaxCheck();
    static void heroMaxConfirm(int price, int step, int steps);

    static inline Callback rosterCallback_;
    static inline Callback teamCallback_;
    static inline Callback uploadCallback_;
    static inline HeroMaxPurchase heroMax_;
    static inline Callback buyListCallback_;
    static inline Callback hireListCallback_;
    static inline Callback buyCallback_;
    static inline Callback hireCallback_;
    static inline Callback unlockCallback_;
};

inline const bool kHeroDataRelogin = ResetRegistry::atRelogin("HeroData", &HeroData::resetting);
inline const bool kHeroDataReset = ResetRegistry::atFresh("HeroData", &HeroData::reset);
