#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dataclass/EquipModel.h"
#include "engine/Json.h"
#include "utils/HashMap.h"
#include "utils/ResetRegistry.h"

// The equipment table (UserData::systemEquip, in chain order) and the player's equipment
// (UserData::userEquip, as item tokens).
class EquipData {
public:
    EquipData() = delete;
    using Callback = std::function<void()>;

    // The equipment records by code; absent until the table is first built.
    static inline std::optional<HashMap<std::shared_ptr<EquipModel>>> equipBaseDatas;

    // Makes sure the table is built (from the server when it has a newer copy), then calls back.
    static void initEquipBaseData(Callback callback);
    // Fetches the player's equipment anew, rebuilds UserData::userEquip and calls back.
    static void getUserEquipDatas(Callback callback);

    // Fills the table from rows: records by code, sorted by quality and slot, then chains first.
    static void build(const engine::Json& rows);
    // Numbers the upgrade chains of a list sorted by quality: every quality-1 record with a target
    // starts a chain numbered along its target links. A link to an unknown code or back into the
    // chain ends it. Records outside every chain keep SYSTEMEQUIP_MAX.
    static void numberChains(std::vector<std::shared_ptr<EquipModel>>& sorted,
                             const HashMap<std::shared_ptr<EquipModel>>& byCode);

    // The re-sign-in reset: the player's equipment is fetched again; the table stays.
    static void resetting();
    static void reset();

private:
    static inline Callback initCallback_;
    static inline Callback userCallback_;
};

inline const bool kEquipDataRelogin = ResetRegistry::atRelogin("EquipData", &EquipData::resetting);
inline const bool kEquipDataReset = ResetRegistry::atFresh("EquipData", &EquipData::reset);
