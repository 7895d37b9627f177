#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dataclass/FragmentModel.h"
#include "utils/HashMap.h"
#include "utils/ResetRegistry.h"

// The hero fragments: the table of how many fragments compose each hero and at what price, the
// player's fragments (UserData::FragmentDatasArr) and the universal fragment that stands in for any.
class MterialData {
public:
    MterialData() = delete;
    using Callback = std::function<void()>;

    // The table in table order and by hero code; built once.
    static inline std::vector<std::shared_ptr<FragmentModel>> heroMaterialBaseDataArr;
    static inline std::optional<HashMap<std::shared_ptr<FragmentModel>>> heroMaterialBaseDatas;
    // The universal fragment; made once.
    static inline std::shared_ptr<FragmentModel> omnipotentMaterial;

    // Makes sure the table and the universal fragment exist and the player's fragments are loaded,
    // then calls back.
    static void getFragmentFromServices(Callback callback);

    static void resetting();
    static void reset();

private:
    static inline Callback callback_;
};

inline const bool kMterialDataRelogin = ResetRegistry::atRelogin("MterialData", &MterialData::resetting);
inline const bool kMterialDataReset = ResetRegistry::atFresh("MterialData", &MterialData::reset);
