/*
 * Loads the evolution-item table, from the embedded file or from the server, joins it with the
 * player's counts and publishes the result together. initVitBaseData picks the source, records
 * turns rows into objects, and askCounts requests the counts and fills the shared lists only once
 * they arrive. Those lists and the map by code point at the same BuddhaBeads objects, so a count
 * changed through one shows in the others. The caller's callback waits in callback_ until then.
 */
#include "data/VitData.h"

#include "connection/DataBridge.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "utils/DebugManager.h"
#include "utils/TableRows.h"

namespace {

bool isHeroRow(const std::string& code) { return code == R::PURPLE_HERO || code == R::ORANGE_HERO; }

// Empties the slot before the call, so a callback that starts another load can store its own
// without having it wiped afterwards.
void runStored(std::function<void()>& stored) {
    auto call = std::move(stored);
    stored = nullptr;
    if (call) call();
}

}  // namespace

std::vector<std::shared_ptr<BuddhaBeads>> VitData::records(const engine::Json& rows) {
    std::vector<std::shared_ptr<BuddhaBeads>> out;
    for (const engine::Json& row : rows) {
        auto b = std::make_shared<BuddhaBeads>();
        b->id = TableRows::integer(row, "id");
        b->code = TableRows::text(row, "code");
        b->cname = TableRows::text(row, "cname");
        b->level_type = TableRows::integer(row, "level_type");
        b->desc = TableRows::text(row, "desc");
        b->way = TableRows::text(row, "way");
        b->needCount = TableRows::integer(row, "count");
        // A hero row's count is the number of copies an evolution swallows, so it comes from the
        // table: a row with count 3 starts at 3 if it is a hero row, else at 0.
        b->count = isHeroRow(b->code) ? b->needCount : 0;
        out.push_back(std::move(b));
    }
    return out;
}

void VitData::initVitBaseData(Callback callback) {
    callback_ = std::move(callback);
    // baseVit doubles as the loaded mark, because askCounts sets it only in its answer handler.
    if (UserData::baseVit) {
        runStored(callback_);
        return;
    }
    if (!SystemData::sysVit) {
        askCounts(records(TableRows::fromFile(DataAssets::VitXml)));
        return;
    }
    DataBridge::getBaseVie([](const URLRequestOperation& op) {
        // The server lists the rows as the answer's own members.
        bool readable = true;
        const engine::Json rows = TableRows::fromAnswer(op.data(), &readable);
        if (!readable || rows.empty()) {
            DebugManager::console().writeln("unreadable server evolution-item table: using the embedded one");
            askCounts(records(TableRows::fromFile(DataAssets::VitXml)));
            return;
        }
        askCounts(records(rows));
    });
}

void VitData::askCounts(std::vector<std::shared_ptr<BuddhaBeads>> table) {
    DataBridge::getUserVit([table = std::move(table)](const URLRequestOperation& op) {
        HashMap<std::shared_ptr<BuddhaBeads>> byCode;
        for (const auto& b : table) byCode.put(b->code, b);
        std::vector<std::shared_ptr<BuddhaBeads>> owned;
        const engine::Json& item = engine::jget(op.data(), "item");
        if (item.is_array()) {
            for (const engine::Json& row : item) {
                const std::shared_ptr<BuddhaBeads> b = byCode.get(TableRows::text(row, "code"));
                if (!b) continue;
                b->count = TableRows::integer(row, "count");
                // A hero row still takes the reported count, but is no item the player owns.
                if (!isHeroRow(b->code)) owned.push_back(b);
            }
        }
        UserData::greenBuddhaBeads.clear();
        UserData::blueBuddhaBeads.clear();
        UserData::purpleBuddhaBeads.clear();
        UserData::orangeBuddhaBeads.clear();
        UserData::goldenBuddhaBeads.clear();
        // Colour goes by table position, not by level_type: rows 0 to 5 are green, 6 to 11 blue,
        // 12 to 17 purple. Reordering the table would move items between colours.
        for (size_t i = 0; i < table.size(); ++i) {
            if (i < 6) UserData::greenBuddhaBeads.push_back(table[i]);
            else if (i < 12) UserData::blueBuddhaBeads.push_back(table[i]);
            else if (i < 18) UserData::purpleBuddhaBeads.push_back(table[i]);
        }
        if (auto b = byCode.get(R::UI_ORANGE_ELIXIR)) UserData::orangeBuddhaBeads.push_back(b);
        if (auto b = byCode.get(R::UI_GOLDEN_ELIXIR)) UserData::goldenBuddhaBeads.push_back(b);
        UserData::baseVit = table;
        baseVitDatas = std::move(byCode);
        userVit = std::move(owned);
        runStored(callback_);
    });
}

// Clearing baseVit makes the next initVitBaseData load again. A waiting callback survives this,
// but not reset.
void VitData::resetting() {
    UserData::baseVit.reset();
    baseVitDatas.reset();
    userVit.reset();
    UserData::greenBuddhaBeads.clear();
    UserData::blueBuddhaBeads.clear();
    UserData::purpleBuddhaBeads.clear();
    UserData::orangeBuddhaBeads.clear();
    UserData::goldenBuddhaBeads.clear();
    isgetGreen = isgetBlue = isgetPurple = isgetOrange = isgetGolden = false;
}

void VitData::reset() {
    resetting();
    callback_ = nullptr;
}
