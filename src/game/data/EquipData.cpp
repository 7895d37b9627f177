/*
 * Builds the equipment table and the player's own equipment list from rows of the server or of the
 * embedded file. initEquipBaseData chooses the source and hands the rows to build, which fills a
 * list and a map sharing the same records and orders the list with the help of numberChains. The
 * player's items are fetched separately and turned into tokens. Callbacks wait in one slot per
 * kind, so a later call replaces an earlier one.
 */
#include "data/EquipData.h"

#include <algorithm>
#include <set>

#include "connection/DataBridge.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/equip/EquipBase.h"
#include "ui/equip/EquipFactory.h"
#include "utils/DebugManager.h"
#include "utils/TableRows.h"

namespace {

// Runs a copy, so the callback may start another request and replace the slot while it runs. The
// slot is not cleared: when two requests cross, each answer runs the latest callback.
void finish(std::function<void()>& stored) {
    if (!stored) return;
    auto callback = stored;
    callback();
}

}  // namespace

void EquipData::numberChains(std::vector<std::shared_ptr<EquipModel>>& sorted,
                             const HashMap<std::shared_ptr<EquipModel>>& byCode) {
    // Numbers run on across chains: with a to b and c to d, the records get 1, 2, 3 and 4.
    int next = 1;
    std::set<const EquipModel*> numbered;
    for (const auto& first : sorted) {
        if (first->level_type > 1) break;
        if (first->target_code.empty() || numbered.count(first.get())) continue;
        std::shared_ptr<EquipModel> link = first;
        // The set ends loops: for a to b to a, a gets 1, b gets 2, and the second visit to a stops
        // the walk.
        while (link && !numbered.count(link.get())) {
            numbered.insert(link.get());
            link->index = next++;
            if (link->target_code.empty()) break;
            link = byCode.get(link->target_code);
        }
    }
}

void EquipData::build(const engine::Json& rows) {
    // Both optionals must hold a value before this call; the callers see to that.
    auto& list = *UserData::systemEquip;
    auto& map = *equipBaseDatas;
    for (const engine::Json& row : rows) {
        std::shared_ptr<EquipModel> m = EquipModel::fromRow(row);
        map.put(m->code, m);
        list.push_back(std::move(m));
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return Misc::compareEquipType(*a, *b) < 0; });
    // Needs the quality order of the first sort, because it stops at the first record above
    // quality 1. The second sort then uses the numbers it assigned.
    numberChains(list, map);
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return Misc::compareEquipIndex(*a, *b) < 0; });
}

void EquipData::initEquipBaseData(Callback callback) {
    initCallback_ = std::move(callback);
    if (!UserData::systemEquip) {
        UserData::systemEquip.emplace();
        equipBaseDatas.emplace();
    } else if (!UserData::systemEquip->empty()) {
        finish(initCallback_);
        return;
    }
    if (!SystemData::sysEquips) {
        build(TableRows::fromFile(DataAssets::EquipXml));
        finish(initCallback_);
        return;
    }
    DataBridge::getSystemEquip([](const URLRequestOperation& op) {
        // A build that already completed (a second request crossed this one) is not doubled.
        if (!UserData::systemEquip || !UserData::systemEquip->empty()) {
            finish(initCallback_);
            return;
        }
        if (!equipBaseDatas) equipBaseDatas.emplace();
        bool readable = true;
        const engine::Json rows = TableRows::fromAnswer(engine::jget(op.data(), "item"), &readable);
        // A readable answer without rows also falls back to the embedded table, since an empty
        // list would count as not built.
        if (!readable || rows.empty()) {
            DebugManager::console().writeln("unreadable server equipment table: using the embedded one");
            build(TableRows::fromFile(DataAssets::EquipXml));
        } else {
            build(rows);
        }
        finish(initCallback_);
    });
}

void EquipData::getUserEquipDatas(Callback callback) {
    userCallback_ = std::move(callback);
    DataBridge::getUserEquip([](const URLRequestOperation& op) {
        std::vector<std::shared_ptr<EquipBase>> owned;
        // An answer without a list is an empty list: the player owns nothing the answer names.
        for (const engine::Json& row : TableRows::fromAnswer(engine::jget(op.data(), "item"))) {
            if (TableRows::integer(row, "count") <= 0) continue;
            if (auto token = EquipFactory::create(TableRows::text(row, "code"), &row)) owned.push_back(std::move(token));
        }
        // Replaced in one step after all rows are read, so items missing from the answer
        // disappear.
        UserData::userEquip = std::move(owned);
        finish(userCallback_);
    });
}

void EquipData::resetting() { UserData::userEquip.reset(); }

void EquipData::reset() {
    resetting();
    UserData::systemEquip.reset();
    equipBaseDatas.reset();
    initCallback_ = nullptr;
    userCallback_ = nullptr;
}
