/*
 * Keeps the furnace and recipe tables, turns server rows into stove records, sends the stove
 * requests and computes how far the current stove has come. Lookups parse the tables on first use,
 * and totalTime relies on those lookups, so timing needs no separate loading step. Each request
 * stores its callback and passes a handler made by answer(), which drops outdated answers, lets a
 * reader take the data, then runs the callback. The timing methods build on one another, from
 * total and fire time to the remaining time that decides whether another fire is allowed. A new
 * sign-in goes through resetting, which keeps the tables; reset clears both.
 */
#include "data/FurnaceData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "connection/DataBridge.h"
#include "connection/URLRequestOperation.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/FriendModel.h"
#include "dataclass/SystemDataModel.h"
#include "engine/SafeCall.h"
#include "manager/DataAssets.h"
#include "ui/ElixirConst.h"
#include "ui/FurnaceConst.h"
#include "ui/Misc.h"
#include "utils/TableRows.h"

namespace {

using engine::Json;

constexpr double kMinuteMs = 60.0 * 1000.0;

// Truncated toward zero into 32 bits; NaN counts as 0.
int clamp32(double v) {
    // Infinity is pinned to the matching int limit, so an overflowed calculation still keeps its
    // sign.
    if (!std::isfinite(v)) {
        if (std::isnan(v)) return 0;
        return v > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    v = std::trunc(v);
    // The range is tested before the cast because converting a double that does not fit an int is
    // undefined behaviour. 3000000000.0 gives 2147483647, and -2.7 gives -2.
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

void runOnce(FurnaceData::Callback& stored, const char* where) {
    // The slot is cleared first, so a callback that repeats the request can store a new callback
    // that survives this call.
    auto call = std::move(stored);
    stored = nullptr;
    engine::safeCall(where, call);
}

// A whole-number setting of one group of the server settings; 0 when absent.
int setting(bool furnaceGroup, std::string_view key) {
    const auto& model = SystemData::systemDataModel;
    // Without server settings each value reads as 0, which makes the slave and fire terms vanish
    // from the timing instead of failing it.
    if (!model) return 0;
    const Json& group = furnaceGroup ? model->furnace : model->society;
    return clamp32(engine::asNum(engine::jget(group, key), 0));
}

// Accepts the ids either as an array or as text holding one, so [3,5] and "[3,5]" both give two
// entries. Anything else gives an empty list. totalTime uses only the number of entries, so an
// entry dropped here also changes the smelting time.
std::vector<int> readSlaves(const Json& value) {
    std::vector<int> out;
    Json list;
    if (value.is_array()) {
        list = value;
    } else if (value.is_string()) {
        auto parsed = engine::parseJson(value.get<std::string>());
        if (parsed && parsed->is_array()) list = std::move(*parsed);
    }
    if (!list.is_array()) return out;
    for (const Json& id : list) {
        // NaN as the fallback marks an entry that is no number; 0 would be indistinguishable from
        // a real id and would be counted as a slave.
        const double n = engine::asNum(id, std::numeric_limits<double>::quiet_NaN());
        if (std::isfinite(n)) out.push_back(clamp32(n));
    }
    return out;
}

std::shared_ptr<FurnaceEventModel> readEvent(const Json& row) {
    // Null tells appendRows to leave the row out.
    if (!row.is_object()) return nullptr;
    auto e = std::make_shared<FurnaceEventModel>();
    e->event = engine::jstr(row, "event");
    e->name = engine::jstr(row, "name");
    // The event's own id arrives under the key "evident", not "id".
    e->id = engine::jint32(row, "evident");
    e->smeltery_id = engine::jint32(row, "smeltery_id");
    e->user_id = engine::jint32(row, "user_id");
    e->value = engine::jint32(row, "value");
    e->time = engine::jstr(row, "time");
    return e;
}

// The soft refusal of an answer with ret 0: its "msg", "" when it has none.
std::string softMessage(const Json& data) {
    const Json& msg = engine::jget(data, "msg");
    return msg.is_string() ? msg.get<std::string>() : "";
}

}  // namespace

// ---- tables

void FurnaceData::parseTables() {
    if (parsed_) return;
    // Set before reading, so a file that yields no rows is not read again on every lookup; only
    // reset allows another parse.
    parsed_ = true;
    for (const Json& row : TableRows::fromFile(DataAssets::SmelteryElixir)) {
        auto m = std::make_shared<MaterialElixirModel>();
        m->id = TableRows::integer(row, "id");
        m->material_code = TableRows::text(row, "material_code");
        m->material_count = TableRows::integer(row, "material_count");
        m->elixir_code = TableRows::text(row, "elixir_code");
        m->time = TableRows::integer(row, "time");
        m->gold = TableRows::integer(row, "gold");
        m->level_type = TableRows::integer(row, "level_type");
        // A row without an elixir code could not be found by getRecipe, so it enters neither
        // container.
        if (m->elixir_code.empty()) continue;
        materialElixirArr.push_back(m);
        // emplace keeps the first row for a repeated code, while the vector above holds every row.
        // Both containers share the same model objects.
        materialElixirs.emplace(m->elixir_code, m);
    }
    for (const Json& row : TableRows::fromFile(DataAssets::Furnace)) {
        auto k = std::make_shared<FurnacesModel>();
        k->id = TableRows::integer(row, "id");
        k->code = TableRows::text(row, "code");
        k->name = TableRows::text(row, "name");
        k->efficiency = TableRows::real(row, "efficiency");
        // Zero makes totalTime reject the kind, so a bad number cannot spread through the timing.
        if (!std::isfinite(k->efficiency)) k->efficiency = 0;
        k->price = TableRows::integer(row, "price");
        k->unlock_lv = TableRows::integer(row, "unlock_lv");
        k->elixir_max = TableRows::integer(row, "elixir_max");
        if (k->code.empty()) continue;
        kinds_.push_back(k);
        furnaces.emplace(k->code, k);
    }
}

const std::vector<std::shared_ptr<MaterialElixirModel>>& FurnaceData::getMaterialElixir() {
    parseTables();
    return materialElixirArr;
}

const std::vector<std::shared_ptr<FurnacesModel>>& FurnaceData::getFurnace() {
    parseTables();
    return kinds_;
}

// Returns null for an unknown code, which callers have to check, as totalTime does.
std::shared_ptr<MaterialElixirModel> FurnaceData::getRecipe(const std::string& elixirCode) {
    parseTables();
    const auto it = materialElixirs.find(elixirCode);
    return it == materialElixirs.end() ? nullptr : it->second;
}

std::shared_ptr<FurnacesModel> FurnaceData::getKind(const std::string& furnaceCode) {
    parseTables();
    const auto it = furnaces.find(furnaceCode);
    return it == furnaces.end() ? nullptr : it->second;
}

void FurnaceData::initFurnaceCode() {
    // A filled vector doubles as the "already done" mark, so repeated calls add no duplicates.
    if (!furnaceCodeArr.empty()) return;
    for (auto code : FurnaceConst::ALL) furnaceCodeArr.emplace_back(code);
}

void FurnaceData::initElixir() {
    if (!elixirArr.empty()) return;
    for (auto code : ElixirConst::ALL) elixirArr.emplace_back(code);
}

void FurnaceData::initFurnaceClass() {
    // The codes must be there first, because a furnace's class number is its position in
    // furnaceCodeArr.
    initFurnaceCode();
    if (!furnaceClassArr.empty()) return;
    for (size_t i = 0; i < furnaceCodeArr.size(); ++i) {
        auto m = std::make_shared<FurnaceTypeClassModel>();
        m->furnaceCode = furnaceCodeArr[i];
        // Positions start at 0 and class names at 1, so the first code maps to "Furnace1".
        // Reordering FurnaceConst::ALL would therefore change which class each code gets.
        m->furnaceClass = "Furnace" + std::to_string(i + 1);
        furnaceClassArr.emplace(m->furnaceCode, m);
    }
}

std::string FurnaceData::furnaceClassOf(const std::string& furnaceCode) {
    initFurnaceClass();
    const auto it = furnaceClassArr.find(furnaceCode);
    return it == furnaceClassArr.end() || !it->second ? "" : it->second->furnaceClass;
}

// ---- records

FurnaceData::Stove FurnaceData::setStove(const Json& row) {
    if (!row.is_object()) return nullptr;
    auto s = std::make_shared<MyStoveModel>();
    s->id = engine::jint32(row, "id");
    s->created = engine::jstr(row, "created");
    s->elixir_code = engine::jstr(row, "elixir_code");
    s->elixir_count = engine::jint32(row, "elixir_count");
    s->fire = engine::jint32(row, "fire");
    s->fire_time = engine::jstr(row, "fire_time");
    s->furnace = engine::jstr(row, "furnace");
    s->loss = engine::jint32(row, "loss");
    s->slave = readSlaves(engine::jget(row, "slave"));
    s->time = engine::jint32(row, "time");
    s->user_id = engine::jint32(row, "user_id");
    // The date text is converted once here; elapsed later checks that the result is finite before
    // using it.
    s->createTime = Misc::formatDate(s->created);
    // The row's time is in minutes: 90 becomes 5,400,000 ms.
    s->getElixirTime = static_cast<double>(s->time) * kMinuteMs;
    return s;
}

// ---- requests

namespace {

// The rows of an answer's item list, appended to a list that is made when absent.
template <class Rows, class Read>
void appendRows(const Json& item, Rows& rows, Read read) {
    // Made even for an empty array, so "loaded with no rows" stays distinct from "not loaded".
    // Rows for which read returns null are skipped.
    if (!rows) rows.emplace();
    for (const Json& row : item)
        if (auto r = read(row)) rows->push_back(std::move(r));
}

}  // namespace

// An answer to a request sent before the last sign-in is dropped. `take` reads what the answer brings
// and returns false for a soft refusal, which releases the re-entry latch and calls nobody back; else
// the kind's stored callback runs once.
std::function<void(const URLRequestOperation&)> FurnaceData::answer(Callback& stored, const char* what,
                                                                     std::function<bool(const Json&)> take) {
    // gen is copied at sending time, but stored is a reference to one of the static callback
    // slots, which outlive any request. The answer therefore runs whatever callback the slot holds
    // on arrival, not the one present when the request was sent. what is kept as a bare pointer,
    // so it has to be a string literal or live as long.
    return [gen = generation_, &stored, what, take = std::move(take)](const URLRequestOperation& op) {
        if (gen != generation_) return;
        // Without a take function every answer that arrives counts as accepted, as with
        // createStove.
        if (take && !take(op.data())) {
            MainData::isTimeDelayed = false;
            stored = nullptr;
            return;
        }
        runOnce(stored, what);
    };
}

void FurnaceData::getMyStove(Callback callback) {
    myStoveCallback_ = std::move(callback);
    // Once the list exists, no request is sent; the caller sees the stoves as they are in memory.
    if (UserData::myStoveData) return runOnce(myStoveCallback_, "my stoves");
    DataBridge::myStove(answer(myStoveCallback_, "my stoves", [](const Json& data) {
        const Json& item = engine::jget(data, "item");
        // When item is no array the list stays unset, so the next call asks the server again, yet
        // the callback still runs.
        if (item.is_array()) appendRows(item, UserData::myStoveData, &FurnaceData::setStove);
        return true;
    }));
}

void FurnaceData::getFriendStove(const Json& params, const std::shared_ptr<FriendModel>& friendModel,
                                 Callback callback) {
    // Remembered here because the answer handler captures nothing and finds the friend through
    // this member. It is let go once a list has arrived.
    friend_ = friendModel;
    friendStoveCallback_ = std::move(callback);
    DataBridge::getFriendStove(params, answer(friendStoveCallback_, "friend stoves", [](const Json& data) {
        const Json& item = engine::jget(data, "item");
        if (item.is_array()) {
            if (friend_) appendRows(item, friend_->stoveArr, &FurnaceData::setStove);
            friend_.reset();
        }
        return true;
    }));
}

void FurnaceData::createStove(const Json& params, Callback callback) {
    createCallback_ = std::move(callback);
    DataBridge::createStove(params, answer(createCallback_, "create stove"));
}

void FurnaceData::addFire(Callback callback) {
    // No stove means no request and thus no answer to release the latch, so it is released here.
    // The callback is neither stored nor run.
    if (!currentStove) {
        MainData::isTimeDelayed = false;
        return;
    }
    fireCallback_ = std::move(callback);
    // The owner's id goes along with the stove's, since the stove on show may belong to a friend.
    const Json params = {{"smeltery_id", currentStove->id}, {"smeltery_user_id", currentStove->user_id}};
    DataBridge::addFire(params, answer(fireCallback_, "add fire", [](const Json& data) {
        if (softMessage(data) == "fire_add_interval") {
            Misc::showHint(Misc::lang("fire_add_interval"));
            return false;
        }
        const int time = engine::jint32(data, "time");
        const int fire = engine::jint32(data, "fire");
        // The two values are replaced together and only for a positive fire; otherwise the
        // previous pair stays.
        if (fire > 0) {
            addFire_time = time;
            addFire_fire = fire;
        }
        return true;
    }));
}

void FurnaceData::getElixir(Callback callback) {
    if (!currentStove) {
        MainData::isTimeDelayed = false;
        return;
    }
    elixirCallback_ = std::move(callback);
    const Json params = {{"smeltery_id", currentStove->id}};
    DataBridge::getElixir(params, answer(elixirCallback_, "get elixir", [](const Json& data) {
        const std::string msg = softMessage(data);
        // One row per refusal: the server's message, the language key of the hint and the stove
        // flag to raise. They are separate because the names differ: "elixir_token" shows
        // "elixir_is_token", and "not_enough_elixir" shows "elixir_enough".
        struct Refusal {
            std::string_view msg, hint;
            bool MyStoveModel::*flag;
        };
        static constexpr Refusal kRefusals[] = {
            {"steal_yet", "steal_yet", &MyStoveModel::steal_yet},
            {"elixir_token", "elixir_is_token", &MyStoveModel::elixir_is_token},
            {"not_enough_elixir", "elixir_enough", &MyStoveModel::elixir_enough},
        };
        for (const auto& r : kRefusals) {
            if (msg != r.msg) continue;
            Misc::showHint(Misc::lang(r.hint));
            // currentStove is looked up when the answer arrives and may be gone by then; the hint
            // is shown regardless.
            if (currentStove) (*currentStove).*r.flag = true;
            return false;
        }
        // In this answer item is a plain number, the amount collected, and not a list.
        getElixirCount = engine::jint32(data, "item");
        return true;
    }));
}

void FurnaceData::getEvent(const Json& params, Callback callback) {
    eventCallback_ = std::move(callback);
    DataBridge::getEvent(params, answer(eventCallback_, "stove events", [](const Json& data) {
        const Json& item = engine::jget(data, "item");
        // Without a current stove the rows are discarded, but the callback still runs.
        if (item.is_array() && currentStove) appendRows(item, currentStove->eventArr, &readEvent);
        return true;
    }));
}

// ---- timing

int FurnaceData::slaveEfficiency() { return setting(false, "slave_efficiency"); }
int FurnaceData::fireMinusTime() { return setting(true, "fire_minus_time"); }

namespace {

// T in real milliseconds; NaN when the stove cannot be timed.
double totalTime(const MyStoveModel& stove) {
    const auto recipe = FurnaceData::getRecipe(stove.elixir_code);
    const auto kind = FurnaceData::getKind(stove.furnace);
    // Written as !(x > 0) so that NaN is rejected along with zero and negative values, before the
    // division below.
    if (!recipe || !kind || !(kind->efficiency > 0)) return std::numeric_limits<double>::quiet_NaN();
    // Brewing minutes are shortened by the furnace's efficiency, then by a fixed number of minutes
    // per slave. With recipe time 10, 6 elixirs, efficiency 1.5 and 2 slaves at 5 minutes each: 10
    // x 6 / 1.5 - 5 x 2 = 30 minutes, or 1,800,000 ms. Enough slaves can push this to zero or
    // below, which untimeable treats as finished.
    const double minutes = static_cast<double>(recipe->time) * stove.elixir_count / kind->efficiency -
                           static_cast<double>(FurnaceData::slaveEfficiency()) * static_cast<double>(stove.slave.size());
    return minutes * 60 * 1000;
}

double fireTime(const MyStoveModel& stove) {
    // Each fire takes off the same number of minutes: 2 fires at 5 minutes give 600,000 ms.
    return static_cast<double>(stove.fire) * FurnaceData::fireMinusTime() * 60 * 1000;
}

double elapsed(const MyStoveModel& stove) {
    if (!std::isfinite(stove.createTime)) return 0;
    // Negative when the creation date lies ahead of the server time; getNeedSmeltTime allows for
    // that.
    return std::trunc(static_cast<double>(SystemData::serverTime) - stove.createTime);
}

// The stove counts as finished whatever the clock says.
bool untimeable(double total) { return !std::isfinite(total) || clamp32(total) <= 0; }

}  // namespace

int FurnaceData::getElixirTotalTime() {
    if (!currentStove) return 0;
    const double t = totalTime(*currentStove);
    // NaN is turned into 0 here, so callers of this method cannot tell an untimeable stove from
    // one whose total is 0.
    return std::isfinite(t) ? clamp32(t) : 0;
}

int FurnaceData::getElixirTotalTime(const MyStoveModel& stove) {
    const double t = totalTime(stove);
    return std::isfinite(t) ? clamp32(t) : 0;
}

int FurnaceData::getFireTime() { return currentStove ? clamp32(fireTime(*currentStove)) : 0; }

int FurnaceData::getElixirTimeForFire() {
    // Goes below zero when the fires are worth more than the total time.
    return clamp32(static_cast<double>(getElixirTotalTime()) - getFireTime());
}

int FurnaceData::getElapsedTime() { return currentStove ? clamp32(elapsed(*currentStove)) : 0; }

int FurnaceData::getNeedSmeltTime() {
    // Checked on the raw total, because getElixirTotalTime has already turned NaN into 0.
    if (!currentStove || untimeable(totalTime(*currentStove))) return 0;
    const double withFire = static_cast<double>(getElixirTimeForFire());
    // The cap matters when elapsed time is negative: the remaining time must not exceed T - F.
    // With T 1,800,000 and F 600,000, E of 300,000 leaves 900,000, while E of -60,000 leaves
    // 1,200,000 and not 1,260,000. A finished stove can give a negative result, so test for <= 0.
    const double remaining = std::min(withFire - getElapsedTime(), withFire);
    return clamp32(remaining);
}

int FurnaceData::getProgressTenths() {
    if (!currentStove) return kTenths;
    const double t = totalTime(*currentStove);
    if (untimeable(t)) return kTenths;
    const double total = static_cast<double>(clamp32(t));
    const double done = static_cast<double>(getElapsedTime()) + getFireTime();
    // Fire counts as time already done: E 300,000 plus F 600,000 out of T 1,800,000 is 50 percent,
    // so 5. The result is not limited to ten: 2,700,000 out of 1,800,000 gives 15.
    return clamp32(std::floor((done / total * 100) / 10));
}

int FurnaceData::getFireStep() { return clamp32(static_cast<double>(fireMinusTime()) * kMinuteMs); }

bool FurnaceData::canFire(int remaining) {
    if (remaining <= 0) return false;
    // 64 bits keep the subtraction below from overflowing whatever the setting is.
    const std::int64_t d = getFireStep();
    // At least one full step must be left after firing. With a step of 600,000 ms, 1,200,000
    // remaining is accepted and 1,199,999 is refused. A step of 0 accepts any positive remaining
    // time.
    return static_cast<std::int64_t>(remaining) - d >= d;
}

std::string_view FurnaceData::fireRefusal() {
    const int remaining = getNeedSmeltTime();
    // Tested before canFire, which also returns false for a finished stove and would lead to the
    // wrong hint.
    if (remaining <= 0) return "时间到，不能再注火";
    if (!canFire(remaining)) return "不能再注火";
    return {};
}

void FurnaceData::reset() {
    resetting();
    materialElixirArr.clear();
    materialElixirs.clear();
    furnaces.clear();
    kinds_.clear();
    // Has to be cleared together with the tables; left true, parseTables would return at once and
    // every lookup would find nothing.
    parsed_ = false;
    furnaceCodeArr.clear();
    elixirArr.clear();
    furnaceClassArr.clear();
    // The create window's choices return to the same values they are declared with in the class.
    furnaceType = "iron_furnace";
    elixirType = "peento3";
    elixirIndex = 0;
    crtMaterial.reset();
    furnacesCreateMoney = 0;
}

void FurnaceData::resetting() {
    // Handlers of requests still in flight carry the old number and return before touching the
    // slots or stoves cleared below.
    ++generation_;
    currentStove.reset();
    friend_.reset();
    getElixirCount = 0;
    addFire_time = 0;
    addFire_fire = 0;
    myStoveCallback_ = nullptr;
    friendStoveCallback_ = nullptr;
    createCallback_ = nullptr;
    fireCallback_ = nullptr;
    elixirCallback_ = nullptr;
    eventCallback_ = nullptr;
}

namespace {
// Initialising this constant is what registers resetting for a new sign-in; its value is not read.
const bool kRelogin = ResetRegistry::atRelogin("FurnaceData", &FurnaceData::resetting);
}  // namespace
