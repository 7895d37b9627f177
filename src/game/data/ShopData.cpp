/*
 * Runs the shop's purchases and draws and mirrors their results in UserData. Each purchase goes
 * from a dialog through a money check to a DataBridge request, whose answer handler changes
 * UserInfo and then hands on the continuation kept in a static slot. The roster and warehouse
 * prompts loop back to themselves after each step until there is room, while the five simple
 * purchases share one path driven by the kSimple table. Draw answers carry a text list of prizes,
 * which analysisLottery parses, applies and turns into tokens. Offers come from the shop list, so
 * getShopInfo has to succeed before a purchase can go ahead.
 */
#include "data/ShopData.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

#include "connection/DataBridge.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/SafeCall.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/battlescreen/BattleObject.h"
#include "utils/StringUtil.h"

namespace {

using Offer = std::shared_ptr<ShopBuyModel>;

// Sums and products are made in 64 bits and cut to the int range here, so a large value stops at
// the limit instead of overflowing.
int clampInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

// Frees the latch that blocks a second start. A path that ends without running a continuation has
// to reach this, or the latch stays set.
void release() { MainData::isTimeDelayed = false; }

// A purchase whose offer the shop list lacks asks nothing and buys nothing.
void noOffer() {
    Misc::showHint(Misc::lang("shop_not_ready"));
    release();
}

// The slot is emptied before the call, so a continuation that starts the same operation again can
// store a new one without it being wiped afterwards.
void runOnce(ShopData::Callback& stored, const char* where) {
    auto call = std::move(stored);
    stored = nullptr;
    if (call) engine::safeCall(where, call);
}

// Does no check of its own: the balance is compared with the price before the request is sent.
void pay(int price) {
    UserInfo& info = UserData::userInfo;
    info.setMoney(clampInt(std::int64_t{info.money()} - price));
}

// The recharge window, unless it is the one shown; the latch is not left waiting for it.
void toRecharge() {
    release();
    if (MainData::wStatus() != R::STATE_RECHARGE) Misc::redirect(R::STATE_RECHARGE);
}

// ---- the simple purchases, one row each

struct SimpleRow {
    // The key Misc::getMoney uses to find the offer.
    std::string_view code;
    // The price of the next purchase from the offer's row.
    std::int64_t (*price)(const ShopBuyModel&);
    // The third line of the offer.
    std::string (*content)(const ShopBuyModel&);
    // Sends the request; the callback given to it runs the row's apply.
    void (*send)(DataBridge::Callback);
    // The change the server made, mirrored: `paid` is the price asked.
    void (*apply)(const ShopBuyModel&, int paid);
};

std::string filled(std::string_view key, std::string_view placeholder, int value) {
    return StringUtil::replaceFirst(Misc::lang(key), placeholder, std::to_string(value));
}

// The order must match the enum Simple, whose value is used as the index here and in
// simpleCallbacks_. A new row needs its enum entry at the same place and a larger callback array.
const SimpleRow kSimple[] = {
    {R::PAY_TYPE_ENERGY_MAX,
     [](const ShopBuyModel& o) { return std::int64_t{o.money} * (std::int64_t{UserData::userInfo.buy_energy_count} + 1); },
     [](const ShopBuyModel&) { return Misc::lang("energy_add_full"); }, &DataBridge::energyMax,
     [](const ShopBuyModel&, int paid) {
         UserInfo& info = UserData::userInfo;
         // Raises the price of the next purchase: with offer money 10 and a count of 2 this one
         // cost 30, and the next costs 40. The amount paid was fixed before the request, so
         // raising the count first does not change it.
         info.buy_energy_count += 1;
         pay(paid);
         // Energy is set to the maximum, not added to.
         info.setEnergy(R::UI_ENERGY_MAX);
     }},
    {"slave_max", [](const ShopBuyModel& o) { return std::int64_t{o.money}; },
     [](const ShopBuyModel& o) { return filled("slave_num", "{value}", o.value); }, &DataBridge::slaveMax,
     [](const ShopBuyModel& o, int paid) {
         pay(paid);
         // The offer's value is the size of the step: 20 places and a value of 5 give 25.
         UserData::userInfo.slave_max = clampInt(std::int64_t{UserData::userInfo.slave_max} + o.value);
     }},
    {"furnace_max", [](const ShopBuyModel& o) { return std::int64_t{o.money}; },
     [](const ShopBuyModel& o) { return filled("furnace_num", "{value}", o.value); }, &DataBridge::furnaceMax,
     [](const ShopBuyModel& o, int paid) {
         pay(paid);
         UserData::userInfo.furnace_max = clampInt(std::int64_t{UserData::userInfo.furnace_max} + o.value);
     }},
    {R::PAY_TYPE_PVP, [](const ShopBuyModel& o) { return std::int64_t{o.money} * R::BUY_PVP_NUM; },
     [](const ShopBuyModel&) { return filled("buy_pvp", "{count}", R::BUY_PVP_NUM); },
     [](DataBridge::Callback call) { DataBridge::pvp({{"count", R::BUY_PVP_NUM}}, std::move(call)); },
     [](const ShopBuyModel&, int paid) {
         // Adds the same constant that multiplied the price and went out as the request's count;
         // the three must stay equal.
         UserData::userInfo.pvp = clampInt(std::int64_t{UserData::userInfo.pvp} + R::BUY_PVP_NUM);
         pay(paid);
     }},
    {R::PAY_TYPE_EQUIP_MAX, [](const ShopBuyModel& o) { return std::int64_t{o.money}; },
     [](const ShopBuyModel& o) { return filled("equipbag_num", "{value}", o.value); }, &DataBridge::equipMax,
     [](const ShopBuyModel& o, int paid) {
         UserData::userInfo.backpack_max = clampInt(std::int64_t{UserData::userInfo.backpack_max} + o.value);
         pay(paid);
     }},
};

std::string priceLine(std::int64_t price) {
    return StringUtil::replaceFirst(Misc::lang("change_race_needmoney"), "{money}", std::to_string(price));
}

}  // namespace

// ---------------------------------------------------------------- the shop list

void ShopData::getShopInfo(Callback callback) {
    // Stored before the check, so a list already held and a list still to be fetched both find the
    // callback in the same slot.
    shopCallback_ = std::move(callback);
    if (UserData::shopBuyInfo) {
        runOnce(shopCallback_, "shop list");
        return;
    }
    DataBridge::getShopInfo(&ShopData::showCall);
}

void ShopData::showCall(const URLRequestOperation& answer) {
    const engine::Json& data = answer.data();
    // Refused before anything is replaced, so the lists already held stay valid.
    if (!engine::jset(data, "item")) return answer.refuse("item");
    std::vector<Offer> all;
    std::vector<Offer> recharge;
    for (const engine::Json& row : engine::jlist(data, "item")) {
        if (!row.is_object()) continue;
        auto offer = std::make_shared<ShopBuyModel>();
        offer->code = engine::jstr(row, "code");
        offer->desc = engine::jstr(row, "desc");
        offer->id = engine::jint32(row, "id");
        offer->money = engine::jint32(row, "money");
        offer->value = engine::jint32(row, "value");
        offer->type = engine::jint32(row, "type");
        // An offer of type 2 is in both lists as the same object, so a change made through one
        // list shows in the other.
        all.push_back(offer);
        if (offer->type == 2) recharge.push_back(offer);
    }
    // Stable, so offers that compare equal keep the server's order.
    std::stable_sort(recharge.begin(), recharge.end(),
                     [](const auto& a, const auto& b) { return Misc::compareRechargeMoney(*a, *b) < 0; });
    // Both lists are in place before the callback runs, so it can look up offers at once.
    UserData::shopBuyInfo = std::move(all);
    UserData::rechargeInfo = std::move(recharge);
    auto call = shopCallback_;
    if (call) engine::safeCall("shop list", call);
}

// ---------------------------------------------------------------- the roster prompt

void ShopData::heroClueContent(Callback callback) {
    // Strictly below: with hero_max 50, 49 heroes pass and 50 bring up the prompt.
    if (Misc::getHeroClubLength() < UserData::userInfo.hero_max) {
        if (callback) engine::safeCall("roster has room", callback);
        return;
    }
    const auto offer = Misc::getMoney(R::PAY_TYPE_HERO_MAX);
    if (!offer) return noOffer();
    std::string content = Misc::lang("add_heroclub_content");
    content = StringUtil::replaceFirst(content, "{money}", std::to_string(offer->money));
    content = StringUtil::replaceFirst(content, "{count}", std::to_string(offer->value));
    // OK goes on to the money check with the same continuation; cancel drops it and frees the
    // latch.
    Misc::showExpandDialog(Misc::lang(R::HERO_MAX_IS_FULL) + "\n" + content,
                           [callback] { judgeHeroLimit(callback); }, &release);
}

void ShopData::judgeHeroLimit(Callback callback) {
    // A false answer has already shown its own dialog or hint, so nothing more is done and the
    // continuation is dropped.
    if (buyHeroLimit(&toRecharge)) connectBuyHero(std::move(callback));
}

bool ShopData::buyHeroLimit(Callback payAction) {
    const auto offer = Misc::getMoney(R::PAY_TYPE_HERO_MAX);
    if (!offer) {
        noOffer();
        return false;
    }
    // Having exactly the price is enough.
    if (UserData::userInfo.money() >= offer->money) return true;
    Misc::showPayMoneyDialog(Misc::lang(R::NOT_ENOUGH_MONEY), std::move(payAction), &release);
    return false;
}

void ShopData::connectBuyHero(Callback callback) {
    // Parked in the slot because the answer handler captures only the offer; a second call before
    // the answer replaces it.
    heroCallback_ = std::move(callback);
    const auto offer = Misc::getMoney(R::PAY_TYPE_HERO_MAX);
    if (!offer) return noOffer();
    // The offer is captured, so the step and price mirrored are those of the request even if the
    // shop list is reloaded meanwhile.
    DataBridge::heroMax({{"count", "1"}}, [offer](const URLRequestOperation&) {
        UserInfo& info = UserData::userInfo;
        // Only the limit grows: a hero_max of 50 with a value of 5 becomes 55, which is what
        // heroClueContent then compares with.
        info.hero_max = clampInt(std::int64_t{info.hero_max} + offer->value);
        pay(offer->money);
        // Asked again: one step may still leave the roster full.
        auto call = std::move(heroCallback_);
        // A moved-from std::function has no defined content, so the slot is emptied explicitly.
        heroCallback_ = nullptr;
        heroClueContent(std::move(call));
    });
}

// ---------------------------------------------------------------- the warehouse prompt

void ShopData::prisonerContent(Callback callback) {
    // The same loop as the roster's: connectPrisoner comes back here after each step, and the
    // continuation runs only from this branch.
    if (Misc::prisonerMax() < UserData::userInfo.prisoner_max) {
        if (callback) engine::safeCall("warehouse has room", callback);
        return;
    }
    Misc::showPrisonerLimit(
        Misc::lang("prison_full"),
        [] {
            // The captive camp: where goods are sold to make room.
            release();
            // The window is set only if it is not the current one. The continuation is dropped, so
            // after selling the player starts the action again.
            if (MainData::wStatus() != R::WINDOW_STATUS_SALECAPTIVE) MainData::setWStatus(R::WINDOW_STATUS_SALECAPTIVE);
        },
        &release, nullptr, [callback] { judgePrisonerLimit(callback); });
}

void ShopData::judgePrisonerLimit(Callback callback) {
    const auto offer = Misc::getMoney(R::PAY_TYPE_PRISONER_MAX);
    if (!offer) return noOffer();
    // Three lines: the price, the number of places gained and the question.
    const std::string message = priceLine(offer->money) + "\n" +
                                filled("add_awrehouse_conten", "{count}", offer->value) + "\n" +
                                Misc::lang("is_extend_warehouse_conten");
    Misc::showSelectWindows(
        message,
        [callback] {
            // The money is checked after OK, not when the dialog opens, so the balance at that
            // moment decides.
            if (buyPrisonerLimit(&toRecharge)) connectPrisoner(callback);
        },
        &release);
}

void ShopData::judgePrisonerLimitInChain(Callback goOn, Callback end) {
    const auto offer = Misc::getMoney(R::PAY_TYPE_PRISONER_MAX);
    // Without an offer the dialog still appears with 0 for price and places, and the OK handler
    // deals with the absence.
    const std::string lines =
        StringUtil::replace(Misc::lang("change_race_needmoney"), "{money}", std::to_string(offer ? offer->money : 0)) +
        "\n" +
        StringUtil::replace(Misc::lang("add_awrehouse_conten"), "{count}", std::to_string(offer ? offer->value : 0)) +
        "\n" + Misc::lang("is_extend_warehouse_conten");
    Misc::showSelectWindows(
        lines,
        [goOn] {
            // False covers both too little money and a missing offer; either way the chain
            // continues with the old capacity.
            if (!buyPrisonerLimit([] { Misc::redirect(R::STATE_RECHARGE); })) {
                goOn();
                return;
            }
            // goOn is not called here: it travels through the slot to prisonerContent, which runs
            // it once there is room.
            connectPrisoner(goOn);
        },
        std::move(end));
}

bool ShopData::buyPrisonerLimit(Callback payAction) {
    const auto offer = Misc::getMoney(R::PAY_TYPE_PRISONER_MAX);
    if (!offer) {
        noOffer();
        return false;
    }
    if (UserData::userInfo.money() >= offer->money) return true;
    Misc::showPayMoneyDialog(Misc::lang(R::NOT_ENOUGH_MONEY), std::move(payAction), &release);
    // Freed at once, while the pay dialog is still open, because the chain version goes on right
    // after this false. Cancelling the dialog later frees it again, which changes nothing.
    release();
    return false;
}

void ShopData::connectPrisoner(Callback callback) {
    prisonerCallback_ = std::move(callback);
    const auto offer = Misc::getMoney(R::PAY_TYPE_PRISONER_MAX);
    if (!offer) return noOffer();
    // As with the roster step, the offer held here fixes both the places added and the money
    // taken.
    DataBridge::prisonerMax([offer](const URLRequestOperation&) {
        UserInfo& info = UserData::userInfo;
        info.prisoner_max = clampInt(std::int64_t{info.prisoner_max} + offer->value);
        pay(offer->money);
        auto call = std::move(prisonerCallback_);
        prisonerCallback_ = nullptr;
        // Asks again with the same continuation: if 103 captives face a limit raised from 95 to
        // 100, the prompt returns; at 105 the continuation runs.
        prisonerContent(std::move(call));
    });
}

// ---------------------------------------------------------------- the simple purchases

void ShopData::buyEnergy(Callback callback, const std::string& hint) { simplePurchase(Simple::Energy, std::move(callback), hint); }
void ShopData::slaveMax(Callback callback, const std::string& hint) { simplePurchase(Simple::Slave, std::move(callback), hint); }
void ShopData::furnaceMax(Callback callback, const std::string& hint) {
    simplePurchase(Simple::Furnace, std::move(callback), hint);
}
void ShopData::connectbuyPvp(Callback callback, const std::string& hint) {
    simplePurchase(Simple::Pvp, std::move(callback), hint);
}
void ShopData::equipMax(Callback callback, const std::string& hint) { simplePurchase(Simple::Equip, std::move(callback), hint); }

// First half of a simple purchase: it stores the continuation and shows the price. Nothing is sent
// or changed until simpleConfirm.
void ShopData::simplePurchase(Simple kind, Callback callback, const std::string& hint) {
    const SimpleRow& row = kSimple[static_cast<int>(kind)];
    // One slot per kind, so a pending furnace purchase is not displaced by an energy one. Cancel
    // leaves the slot filled, and the next call for that kind overwrites it.
    simpleCallbacks_[static_cast<int>(kind)] = std::move(callback);
    const auto offer = Misc::getMoney(row.code);
    if (!offer) return noOffer();
    std::string message = hint.empty() ? "" : hint + "\n";
    message += priceLine(row.price(*offer)) + "\n" + row.content(*offer);
    // Only the kind is captured; the row and the offer are looked up again on OK.
    Misc::showSelectWindows(message, [kind] { simpleConfirm(kind); }, &release);
}

void ShopData::simpleConfirm(Simple kind) {
    const SimpleRow& row = kSimple[static_cast<int>(kind)];
    // Read again: the count may have changed while the dialog was open.
    const auto offer = Misc::getMoney(row.code);
    if (!offer) return noOffer();
    const std::int64_t price = row.price(*offer);
    // Compared in 64 bits, before clamping, so a product beyond the int range counts as too
    // expensive instead of wrapping to a small price.
    if (UserData::userInfo.money() < price) {
        Misc::showPayMoneyDialog(Misc::lang(R::NOT_ENOUGH_MONEY), &Misc::goRecharge, &release);
        // The latch does not wait for the pay dialog to be answered.
        release();
        return;
    }
    // The price is fixed here, so what is taken after success is what was checked, even if the
    // count behind it changes before the answer.
    row.send([kind, offer, paid = clampInt(price)](const URLRequestOperation&) {
        kSimple[static_cast<int>(kind)].apply(*offer, paid);
        // Before the continuation, so a latch the continuation sets for its own work is not
        // cleared afterwards.
        release();
        runOnce(simpleCallbacks_[static_cast<int>(kind)], "purchase");
    });
}

// ---------------------------------------------------------------- draws

namespace {

// A hero's picture standing on the cell background: its bottom 5 points above the background's.
void drawStanding(BattleObject& token, std::string_view picture, float groundHeight) {
    auto image = token.draw(picture, R::ATLAS_HERO);
    // The holder stands at the middle of the cell, where the ground's middle is.
    if (image) image->setY(groundHeight / 2 - 5 - image->height());
}

std::vector<std::string> split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        // Empty parts are kept so that positions hold: "a::b" gives three parts, and an empty text
        // gives one empty part.
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

// A whole number that is the whole text (blanks around it allowed).
std::optional<std::int64_t> number(std::string_view text) {
    const std::string t = StringUtil::trim(text);
    if (t.empty()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Text left over after the number fails the whole field: "12x" is no number, not 12.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return std::nullopt;
    // Drops the fraction toward zero, so "3.7" gives 3, and limits the result to two thousand
    // million either way, which fits an int.
    return static_cast<std::int64_t>(std::clamp(std::trunc(value), -2e9, 2e9));
}

// The id prefix is the only mark of a rented hero; prizeHero's callers must pass it for rented
// prizes and leave it out for owned ones.
bool isRented(const Hero& hero) { return StringUtil::startsWith(hero.u_id, "r_"); }

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A roster hero of the prize: a clone of the prototype with its identity, level and quality.
std::shared_ptr<Hero> prizeHero(const Hero& prototype, int id, int level, int levelType, int useCount,
                                const std::string& uid, const std::string& name) {
    // A clone, so the shared prototype in HeroData::pubHeros keeps its own values.
    auto hero = prototype.clone();
    hero->id = id;
    hero->level = level;
    hero->level_type = levelType;
    // The helpers below are given the hero itself, so level and quality are set before them. A
    // level 5 hero asks for the experience of level 4.
    hero->exp = Misc::getCurrentLevelExp(*hero, level - 1);
    hero->use_count = useCount;
    hero->leadership = Misc::setLeaderShip(levelType);
    hero->healthMax = Misc::getHeroHealth(*hero);
    // Starts at full health, so this has to follow the calculation of healthMax.
    hero->health = hero->healthMax;
    hero->damage = Misc::getHeroDamage(*hero);
    Misc::getAttackRangeData(*hero);
    hero->u_id = uid;
    hero->name = name;
    return hero;
}

}  // namespace

// Reads entries such as "7:abc:3:2:10": id, code, level, quality and use, separated by commas. An
// id of 0 means a warehouse good. Otherwise use decides: -2 is a fragment, -1 an owned hero, and
// above 0 a hero rented for that many battles. Each prize is applied as it is read, so stopping
// early keeps the earlier ones, and the result can be shorter than the list.
ShopData::Prizes ShopData::analysisLottery(const std::string& prizes) {
    Prizes tokens;
    const auto entries = split(prizes, ',');
    for (size_t place = 0; place < entries.size(); ++place) {
        auto fields = split(entries[place], ':');
        // Damage this early leaves nothing to read after it.
        if (fields.size() < 3) break;
        // Removes the first semicolon only, so "3;" reads as level 3.
        if (const auto semi = fields[2].find(';'); semi != std::string::npos) fields[2].erase(semi, 1);
        // A field that is absent and one that is not a number look the same to the checks below.
        const auto field = [&](size_t i) -> std::optional<std::int64_t> {
            return i < fields.size() ? number(fields[i]) : std::nullopt;
        };
        const std::string& code = fields[1];
        // The position in the list keeps two prizes of one code apart: "abc_0" and "abc_4".
        // Skipped entries count too.
        const std::string placed = code + "_" + std::to_string(place);
        auto token = std::make_shared<BattleObject>();
        auto ground = token->draw(R::MATERIAL_GROUND, R::ATLAS_UI_2);
        const float groundHeight = ground ? ground->height() : 0;

        // An unreadable id is an empty optional, which does not equal 0, so it does not pass as a
        // good.
        if (field(0) == 0) {
            // A warehouse good, whatever the other fields say.
            engine::safeCall("warehouse prize", [&] {
                // A draw can come before the warehouse was loaded; the count then needs a record
                // to go into.
                if (!UserData::userWarehouseDatas) UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
                const std::string good = lower(code);
                // For "exp" no count is raised, but the token is still shown. The same holds for a
                // code for which the record returns no counter.
                if (good != "exp")
                    if (int* count = UserData::userWarehouseDatas->count(good)) *count += 1;
                token->draw(code, R::ATLAS_HERO);
                token->name = code;
                tokens.push_back(token);
            });
            continue;
        }
        const auto use = field(4);
        // Skips this entry alone, whereas a break ends the reading of the whole list.
        if (!use) continue;
        if (*use == -2) {
            // The universal fragment has its own picture and needs no hero prototype.
            if (code == R::TX_OMNIPOTENT) {
                token->draw(R::UI_OMNIPOTENT, R::ATLAS_UI_1);
            } else {
                const auto prototype = HeroData::pubHeros.get(code);
                if (!prototype) break;
                drawStanding(*token, prototype->characterTexture, groundHeight);
                token->draw(R::MATERIAL, R::ATLAS_HERO);
            }
            token->name = placed;
            // Reached only once the picture's source is known, so a fragment of an unknown hero is
            // not added.
            Misc::addHeroMeterial(code, 1);
            tokens.push_back(token);
            continue;
        }
        // 0 and negative values other than -1 and -2 grant nothing.
        if (*use != -1 && *use <= 0) continue;
        const auto id = field(0);
        const auto level = field(2);
        const auto levelType = field(3);
        if (!id || !level || !levelType) continue;
        const auto prototype = HeroData::pubHeros.get(code);
        // A rented prize stacking onto a hero held needs no prototype; one to be made does.
        if (!prototype && *use == -1) break;
        // The loop below dereferences the roster, so it must exist even for a player whose heroes
        // were not loaded.
        if (!UserData::heroDatas) UserData::heroDatas.emplace();
        std::shared_ptr<Hero> hero;
        if (*use == -1) {
            // A use count of -1 marks the hero as not limited, and the plain id keeps isRented
            // false for it.
            hero = prizeHero(*prototype, clampInt(*id), clampInt(*level), clampInt(*levelType), -1,
                             std::to_string(*id), placed);
            HeroData::clubAddHero(hero);
            drawStanding(*token, hero->characterTexture, groundHeight);
            token->draw(R::UI_TEXT_ALWAY, R::ATLAS_UI_1, false, 20, 20);
        } else {
            // Battles stack only onto a rented hero of the same kind, never onto an owned one.
            for (const auto& held : *UserData::heroDatas) {
                // Level and quality must match too: three battles of a level 5 hero do not extend
                // a level 1 hero of the same code.
                if (held && isRented(*held) && held->code == code && held->level == *level &&
                    held->level_type == *levelType) {
                    hero = held;
                    break;
                }
            }
            if (hero) {
                // A held hero with 3 battles left and a prize of 5 ends with 8; no roster entry is
                // added, but the prize still gets its token.
                hero->use_count = clampInt(std::int64_t{hero->use_count} + *use);
            } else {
                if (!prototype) break;
                // The "r_" prefix is what isRented looks for when a later prize seeks a hero to
                // stack onto.
                hero = prizeHero(*prototype, clampInt(*id), clampInt(*level), clampInt(*levelType), clampInt(*use),
                                 "r_" + std::to_string(*id), placed);
                HeroData::clubAddHero(hero);
            }
            drawStanding(*token, hero->characterTexture, groundHeight);
            token->draw(R::UI_TEXT_HIRE_1, R::ATLAS_UI_1, false, 20, 20);
        }
        tokens.push_back(token);
    }
    return tokens;
}

void ShopData::lotteryFriend(int count, Completion completion) {
    friendCompletion_ = std::move(completion);
    // Any count other than 10 asks for the single draw.
    DataBridge::lottery(count == 10 ? "lottery_friendship10" : "lottery_friendship", &ShopData::lotteryFriendCall);
}

void ShopData::lottery(int count, Completion completion) {
    moneyCompletion_ = std::move(completion);
    // 100 selects the material draw, not a hundred draws; other values fall back to the single
    // one.
    const std::string_view kind = count == 10 ? "lottery_money10" : count == 100 ? "lottery_material" : "lottery_money";
    DataBridge::lottery(kind, &ShopData::lotteryCall);
}

namespace {

std::string prizeText(const URLRequestOperation& answer) {
    const engine::Json& id = engine::jget(answer.data(), "id");
    // The prize list may arrive as text or as a bare number. Anything else gives an empty text,
    // which both handlers take as no prizes.
    return id.is_string() || id.is_number() ? engine::asText(id) : std::string();
}

int drawPrice(std::string_view key) {
    const auto& settings = SystemData::systemDataModel;
    // Without the settings the price counts as 0, so nothing is taken.
    if (!settings) return 0;
    return clampInt(engine::asInt(engine::jget(settings->price, key)));
}

}  // namespace

void ShopData::lotteryFriendCall(const URLRequestOperation& answer) {
    const std::string text = prizeText(answer);
    Prizes prizes;
    if (!text.empty()) {
        prizes = analysisLottery(text);
        // The price follows the number of tokens read, not the count asked for, which the handler
        // does not know: ten tokens take the ten-draw price, one takes the single price.
        const int price = drawPrice(prizes.size() > 1 ? "lottery_friendship10" : "lottery_friendship");
        // Receives the negated price, whereas pay hands setMoney the new balance.
        UserData::userInfo.setFriendship(-price);
    }
    auto call = std::move(friendCompletion_);
    // Emptied before the call, so the completion may start another draw and have its own
    // completion kept.
    friendCompletion_ = nullptr;
    if (call) engine::safeCall("friendship draw", [&] { call(prizes); });
}

// Takes no money, unlike the friendship handler. An answer without prize text still runs the
// completion, with an empty list, so a waiting window can go on.
void ShopData::lotteryCall(const URLRequestOperation& answer) {
    const std::string text = prizeText(answer);
    Prizes prizes;
    if (!text.empty()) prizes = analysisLottery(text);
    auto call = std::move(moneyCompletion_);
    moneyCompletion_ = nullptr;
    if (call) engine::safeCall("money draw", [&] { call(prizes); });
}

// Drops the continuations only; the shop lists and requests under way are left alone. An answer
// that arrives afterwards still mirrors its change, and an empty continuation is tested for before
// it would be called.
void ShopData::reset() {
    shopCallback_ = nullptr;
    heroCallback_ = nullptr;
    prisonerCallback_ = nullptr;
    for (auto& c : simpleCallbacks_) c = nullptr;
    friendCompletion_ = nullptr;
    moneyCompletion_ = nullptr;
}
