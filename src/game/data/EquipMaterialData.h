#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dataclass/EquipMaterialModel.h"
#include "utils/HashMap.h"
#include "utils/ResetRegistry.h"

// The equipment-fragment table (how many fragments compose an item and at what price) and the
// player's equipment fragments (UserData::equipMaterialArr).
class EquipMaterialData {
public:
    EquipMaterialData() = delete;
    using Callback = std::function<void()>;

    // The fragment table in table order and by equipment code; built once.
    static inline std::vector<std::shared_ptr<EquipMaterialModel>> equipMaterialBaseDataArr;
    static inline std::optional<HashMap<std::shared_ptr<EquipMaterialModel>>> equipMaterialBaseDatas;

    // Makes sure the fragment table is built and the player's fragments are loaded, then calls back.
    static void getUserEquipMaterial(Callback callback);

    static void resetting();
    static void reset();

private:
    static void buildTable();
    static inline Callback callback_;
};

inline const bool kEquipMaterialDataRelogin =
    ResetRegistry::atRelogin("EquipMaterialData", &EquipMaterialData::resetting);
inline const bool kEquipMaterialDataReset = ResetRegistry::atFresh("EquipMaterialData", &EquipMaterialData::reset);
