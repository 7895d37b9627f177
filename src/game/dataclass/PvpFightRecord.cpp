/*
 * Reads the server's answer about a PvP fight into a typed record for the replay. read checks the
 * outline with isComplete, then reads both teams and after them the steps, because units in the
 * steps are looked up by name among the teams. readAction checks one action and fills the fields
 * its code uses. An unusable unit, entry or action is left out on its own; only a bad outline
 * makes the whole read return nothing.
 */
#include "dataclass/PvpFightRecord.h"

#include <algorithm>
#include <array>

#include "data/HeroData.h"
#include "manager/R.h"

namespace {

using engine::Json;

// readAction drops an action whose code is not listed here, so a new replay action needs an entry
// and a larger array size.
constexpr std::array<std::string_view, 20> kReplayCodes = {
    R::ACTION_TYPE_ATTACK, R::ACTION_TYPE_ATTACK_SPREADER, R::ACTION_TYPE_PUSHBACK, R::ACTION_TYPE_HYP,
    R::ACTION_TYPE_UHYP,   R::ACTION_TYPE_HEALTH,          R::ACTION_TYPE_HEALTH_SELF, R::ACTION_TYPE_MTR,
    R::ACTION_TYPE_FREEZE, R::ACTION_TYPE_UNFREEZE,        R::ACTION_TYPE_FORWARD,  R::ACTION_TYPE_LEFT,
    R::ACTION_TYPE_RIGHT,  R::ACTION_TYPE_HOLD,            R::ACTION_TYPE_MOVE,     R::ACTION_TYPE_BLOCK,
    R::ACTION_TYPE_INTERCHANGE, R::ACTION_TYPE_PICKUP,     R::ACTION_TYPE_MSG,      R::ACTION_TYPE_MISS,
};

// These codes carry a column and a row as their first two arguments; readAction rejects them when
// either is absent.
bool takesCell(std::string_view code) {
    return code == R::ACTION_TYPE_PUSHBACK || code == R::ACTION_TYPE_FORWARD || code == R::ACTION_TYPE_LEFT ||
           code == R::ACTION_TYPE_RIGHT || code == R::ACTION_TYPE_HOLD || code == R::ACTION_TYPE_MOVE ||
           code == R::ACTION_TYPE_INTERCHANGE;
}

int whole(const Json& v) {
    const std::int64_t n = engine::asInt(v);
    // Clamping keeps the sign: 3000000000 becomes 2147483647, where a bare cast would turn it
    // negative, and a negative damage has its own meaning in readAction.
    return static_cast<int>(std::clamp<std::int64_t>(n, INT32_MIN, INT32_MAX));
}

bool isText(const Json& v) { return v.is_string(); }

std::vector<PvpFightRecord::Unit> readUnits(const Json& rows, const PvpFightRecord::KnownCode& known) {
    std::vector<PvpFightRecord::Unit> units;
    for (const Json& row : rows) {
        if (!row.is_object()) continue;
        PvpFightRecord::Unit u;
        u.code = engine::jstr(row, "code");
        // Leaving a unit out here also drops the step entries that name it, since read finds no
        // such unit.
        if (u.code.empty() || !known(u.code)) continue;
        u.level = engine::jint32(row, "level");
        u.level_type = engine::jint32(row, "level_type");
        u.health_max = engine::jint32(row, "health_max");
        u.id = engine::jint32(row, "id");
        u.u_id = engine::jstr(row, "u_id");
        u.x = engine::jint32(row, "x");
        u.y = engine::jint32(row, "y");
        // Steps refer to a unit by this name, made of its code and starting cell: code "abc" at
        // column 2, row 3 is "abc2_3". It stays the same when the unit moves later.
        u.name = u.code + std::to_string(u.x) + "_" + std::to_string(u.y);
        units.push_back(std::move(u));
    }
    return units;
}

// The action, or nothing for a code the replay does not play or arguments it cannot use.
std::optional<PvpFightRecord::Action> readAction(const Json& list) {
    if (!list.is_array() || list.empty() || !isText(list[0])) return std::nullopt;
    PvpFightRecord::Action a;
    a.code = list[0].get<std::string>();
    if (!PvpFightRecord::isReplayCode(a.code)) return std::nullopt;
    // The code itself is cut off, so argument 0 below is list[1]. Codes without a branch below
    // keep just these raw arguments.
    a.args = Json(list.begin() + 1, list.end());
    const Json& args = a.args;
    const auto arg = [&](std::size_t i) -> const Json& { return engine::jat(args, i); };
    if (takesCell(a.code)) {
        if (args.size() < 2) return std::nullopt;
        a.cell = Cell{whole(arg(0)), whole(arg(1))};
    } else if (a.code == R::ACTION_TYPE_ATTACK) {
        const int damage = whole(arg(0));
        // A negative damage marks a dodge: -1 gives dodge with damage 0, while 0 gives damage 0
        // without the dodge mark.
        a.dodge = damage < 0;
        a.damage = std::max(damage, 0);
        a.dies = engine::asBool(arg(1));
        a.asset = engine::asStr(arg(2));
        // The fourth argument is optional; without it count keeps its default.
        if (args.size() > 3) a.count = whole(arg(3));
    } else if (a.code == R::ACTION_TYPE_ATTACK_SPREADER) {
        // The first argument names the target, so the action is useless without it. Arguments 1
        // and 2 are not decoded here but remain in args.
        if (!isText(arg(0))) return std::nullopt;
        a.target = arg(0).get<std::string>();
        a.damage = whole(arg(3));
        a.dies = engine::asBool(arg(4));
    } else if (a.code == R::ACTION_TYPE_HEALTH || a.code == R::ACTION_TYPE_HEALTH_SELF) {
        a.amount = whole(arg(0));
    } else if (a.code == R::ACTION_TYPE_PICKUP) {
        a.kind = engine::asStr(arg(0));
        a.amount = whole(arg(1));
    } else if (a.code == R::ACTION_TYPE_MSG) {
        a.key = engine::asStr(arg(0));
    }
    return a;
}

}  // namespace

bool PvpFightRecord::isReplayCode(std::string_view code) {
    return std::find(kReplayCodes.begin(), kReplayCodes.end(), code) != kReplayCodes.end();
}

bool PvpFightRecord::Step::hasForward() const {
    for (const Entry& e : entries)
        for (const Action& a : e.actions)
            if (a.code == R::ACTION_TYPE_FORWARD) return true;
    return false;
}

// Attackers are searched first, so a name present on both sides gives the attacker's unit. The
// pointer leads into this record's own vectors and must not be kept past a change to them.
const PvpFightRecord::Unit* PvpFightRecord::unit(std::string_view name) const {
    for (const auto* side : {&attacker, &defender})
        for (const Unit& u : *side)
            if (u.name == name) return &u;
    return nullptr;
}

// Checks just the kinds of the four top-level members; empty teams or an empty step list still
// pass.
bool PvpFightRecord::isComplete(const Json& answer) {
    return engine::jget(answer, "gameover").is_object() && engine::jget(answer, "attacker").is_array() &&
           engine::jget(answer, "defender").is_array() && engine::jget(answer, "items").is_array();
}

std::optional<PvpFightRecord> PvpFightRecord::read(const Json& answer, const KnownCode& known) {
    if (!isComplete(answer)) return std::nullopt;
    // Without a caller's own check, a code is known when pubHeros holds it, so that table must be
    // filled before the read.
    const KnownCode isKnown = known ? known : [](std::string_view code) {
        return HeroData::pubHeros.get(std::string(code)) != nullptr;
    };
    PvpFightRecord r;
    r.attacker = readUnits(engine::jget(answer, "attacker"), isKnown);
    r.defender = readUnits(engine::jget(answer, "defender"), isKnown);
    r.defender_name = engine::jstr(answer, "defender_name");

    for (const Json& step : engine::jget(answer, "items")) {
        if (!step.is_array() || step.empty()) continue;
        Step s;
        const Json& trigger = step[0];
        // A step whose trigger cannot be read simply has no actor; its entries are still read.
        if (trigger.is_array() && trigger.size() >= 1 && isText(trigger[0])) {
            Actor actor;
            actor.name = trigger[0].get<std::string>();
            actor.cell = Cell{whole(engine::jat(trigger, 1)), whole(engine::jat(trigger, 2))};
            // An actor that matches no unit is kept and marked, unlike an entry, which is dropped
            // in that case.
            actor.known = r.unit(actor.name) != nullptr;
            s.actor = std::move(actor);
        }
        // Element 0 was the trigger, so the entries start at 1.
        for (std::size_t i = 1; i < step.size(); ++i) {
            const Json& entry = step[i];
            if (!entry.is_array() || entry.empty()) continue;
            const Json& who = entry[0];
            if (!who.is_array() || who.empty() || !isText(who[0])) continue;
            Entry e;
            e.unit = who[0].get<std::string>();
            if (!r.unit(e.unit)) continue;
            for (std::size_t k = 1; k < entry.size(); ++k)
                if (auto action = readAction(entry[k])) e.actions.push_back(std::move(*action));
            // Kept even when none of its actions could be read, so the entry may have an empty
            // action list.
            s.entries.push_back(std::move(e));
        }
        r.items.push_back(std::move(s));
    }

    const Json& gameover = engine::jget(answer, "gameover");
    r.winner = engine::asStr(engine::jget(gameover, "winner"));
    // This "items" belongs to gameover and holds the score results; it is not the step list read
    // above.
    const Json& outcome = engine::jget(gameover, "items");
    r.master_addscore = engine::jint32(outcome, "master_addscore");
    r.slave_addscore = engine::jint32(outcome, "slave_addscore");
    r.slave = engine::asStr(engine::jget(outcome, "slave"));
    return r;
}
