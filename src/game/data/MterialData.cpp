/*
 * Loads the fixed fragment table once from the embedded file and the player's own fragments once
 * per sign-in from the server. The universal fragment is held apart in omnipotentMaterial: the
 * answer fills its numbers there and leaves it out of the sorted list in UserData. The callback
 * runs when both are present.
 */
#include "data/MterialData.h"

#include <algorithm>

#include "connection/DataBridge.h"
#include "data/UserData.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "utils/TableRows.h"

void MterialData::getFragmentFromServices(Callback callback) {
    callback_ = std::move(callback);
    if (!heroMaterialBaseDatas) {
        heroMaterialBaseDatas.emplace();
        heroMaterialBaseDataArr.clear();
        for (const engine::Json& row : TableRows::fromFile(DataAssets::HeroMaterial)) {
            auto f = std::make_shared<FragmentModel>();
            f->id = TableRows::integer(row, "id");
            f->level_type = TableRows::integer(row, "level_type");
            f->code = TableRows::text(row, "code");
            f->cost = TableRows::integer(row, "cost");
            f->total = TableRows::integer(row, "total");
            // Map and array share one record; the array may take f by move only after the map has
            // it.
            heroMaterialBaseDatas->put(f->code, f);
            heroMaterialBaseDataArr.push_back(std::move(f));
        }
    }
    // Made before the request, because the answer writes through this pointer. resetting drops it,
    // so each sign-in gets a new one.
    if (!omnipotentMaterial) {
        omnipotentMaterial = std::make_shared<FragmentModel>();
        omnipotentMaterial->code = std::string(R::TX_OMNIPOTENT);
        omnipotentMaterial->cname = std::string(R::UI_OMNIPOTENT);
    }
    // Presence is the mark, not content: a player without fragments has an empty list and is not
    // asked for again.
    if (UserData::FragmentDatasArr) {
        if (callback_) callback_();
        return;
    }
    DataBridge::heroMaterial([](const URLRequestOperation& op) {
        std::vector<std::shared_ptr<FragmentModel>> owned;
        for (const engine::Json& row : TableRows::fromAnswer(engine::jget(op.data(), "item"))) {
            auto f = std::make_shared<FragmentModel>();
            f->id = TableRows::integer(row, "id");
            f->code = TableRows::text(row, "code");
            f->cname = TableRows::text(row, "cname");
            f->cost = TableRows::integer(row, "cost");
            f->count = TableRows::integer(row, "count");
            f->level_type = TableRows::integer(row, "level_type");
            f->total = TableRows::integer(row, "total");
            if (f->code == R::TX_OMNIPOTENT) {
                omnipotentMaterial->cost = f->cost;
                omnipotentMaterial->count = f->count;
                omnipotentMaterial->level_type = f->level_type;
                continue;
            }
            owned.push_back(std::move(f));
        }
        // The stable sort keeps fragments that compare equal in the order of the answer.
        std::stable_sort(owned.begin(), owned.end(),
                         [](const auto& a, const auto& b) { return Misc::compareFragment(*a, *b) < 0; });
        UserData::FragmentDatasArr = std::move(owned);
        if (callback_) callback_();
    });
}

// The universal fragment carries the player's own count: the next account starts from none.
void MterialData::resetting() {
    UserData::FragmentDatasArr.reset();
    omnipotentMaterial.reset();
}

// Also drops the fixed table, so the next load reads the file again.
void MterialData::reset() {
    resetting();
    heroMaterialBaseDataArr.clear();
    heroMaterialBaseDatas.reset();
    omnipotentMaterial.reset();
    callback_ = nullptr;
}
