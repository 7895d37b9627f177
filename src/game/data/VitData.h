#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dataclass/BuddhaBeads.h"
#include "engine/Json.h"
#include "utils/HashMap.h"
#include "utils/ResetRegistry.h"

// The evolution items (UserData::baseVit, with the player's counts, and its colour lists) and the
// two rows that tell how many copies of a hero the evolutions to orange and golden swallow.
class VitData {
public:
    VitData() = delete;
    using Callback = std::function<void()>;

    // The records by code; absent until loaded.
    static inline std::optional<HashMap<std::shared_ptr<BuddhaBeads>>> baseVitDatas;
    // The player's evolution items as the server reported them, without the two hero rows.
    static inline std::optional<std::vector<std::shared_ptr<BuddhaBeads>>> userVit;
    // Set by the evolution window once it has fetched the counts of that colour's items.
    static inline bool isgetGreen = false;
    static inline bool isgetBlue = false;
    static inline bool isgetPurple = false;
    static inline bool isgetOrange = false;
    static inline bool isgetGolden = false;

    // Makes sure the table is loaded and the player's counts have been asked for, then calls back.
    // Nothing is kept until the counts have arrived, so a call after a failed request asks again.
    static void initVitBaseData(Callback callback);

    // The records of table rows (embedded or server form), in table order.
    static std::vector<std::shared_ptr<BuddhaBeads>> records(const engine::Json& rows);

    static void resetting();
    static void reset();

private:
    static void askCounts(std::vector<std::shared_ptr<BuddhaBeads>> table);
    static inline Callback callback_;
};

inline const bool kVitDataRelogin = ResetRegistry::atRelogin("VitData", &VitData::resetting);
inline const bool kVitDataReset = ResetRegistry::atFresh("VitData", &VitData::reset);
