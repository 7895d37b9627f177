/*
 * Turns the hero table and the server's answers into Hero objects, and keeps the roster, the team
 * and the tavern lists in UserData in step with them. Prototypes must be built first: roster rows
 * and tavern entries are clones of the prototype of their code, and a row whose code has none is
 * dropped. Purchases and rents in turn clone the held sale or rent entries. The team is restored
 * by looking up roster heroes, so it needs a loaded roster. Server operations park their callback
 * in a static field until the answer arrives and runs it.
 */
#include "data/HeroData.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "connection/DataBridge.h"
#include "data/CharacterBaseData.h"
#include "data/EquipData.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/EquipBuffModel.h"
#include "dataclass/HeroLevelTypeProperty.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/UserLevelModel.h"
#include "engine/SafeCall.h"
#include "manager/R.h"
#include "manager/UserLevelInfo.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/character/heroes/HeroFactory.h"
#include "ui/screens/homescreen/ShowUserInfo.h"
#include "utils/StringUtil.h"

namespace {

using engine::Json;

// A value outside the range of int is pinned to its nearest end instead of wrapping: 3000000000
// becomes 2147483647.
int integer(const Json& v) { return static_cast<int>(std::clamp<std::int64_t>(engine::asInt(v), INT_MIN, INT_MAX)); }
int integer(const Json& row, std::string_view key) { return integer(engine::jget(row, key)); }

// The leading whole number of a text ("101" of "101"); 0 when it has none.
int leadingInt(std::string_view text) {
    // Stays 0 when from_chars finds no digits or a number too large for int, since it then leaves
    // the value untouched. Parsing stops at the first character that is no digit, so "12x" gives
    // 12. from_chars takes a minus sign but no plus sign, hence the skip below.
    int value = 0;
    const char* first = text.data();
    if (!text.empty() && text.front() == '+') ++first;
    std::from_chars(first, text.data() + text.size(), value);
    return value;
}

// The whole text as a whole number ("101"); 0 for any other text ("12x", "", "1.5").
int wholeInt(std::string_view text) {
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (!text.empty() && text.front() == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    // Both tests are needed: "12x" parses without an error but ends before the last character,
    // while a number too large for int reaches the end with an error.
    return error == std::errc() && end == last ? value : 0;
}

// Empty pieces are kept: "a,,b" gives "a", "" and "b". An empty text gives one empty piece, so the
// result has at least one element.
std::vector<std::string> split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

// The pieces of an answer list text, each closed by ",": what follows the last "," is no piece.
std::vector<std::string> closedPieces(std::string_view text) {
    // "7:101,8:102," splits into "7:101", "8:102" and "", and the last is dropped. An unclosed
    // "7:101" gives no piece at all. The pop always has an element to remove because split returns
    // at least one.
    auto parts = split(text, ',');
    parts.pop_back();
    return parts;
}

// Runs a stored callback once: it is forgotten before it runs, so it may store a new one.
void runOnce(HeroData::Callback& stored, const char* where) {
    auto call = std::move(stored);
    // A moved-from std::function is left in an unspecified state, so the field has to be emptied
    // explicitly.
    stored = nullptr;
    engine::safeCall(where, call);
}

// The rows of an answer's item: the values of an object, or the items of a list.
const Json& rowsOf(const Json& item) { return engine::asList(item); }

// A list hero: a clone of its code's prototype with the entry's identity, level, quality and price.
std::shared_ptr<Hero> listHero(const Json& entry) {
    // An entry whose code has no prototype gives a null pointer, which fillList skips.
    const auto prototype = HeroData::pubHeros.get(engine::jstr(entry, "code"));
    if (!prototype) return nullptr;
    auto hero = prototype->clone();
    hero->u_id = engine::jtext(entry, "u_id");
    hero->level = integer(entry, "level");
    hero->level_type = integer(entry, "level_type");
    hero->leadership = Misc::setLeaderShip(hero->level_type);
    hero->cost = integer(entry, "cost");
    // Comes last because the stats are worked out from the level and quality written above.
    HeroData::setHeroClubData(*hero);
    return hero;
}

void fillList(UserData::List<Hero>& list, std::optional<HashMap<std::shared_ptr<Hero>>>& byCode, const Json& item) {
    // Starts a new index, so codes of the previous list can no longer be bought or rented through
    // it.
    byCode.emplace();
    for (const Json& entry : rowsOf(item)) {
        if (!entry.is_object()) continue;
        auto hero = listHero(entry);
        if (!hero) continue;
        // The index and the list share one Hero object. Two entries with the same code both stay
        // in the list, while the index has one place per code.
        byCode->put(hero->code, hero);
        list->push_back(hero);
    }
}

// A list answer into its list: a new list on a fetch, the held list refilled on a renewal.
void takeList(const Json& data, UserData::List<Hero>& list, std::optional<HashMap<std::shared_ptr<Hero>>>& byCode,
              std::int64_t& listTime, std::int64_t& refresh, bool renewal) {
    // An answer without an item leaves the held list, its index and its times as they were.
    if (!engine::jset(data, "item")) return;
    listTime = engine::jint(data, "time");
    // A renewal with no list held also takes the second branch. Either way the list is empty
    // before fillList, which only appends.
    if (renewal && list) list->clear();
    else list.emplace();
    fillList(list, byCode, engine::jget(data, "item"));
    refresh = HeroData::refreshTime(listTime);
}

// The experience a hero of that level and quality has on joining: the hero-level row of the level
// below, in the column of its quality; none at level 1.
int joiningExp(int level, int levelType) {
    // A level 5 hero of quality 3 takes the blue column of the row for level 4. A missing row or a
    // quality outside 1 to 6 gives 0.
    if (level <= 1) return 0;
    const auto row = UserLevelInfo::getCurrentLevel(level - 1);
    if (!row) return 0;
    switch (levelType) {
        case 1: return row->white;
        case 2: return row->green;
        case 3: return row->blue;
        case 4: return row->purple;
        case 5: return row->orange;
        case 6: return row->golden;
        default: return 0;
    }
}

// hireHero writes the "r_" prefix into u_id, while buyHero writes the bare number, so the prefix
// tells the two apart. The start position 0 makes rfind test the beginning of the text only.
bool isRented(const Hero& hero) { return hero.u_id.rfind("r_", 0) == 0; }

}  // namespace

// ---------------------------------------------------------------- prototypes and roster

void HeroData::setPubData() {
    // Created before the table check, so pubDatas holds a value after this call even when the hero
    // table is not loaded.
    if (!UserData::pubDatas) UserData::pubDatas.emplace();
    if (!CharacterBaseData::herosData) return;
    auto& list = *UserData::pubDatas;
    for (const auto& record : CharacterBaseData::herosData->values()) {
        if (!record) continue;
        record->use_count = 0;
        auto hero = HeroFactory::getInstance().create(*record);
        if (!hero) continue;
        hero->level = 1;
        hero->description = record->description;
        pubHeros.put(hero->code, hero);
        // A second loading pass in one sign-in (after a network failure) replaces its own prototypes.
        const auto same = std::find_if(list.begin(), list.end(),
                                       [&](const std::shared_ptr<Hero>& h) { return h && h->code == hero->code; });
        // Replacing in place keeps the prototype's position in the list and avoids a second entry
        // for its code. pubHeros and the list then share the new object.
        if (same != list.end()) *same = hero;
        else list.push_back(hero);
    }
}

void HeroData::getHeroClub(Callback callback) {
    rosterCallback_ = std::move(callback);
    DataBridge::getHeroClub([](const URLRequestOperation& answer) {
        const Json& item = engine::jget(answer.data(), "item");
        // Without an item, a roster already held is kept and only a missing one is created empty.
        // Any other item starts a new roster first, so rows are not appended to those of an
        // earlier load.
        if (item.is_null()) {
            if (!UserData::heroDatas) UserData::heroDatas.emplace();
            runOnce(rosterCallback_, "hero roster");
            return;
        }
        UserData::heroDatas.emplace();
        // An object whose "ret" is 1 is not searched for rows: the roster stays empty and the load
        // counts as finished.
        if (item.is_object() && engine::jhas(item, "ret") && engine::jint(item, "ret", -1) == 1) {
            runOnce(rosterCallback_, "hero roster");
            return;
        }
        const auto add = [](const Json& row) {
            if (!row.is_object()) return;
            const auto prototype = pubHeros.get(engine::jstr(row, "code"));
            if (!prototype) return;
            auto hero = prototype->clone();
            // Gives each roster hero a buff model of its own, in place before any equipment is put
            // on.
            hero->equipBuff = std::make_shared<EquipBuffModel>();
            hero->code = engine::jstr(row, "code");
            hero->exp = integer(row, "exp");
            hero->id = integer(row, "id");
            hero->level = integer(row, "level");
            // A missing or zero quality counts as 1. The floor is applied before the leadership
            // and the stats are derived from it.
            hero->level_type = std::max(integer(row, "level_type"), 1);
            hero->leadership = Misc::setLeaderShip(hero->level_type);
            // Must be set before setHeroClubData, which derives ownership from it: below 0 is an
            // owned hero, above 0 the battles a rented one has left.
            hero->use_count = integer(row, "use_count");
            hero->u_id = engine::jtext(row, "u_id");
            setHeroClubData(*hero);
            // Reads equip_code1 to equip_code6. A code that the equipment table does not know
            // leaves its slot out, and without that table the hero gets no equipment here.
            for (int i = 1; i <= 6; ++i) {
                if (!EquipData::equipBaseDatas) break;
                const std::string code = engine::jtext(row, "equip_code" + std::to_string(i));
                if (auto piece = EquipData::equipBaseDatas->get(code)) hero->takeEquip(piece);
            }
            Misc::setHeroEquipArr(*hero);
            clubAddHero(hero);
        };
        // The rows come either as the values of an object or as a list. In an object the key "ret"
        // holds a status, not a hero, so it is passed over.
        if (item.is_object()) {
            for (const auto& [key, row] : item.items())
                if (key != "ret") add(row);
        } else {
            for (const Json& row : engine::asList(item)) add(row);
        }
        runOnce(rosterCallback_, "hero roster");
    });
}

void HeroData::setHeroClubData(Hero& hero) {
    // Callers set level, level_type and use_count first, because the values below are derived from
    // them.
    hero.health = Misc::getHeroHealth(hero);
    hero.damage = Misc::getHeroDamage(hero);
    if (const auto prop = Misc::getHeroLevelTypeProp(hero.level_type)) {
        // The mark needs both the top level of the current quality and a higher quality to move
        // to, so a hero of the highest quality does not get it here.
        if (hero.level == prop->LevelMax && hero.level_type < R::UPGRADE_LEVELMAX) hero.isEvolution = 1;
    }
    if (hero.level <= 0) hero.level = 1;
    hero.isBuyHero = hero.use_count < 0 ? 1 : 0;
    // Current, maximum and total health all start at the same full value.
    hero.healthTotal = hero.healthMax = hero.health;
    hero.damageTotal = hero.damage;
    // The armour figure depends on damage as well as on the base armour, so damage has to be
    // worked out before it.
    hero.armorTotal = Misc::reckonHeroArmor(hero.base_armor, hero.damage);
    Misc::getAttackRangeData(hero);
}

void HeroData::clubAddHero(const std::shared_ptr<Hero>& hero) {
    if (!hero) return;
    // However it came (drawn, mailed, bought, won), an owned hero sorts before rented ones at once.
    if (hero->use_count < 0) hero->isBuyHero = 1;
    if (!UserData::heroDatas) UserData::heroDatas.emplace();
    // There is no check for duplicates: adding the same hero twice lists it twice.
    UserData::heroDatas->push_back(hero);
}

// The match is on id, so the argument may be a copy. If it refers to the roster's own object, that
// object may be gone after the erase, so callers should not use the reference afterwards.
// UserData::team is not touched here.
void HeroData::deleteHeroClub(const Hero& hero) {
    if (!UserData::heroDatas) return;
    auto& roster = *UserData::heroDatas;
    const auto it = std::find_if(roster.begin(), roster.end(),
                                 [&](const std::shared_ptr<Hero>& h) { return h && h->id == hero.id; });
    if (it != roster.end()) roster.erase(it);
}

// ---------------------------------------------------------------- team

void HeroData::setTeam(const std::optional<Json>& rows, Callback callback) {
    teamCallback_ = std::move(callback);
    // With no roster or no rows the current team is left as it is; the clearing below happens only
    // when there is something to restore from.
    if (!UserData::heroDatas || !rows) {
        runOnce(teamCallback_, "hero team");
        return;
    }
    // Restored from scratch: a second loading pass must not keep heroes of the roster it replaced.
    UserData::team.clearTeam();
    // Counts placed heroes, not rows: if the second of three rows matches nobody, the first and
    // third take slots 0 and 1.
    int slot = 0;
    for (const Json& row : engine::asList(*rows)) {
        if (!row.is_object() || row.empty()) continue;
        const std::string id = engine::jstr(row, "id");
        if (id.empty()) continue;
        const auto& roster = *UserData::heroDatas;
        // Compares with the text u_id, not the numeric id, so "r_9" finds the rented hero and "9"
        // the owned one.
        const auto hero = std::find_if(roster.begin(), roster.end(),
                                       [&](const std::shared_ptr<Hero>& h) { return h && h->u_id == id; });
        if (hero == roster.end()) continue;
        (*hero)->setLocX(integer(row, "x"));
        (*hero)->setLocY(integer(row, "y"));
        UserData::team.addMember(*hero, slot);
        ++slot;
    }
    runOnce(teamCallback_, "hero team");
}

std::string HeroData::teamText() {
    return teamText(Heroes(UserData::team.getTeams().begin(), UserData::team.getTeams().end()));
}

// This also changes the heroes: each one's cell is set to the position written into the text.
// Calling it for a trial order therefore moves those heroes.
std::string HeroData::teamText(const Heroes& heroes) {
    Json members = Json::array();
    int n = 0;
    for (const auto& hero : heroes) {
        // A null entry uses up no number, so x runs 0, 1, 2 without gaps.
        if (!hero) continue;
        Json member = Json::object();
        member["id"] = hero->u_id;
        member["code"] = hero->code;
        member["x"] = n;
        member["y"] = 0;
        members.push_back(std::move(member));
        hero->setLocX(n);
        hero->setLocY(0);
        ++n;
    }
    return engine::toJsonText(members);
}

void HeroData::changeUerTeam(Callback callback) {
    uploadCallback_ = std::move(callback);
    // The text is built at the call, so team changes made while the request is under way are not
    // part of this upload.
    DataBridge::set_team2(Json{{"team", teamText()}}, [](const URLRequestOperation&) {
        ShowUserInfo::drawUserHead();
        runOnce(uploadCallback_, "team upload");
    });
}

bool HeroData::checkReHireHero(Callback toTeam, Callback ok, Callback cancel) {
    std::vector<std::shared_ptr<Hero>> lastBattle;
    for (const auto& hero : UserData::team.getTeams())
        if (hero && hero->use_count == 1) lastBattle.push_back(hero);
    // A use_count of 1 means one battle left. Owned heroes have a negative count and so do not
    // trigger the warning.
    if (lastBattle.empty()) return false;
    std::string names;
    for (const auto& hero : lastBattle) {
        if (!names.empty()) names += ",";
        const auto prototype = pubHeros.get(hero->code);
        // Uses the prototype's name when there is one, else the hero's own. Two heroes read as
        // "【A】,【B】".
        names += "【" + (prototype ? prototype->cname : hero->cname) + "】";
    }
    Misc::showSelectWindows(StringUtil::replaceFirst(Misc::lang("tenancy_has_come"), "{hero}", names), std::move(ok),
                            [cancel = std::move(cancel), toTeam = std::move(toTeam)] {
                                if (cancel) cancel();
                                if (toTeam) toTeam();
                            });
    // Returned before the player has chosen: the choice arrives later through the callbacks.
    return true;
}

// ---------------------------------------------------------------- roster capacity

void HeroData::heroMax(int count, Callback callback, std::string hint) {
    // The request is kept in a static field because heroMaxCheck runs again after each purchase
    // and needs the same count, hint and callback.
    heroMax_.count = count;
    heroMax_.callback = std::move(callback);
    heroMax_.hint = std::move(hint);
    heroMaxCheck();
}

void HeroData::heroMaxCheck() {
    // Added in 64 bits so that a large count cannot overflow int. Reaching the capacity exactly
    // still fits.
    const std::int64_t wanted = std::int64_t{Misc::getHeroClubLength()} + heroMax_.count;
    const int capacity = UserData::userInfo.hero_max;
    if (wanted > capacity) {
        const auto offer = Misc::getMoney(R::PAY_TYPE_HERO_MAX);
        if (!offer || offer->value <= 0) {
            // Without the shop's capacity offer nothing can be bought: say so and let the buttons go.
            Misc::showHint(Misc::lang("shop_not_ready"));
            MainData::isTimeDelayed = false;
            return;
        }
        const int step = offer->value;
        const std::int64_t excess = wanted - capacity;
        // Rounds up to whole steps. With capacity 50, 48 heroes, 15 more wanted and a step of 5,
        // the excess is 13 and (13 + 4) / 5 gives 3 steps.
        const std::int64_t steps = excess > step ? (excess + step - 1) / step : 1;
        // The cap keeps steps * step within int for the sum in heroMaxConfirm.
        heroMax_.steps = static_cast<int>(std::min<std::int64_t>(steps, INT_MAX / std::max(step, 1)));
        const std::int64_t price = std::int64_t{offer->money} * heroMax_.steps;
        std::string content = StringUtil::replaceFirst(Misc::lang("add_heroclub_content"), "{money}", std::to_string(price));
        content = StringUtil::replaceFirst(std::move(content), "{count}", std::to_string(std::int64_t{heroMax_.steps} * step));
        // Copied for the dialog, so a confirm buys what was offered even if heroMax_ has been
        // overwritten by another call meanwhile.
        const int steps32 = heroMax_.steps;
        const int price32 = static_cast<int>(std::clamp<std::int64_t>(price, 0, INT_MAX));
        // Cancelling only clears isTimeDelayed; the stored callback is not run.
        Misc::showExpandDialog(
            heroMax_.hint + "\n" + content, [price32, step, steps32] { heroMaxConfirm(price32, step, steps32); },
            [] { MainData::isTimeDelayed = false; });
        return;
    }
    // Emptied before it runs, so the callback may itself ask for more room through heroMax.
    auto call = std::move(heroMax_.callback);
    heroMax_.callback = nullptr;
    heroMax_.count = 0;
    engine::safeCall("hero capacity", call);
}

void HeroData::heroMaxConfirm(int price, int step, int steps) {
    // Money is compared at the moment of confirming. When it falls short no request is sent, and
    // the recharge dialog is offered instead.
    if (UserData::userInfo.money() < price) {
        Misc::showPayMoneyDialog(Misc::lang(R::NOT_ENOUGH_MONEY), &Misc::goRecharge);
        MainData::isTimeDelayed = false;
        return;
    }
    // The server is told only the number of steps. The new capacity and the money left are worked
    // out here from the captured offer once the answer arrives.
    DataBridge::heroMax(Json{{"count", steps}}, [price, step, steps](const URLRequestOperation&) {
        UserInfo& info = UserData::userInfo;
        info.hero_max += step * steps;
        info.setMoney(info.money() - price);
        // Checks again instead of calling back directly, as the roster may have grown meanwhile.
        // In the example above 50 + 15 = 65 holds the 63 wanted, so the callback runs.
        heroMaxCheck();
    });
}

// ---------------------------------------------------------------- tavern lists

std::int64_t HeroData::refreshTime(std::int64_t listTime) {
    // A list made an hour ago has 86400000 - 3600000 = 82800000 left. A list time ahead of the
    // server clock would give more than a day, which the minimum trims. A list older than a day
    // gives a negative value, which the getters treat as run out.
    return std::min(oneDateTime, oneDateTime - (SystemData::serverTime - listTime));
}

void HeroData::getBuyHeroData(Callback callback) {
    buyListCallback_ = std::move(callback);
    // Both conditions count: a countdown at 0 forces a fetch even while a list is held, which is
    // how resetting() gets fresh lists.
    if (UserData::buyHeroData && buyHeroRefreshTime > 0) {
        runOnce(buyListCallback_, "sale list");
        return;
    }
    DataBridge::heroPubs([](const URLRequestOperation& answer) {
        takeList(answer.data(), UserData::buyHeroData, buyHeros, buyHero_OldTime, buyHeroRefreshTime, false);
        runOnce(buyListCallback_, "sale list");
    });
}

void HeroData::refreshHeroPubs(Callback callback) {
    buyListCallback_ = std::move(callback);
    DataBridge::refreshHeroPubs([](const URLRequestOperation& answer) {
        // Passing true refills the held list. The index and the countdown are renewed too, so the
        // next getBuyHeroData can be answered without a request.
        takeList(answer.data(), UserData::buyHeroData, buyHeros, buyHero_OldTime, buyHeroRefreshTime, true);
        runOnce(buyListCallback_, "sale list");
    });
}

void HeroData::getHireHeroData(Callback callback) {
    hireListCallback_ = std::move(callback);
    // The same rule as for the sale list, with the rent list's own countdown.
    if (UserData::hireHeroData && hireHeroRefreshTime > 0) {
        runOnce(hireListCallback_, "rent list");
        return;
    }
    DataBridge::heroPubsRent([](const URLRequestOperation& answer) {
        takeList(answer.data(), UserData::hireHeroData, hireHeros, hireHero_OldTime, hireHeroRefreshTime, false);
        runOnce(hireListCallback_, "rent list");
    });
}

void HeroData::refreshHeroPubsRent(Callback callback) {
    hireListCallback_ = std::move(callback);
    DataBridge::refreshHeroPubsRent([](const URLRequestOperation& answer) {
        takeList(answer.data(), UserData::hireHeroData, hireHeros, hireHero_OldTime, hireHeroRefreshTime, true);
        runOnce(hireListCallback_, "rent list");
    });
}

void HeroData::buyHero(const std::string& heroCodes, Callback callback) {
    buyCallback_ = std::move(callback);
    DataBridge::buyHero(Json{{"hero_code", heroCodes}}, [](const URLRequestOperation& answer) {
        // An answer without the list still completes the purchase: the server has charged for it.
        const std::string text = engine::jstr(engine::jget(answer.data(), "item"), "hero_id");
        // Each piece is "id:code", so "501:101,502:103," gives two heroes. A piece with fewer
        // fields, or whose code is not in the held sale index, is skipped.
        for (const std::string& piece : closedPieces(text)) {
            const auto fields = split(piece, ':');
            if (fields.size() < 2 || !buyHeros) continue;
            const auto listed = buyHeros->get(fields[1]);
            if (!listed) continue;
            // Cloned so that the list entry itself stays unchanged. Level, quality and stats come
            // with the clone.
            auto hero = listed->clone();
            hero->id = wholeInt(fields[0]);
            hero->u_id = std::to_string(hero->id);
            // A negative count makes clubAddHero mark the hero as owned.
            hero->use_count = -1;
            hero->leadership = Misc::setLeaderShip(hero->level_type);
            hero->exp = joiningExp(hero->level, hero->level_type);
            clubAddHero(hero);
        }
        runOnce(buyCallback_, "hero purchase");
    });
}

void HeroData::hireHero(const Json& params, Callback callback) {
    hireCallback_ = std::move(callback);
    DataBridge::hireHero(params, [](const URLRequestOperation& answer) {
        // An answer without the list still completes the rent: the server has charged for it.
        const std::string text = engine::jstr(answer.data(), "id");
        if (!UserData::heroDatas) UserData::heroDatas.emplace();
        // Only the heroes held before this answer may take more battles.
        const size_t before = UserData::heroDatas->size();
        // Each piece is "id:code:level:quality". The number of heroes held before is kept as a
        // count, not an iterator, because adding heroes can move the roster's storage. Two equal
        // pieces in one answer, with no such hero held before, become two separate heroes.
        for (const std::string& piece : closedPieces(text)) {
            const auto fields = split(piece, ':');
            if (fields.size() < 4) continue;
            const std::string& code = fields[1];
            const int level = leadingInt(fields[2]);
            const int levelType = leadingInt(fields[3]);
            auto& roster = *UserData::heroDatas;
            // Only rented heroes stack: an owned hero of the same kind is never turned into a rented one.
            const auto same = std::find_if(roster.begin(), roster.begin() + static_cast<std::ptrdiff_t>(before),
                                           [&](const std::shared_ptr<Hero>& h) {
                                               return h && isRented(*h) && h->code == code && h->level == level &&
                                                      h->level_type == levelType;
                                           });
            if (same != roster.begin() + static_cast<std::ptrdiff_t>(before)) {
                (*same)->use_count += 3;
                // A rented hero with 2 battles left now has 5, and no new roster entry is made.
                continue;
            }
            const auto listed = hireHeros ? hireHeros->get(code) : nullptr;
            if (!listed) continue;
            auto hero = listed->clone();
            hero->id = wholeInt(fields[0]);
            hero->u_id = "r_" + std::to_string(hero->id);
            // Level and quality come from the answer, not from the list entry; later rents are
            // matched against them.
            hero->level = level;
            hero->level_type = levelType;
            hero->leadership = Misc::setLeaderShip(levelType);
            hero->use_count = 3;
            clubAddHero(hero);
        }
        runOnce(hireCallback_, "hero rent");
    });
}

// ---------------------------------------------------------------- unlocked heroes

void HeroData::initUnlockHero(Callback callback) {
    unlockCallback_ = std::move(callback);
    // An empty code list counts as held too, so a player with nothing unlocked is not asked about
    // again.
    if (UserData::pubUnlockData) {
        runOnce(unlockCallback_, "unlocked heroes");
        return;
    }
    DataBridge::getUserUnlockHeroData([](const URLRequestOperation& answer) {
        // Without an item the codes stay unset, and the next call sends a new request.
        if (engine::jset(answer.data(), "item")) {
            auto codes = split(engine::jtext(engine::jget(answer.data(), "item"), "hero_code"), ',');
            // No unlocked hero comes as "": no code.
            codes.erase(std::remove(codes.begin(), codes.end(), std::string()), codes.end());
            UserData::pubUnlockData = std::move(codes);
        }
        runOnce(unlockCallback_, "unlocked heroes");
    });
}

HeroData::Heroes HeroData::getUnlockHero() {
    Heroes list;
    // Keeps a prototype that is unlocked both by code and by mission from being listed twice.
    const auto hasId = [&list](int id) {
        return std::any_of(list.begin(), list.end(), [id](const std::shared_ptr<Hero>& h) { return h->id == id; });
    };
    if (UserData::pubDatas) {
        for (const auto& prototype : *UserData::pubDatas) {
            if (!prototype) continue;
            if (UserData::pubUnlockData) {
                const auto& codes = *UserData::pubUnlockData;
                if (std::find(codes.begin(), codes.end(), prototype->code) != codes.end()) list.push_back(prototype);
            }
            // The comparison is strict: a maxMissionID of 10 unlocks a prototype with
            // unlock_mission 9, but not one with 10.
            if (UserData::maxMissionID > prototype->unlock_mission && !hasId(prototype->id)) list.push_back(prototype);
        }
    }
    // Replaces the known list that checkUnlockHero compares with, so heroes returned here are not
    // announced by it afterwards.
    unlockHeros = list;
    return list;
}

std::string HeroData::checkUnlockHero() {
    if (!UserData::pubDatas) return "";
    for (const auto& prototype : *UserData::pubDatas) {
        if (!prototype || prototype->unlock_mission >= UserData::maxMissionID) continue;
        // A list built here already holds everything the current progress unlocks, so the first
        // check finds nothing new and only later progress is announced.
        if (!unlockHeros) getUnlockHero();
        auto& list = *unlockHeros;
        const bool known = std::any_of(list.begin(), list.end(),
                                       [&](const std::shared_ptr<Hero>& h) { return h->id == prototype->id; });
        if (known) continue;
        // Remembered before returning, so the next call moves on. One name is given per call:
        // after several unlocks, call again until it gives "".
        list.push_back(prototype);
        return prototype->cname;
    }
    return "";
}

// ---------------------------------------------------------------- resets

void HeroData::resetting() {
    // A countdown of 0 makes the next getter fetch. The held lists, their indexes and waiting
    // callbacks stay.
    buyHeroRefreshTime = 0;
    hireHeroRefreshTime = 0;
}

void HeroData::reset() {
    pubHeros.clear();
    oneDateTime = 86'400'000;
    buyHeroRefreshTime = hireHeroRefreshTime = 0;
    buyHero_OldTime = hireHero_OldTime = 0;
    // Drops only the indexes by code; the lists themselves belong to UserData and are not touched
    // here.
    buyHeros.reset();
    hireHeros.reset();
    unlockHeros.reset();
    // Callbacks still waiting for an answer are dropped, so their callers are not called back.
    rosterCallback_ = teamCallback_ = uploadCallback_ = nullptr;
    heroMax_ = {};
    buyListCallback_ = hireListCallback_ = buyCallback_ = hireCallback_ = unlockCallback_ = nullptr;
}
