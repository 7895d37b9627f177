#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dataclass/UserWarehouseListModel.h"
#include "utils/ResetRegistry.h"

// The captive warehouse: the counts loaded from the server into UserData::userWarehouseDatas, the
// eight summary rows (one per item code) and the display rows the windows list (one row for the
// pooled experience, one per captured creature).
class PrisonerData {
public:
    PrisonerData() = delete;
    using Callback = std::function<void()>;
    using Rows = std::vector<std::shared_ptr<UserWarehouseListModel>>;

    // The counts have been loaded since sign-in.
    static inline bool isLoaderUserWarehouse = false;
    // The summary rows in ExpConst::ALL order, ids 1..8; absent until the first load.
    static inline std::optional<Rows> userWarehouseListArr;
    // The display rows: one list for the life of the process, emptied and refilled.
    static inline Rows userWarehouseDataList;

    // Loads the counts; the callback (the last one given) runs after an answer that carries them.
    static void userWarehouseData(Callback callback);
    // Each summary row's count from the loaded record; nothing while the counts are not loaded.
    static void setUserWarehouseData();
    // Rebuilds the display rows from the summary rows. The experience row is kept when `showExp` is
    // set or the pooled amount is above 0.
    static void createUserWarehouseList(bool showExp = true);
    static std::shared_ptr<UserWarehouseListModel> createUserWarehouse(int id, std::string code, int count = 0,
                                                                       int exp = 0, int sale = 0);

    // The re-sign-in reset: the counts are loaded again.
    static void resetting();
    static void reset();

private:
    static inline Callback loadCallback_;
};

inline const bool kPrisonerDataRelogin = ResetRegistry::atRelogin("PrisonerData", &PrisonerData::resetting);
inline const bool kPrisonerDataReset = ResetRegistry::atFresh("PrisonerData", &PrisonerData::reset);
