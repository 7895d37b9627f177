#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Json.h"
#include "ui/equip/EquipBase.h"
#include "utils/HashMap.h"

// Makes the token of an equipment code, filled from the equipment table and the player's row.
class EquipFactory {
public:
    EquipFactory() = delete;

    // Equipment code to the constructor of its token class: the 52 codes of the constants, each a
    // token named after its code and drawn by it.
    static const HashMap<std::function<std::shared_ptr<EquipBase>()>>& types();

    // A new token of the code: `code`, and `id` and `count` from the row when one is given (a count of
    // 0 becomes 1); `cname`, `level_type`, `sale`, `cost` and `equip_type` from the code's equipment
    // record. Null when the code has no token class or no record.
    static std::shared_ptr<EquipBase> create(std::string_view code, const engine::Json* row = nullptr);
};
