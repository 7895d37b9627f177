/*
 * Builds the fragment table and loads the player's own fragments on first demand.
 * getUserEquipMaterial parks its callback in callback_; a list already in UserData runs it at
 * once, otherwise the table is built if absent, a request goes out, and the answer fills the list
 * before the callback runs. resetting drops only the player's list, while reset also clears the
 * table and the parked callback.
 */
#include "data/EquipMaterialData.h"

#include <algorithm>

#include "connection/DataBridge.h"
#include "data/UserData.h"
#include "manager/DataAssets.h"
#include "utils/TableRows.h"

void EquipMaterialData::buildTable() {
    equipMaterialBaseDatas.emplace();
    equipMaterialBaseDataArr.clear();
    for (const engine::Json& row : TableRows::fromFile(DataAssets::Equip_material)) {
        auto m = std::make_shared<EquipMaterialModel>();
        m->id = TableRows::integer(row, "id");
        m->code = TableRows::text(row, "code");
        m->cost = TableRows::integer(row, "cost");
        m->total = TableRows::integer(row, "total");
        // The map entry shares the model, so it is stored before the push_back below moves m away
        // and leaves it null.
        equipMaterialBaseDatas->put(m->code, m);
        equipMaterialBaseDataArr.push_back(std::move(m));
    }
}

void EquipMaterialData::getUserEquipMaterial(Callback callback) {
    callback_ = std::move(callback);
    if (UserData::equipMaterialArr) {
        // Emptying the slot before the call lets a callback call getUserEquipMaterial again
        // without its new callback being wiped afterwards.
        auto call = std::move(callback_);
        callback_ = nullptr;
        if (call) call();
        return;
    }
    if (!equipMaterialBaseDatas) buildTable();
    DataBridge::equipMaterial([](const URLRequestOperation& op) {
        std::vector<std::shared_ptr<EquipMaterialModel>> owned;
        for (const engine::Json& row : TableRows::fromAnswer(engine::jget(op.data(), "item"))) {
            auto m = std::make_shared<EquipMaterialModel>();
            m->id = TableRows::integer(row, "id");
            m->code = TableRows::text(row, "code");
            m->cost = TableRows::integer(row, "cost");
            m->count = TableRows::integer(row, "count");
            m->level_type = TableRows::integer(row, "level_type");
            m->total = TableRows::integer(row, "total");
            m->equip_type = TableRows::integer(row, "equip_type");
            owned.push_back(std::move(m));
        }
        // Largest count first; equal counts keep the order they were read in.
        std::stable_sort(owned.begin(), owned.end(), [](const auto& a, const auto& b) { return a->count > b->count; });
        UserData::equipMaterialArr = std::move(owned);
        auto call = std::move(callback_);
        callback_ = nullptr;
        if (call) call();
    });
}

void EquipMaterialData::resetting() { UserData::equipMaterialArr.reset(); }

void EquipMaterialData::reset() {
    resetting();
    equipMaterialBaseDataArr.clear();
    equipMaterialBaseDatas.reset();
    callback_ = nullptr;
}
