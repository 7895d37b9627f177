/*
 * Makes equipment tokens in two stages: a table built once maps each equipment code to a function
 * that names and draws a bare token, and create fills that token from the code's record and the
 * optional row.
 */
#include "ui/equip/EquipFactory.h"

#include "data/EquipData.h"
#include "manager/R.h"
#include "utils/TableRows.h"

namespace {

HashMap<std::function<std::shared_ptr<EquipBase>()>> buildTypes() {
    HashMap<std::function<std::shared_ptr<EquipBase>()>> types;
    for (const R::ArtName& entry : R::codeNames()) {
        if (entry.kind != R::ArtKind::Equipment) continue;
        // Every token class differs only in the code it is named and drawn by.
        types.put(std::string(entry.name), [code = std::string(entry.name)] {
            auto token = std::make_shared<EquipBase>();
            token->name = code;
            token->draw(code);
            return token;
        });
    }
    return types;
}

}  // namespace

const HashMap<std::function<std::shared_ptr<EquipBase>()>>& EquipFactory::types() {
    // Built on the first call and shared by all later ones.
    static const auto types = buildTypes();
    return types;
}

std::shared_ptr<EquipBase> EquipFactory::create(std::string_view code, const engine::Json* row) {
    const auto* construct = types().find(std::string(code));
    if (!construct || !*construct) return nullptr;
    const std::shared_ptr<EquipModel> record =
        EquipData::equipBaseDatas ? EquipData::equipBaseDatas->get(std::string(code)) : nullptr;
    // Checked before the token is made, so a code without a record costs no drawing.
    if (!record) return nullptr;
    std::shared_ptr<EquipBase> token = (*construct)();
    token->code = std::string(code);
    // Without a row the token keeps its defaults, id 0 and count 1.
    if (row) {
        token->id = TableRows::integer(*row, "id");
        token->count = TableRows::integer(*row, "count");
        if (token->count == 0) token->count = 1;
    }
    token->cname = record->name;
    token->level_type = record->level_type;
    token->sale = record->sale;
    token->cost = record->cost;
    token->equip_type = record->equip_type;
    return token;
}
