/*
 * Keeps the warehouse in three steps that must run in order. userWarehouseData loads the counts
 * into a record, setUserWarehouseData copies them onto the summary rows, and
 * createUserWarehouseList expands those rows into display rows. The load callback runs after the
 * record is stored but before the counts are copied, so a caller that wants fresh rows makes the
 * two later calls itself.
 */
#include "data/PrisonerData.h"


#include "connection/DataBridge.h"
#include "data/CharacterBaseData.h"
#include "data/UserData.h"
#include "dataclass/UserWarehouseModel.h"
#include "dataclass/UserWarehouseObj.h"
#include "engine/Json.h"
#include "engine/SafeCall.h"
#include "manager/R.h"
#include "ui/ExpConst.h"
#include "ui/Misc.h"

namespace {

// The count of a code in the record; 0 for a code the record does not have.
int countOf(const UserWarehouseModel& w, std::string_view code) {
    if (code == ExpConst::EXP) return w.exp;
    if (code == ExpConst::SAPODILLA) return w.sapodilla;
    if (code == ExpConst::PEENTO1) return w.peento1;
    if (code == ExpConst::PEENTO2) return w.peento2;
    if (code == ExpConst::PEENTO3) return w.peento3;
    if (code == ExpConst::PHOENIX1) return w.phoenix1;
    if (code == ExpConst::PHOENIX2) return w.phoenix2;
    if (code == ExpConst::PHOENIX3) return w.phoenix3;
    return 0;
}

}  // namespace

void PrisonerData::userWarehouseData(Callback callback) {
    loadCallback_ = std::move(callback);
    // Made before the request, so the rows exist even if the answer is refused. They start with
    // count 0, and a later load keeps the same row objects.
    if (!userWarehouseListArr) {
        Rows rows;
        int id = 1;
        for (auto code : ExpConst::ALL) rows.push_back(createUserWarehouse(id++, std::string(code)));
        userWarehouseListArr = std::move(rows);
    }
    DataBridge::getWarehouse([](const URLRequestOperation& answer) {
        const engine::Json& data = answer.data();
        // A refused answer leaves the old record, the loaded flag and the callback untouched.
        if (!engine::jset(data, "item")) return answer.refuse("item");
        const engine::Json& item = engine::jget(data, "item");
        auto record = std::make_shared<UserWarehouseModel>();
        record->id = record->user_id = engine::jint32(item, "user_id");
        record->exp = engine::jint32(item, "exp");
        record->sapodilla = engine::jint32(item, "sapodilla");
        record->peento1 = engine::jint32(item, "peento1");
        record->peento2 = engine::jint32(item, "peento2");
        record->peento3 = engine::jint32(item, "peento3");
        record->phoenix1 = engine::jint32(item, "phoenix1");
        record->phoenix2 = engine::jint32(item, "phoenix2");
        record->phoenix3 = engine::jint32(item, "phoenix3");
        UserData::userWarehouseDatas = std::move(record);
        isLoaderUserWarehouse = true;
        auto call = loadCallback_;
        engine::safeCall("warehouse", call);
    });
}

void PrisonerData::setUserWarehouseData() {
    if (!userWarehouseListArr || !UserData::userWarehouseDatas) return;
    // Rows are matched by code, not by position, so their order doesn't matter here.
    for (auto& row : *userWarehouseListArr) row->count = countOf(*UserData::userWarehouseDatas, row->code);
}

void PrisonerData::createUserWarehouseList(bool showExp) {
    userWarehouseDataList.clear();
    if (!userWarehouseListArr) return;
    int id = 1;
    for (const auto& row : *userWarehouseListArr) {
        if (row->code == ExpConst::EXP) {
            if (showExp || row->count > 0) {
                // The pooled amount goes into both count and exp of a single row: 500 points make
                // one row with count 500 and exp 500, not 500 rows.
                userWarehouseDataList.push_back(createUserWarehouse(id, row->code, row->count, row->count, 0));
                ++id;
            }
            continue;
        }
        // Both stay 0 when the picture or the creature is not found; the captives are still
        // listed.
        int exp = 0, sale = 0;
        if (const auto picture = Misc::getHeadImgCode(row->code)) {
            if (const auto creature = CharacterBaseData::getCharacterData(picture->code, R::ALLEGIANCE_MONSTER)) {
                exp = creature->exp;
                sale = creature->sale;
            }
        }
        // Three captives of one code become three rows of count 1 with consecutive ids, each
        // carrying the exp and sale of a single creature. A count of 0 or less adds none.
        for (int i = 0; i < row->count; ++i) {
            userWarehouseDataList.push_back(createUserWarehouse(id, row->code, 1, exp, sale));
            ++id;
        }
    }
}

std::shared_ptr<UserWarehouseListModel> PrisonerData::createUserWarehouse(int id, std::string code, int count,
                                                                          int exp, int sale) {
    auto row = std::make_shared<UserWarehouseListModel>();
    row->id = id;
    row->code = std::move(code);
    row->count = count;
    row->exp = exp;
    row->sale = sale;
    return row;
}

void PrisonerData::resetting() {
    isLoaderUserWarehouse = false;
    // Dropping the rows makes the next userWarehouseData build them again with zero counts. The
    // record in UserData is not touched here.
    userWarehouseListArr.reset();
    userWarehouseDataList.clear();
}

void PrisonerData::reset() {
    resetting();
    loadCallback_ = nullptr;
}
