/*
 * Turns one row of the equipment table into a new EquipModel, reading the columns by name through
 * TableRows.
 */
#include "dataclass/EquipModel.h"

#include "manager/R.h"
#include "utils/TableRows.h"

std::shared_ptr<EquipModel> EquipModel::fromRow(const engine::Json& row) {
    using T = TableRows;
    auto m = std::make_shared<EquipModel>();
    m->id = T::integer(row, "id");
    m->code = T::text(row, "code");
    m->name = T::text(row, "name");
    m->cname = m->name;
    m->equip_type = T::integer(row, "equip_type");
    m->level_type = T::integer(row, "level_type");
    m->target_code = T::text(row, "target_code");
    m->p = T::real(row, "p");
    m->cost = T::integer(row, "cost");
    m->sale = T::integer(row, "sale");
    m->leadership = T::integer(row, "leadership");
    // Read as a real number because a bonus below 1 is a fraction of the wearer's own value: 0.15
    // read as an integer would lose its effect.
    m->health = T::real(row, "health");
    m->damage = T::real(row, "damage");
    m->armor = T::real(row, "armor");
    m->num_shots = T::integer(row, "num_shots");
    m->exp = T::real(row, "exp");
    m->pushback = T::integer(row, "pushback");
    m->fix = T::integer(row, "fix");
    m->reduceArmor = T::real(row, "reduceArmor");
    m->reduceDamage = T::real(row, "reduceDamage");
    m->healthHelp = T::real(row, "healthHelp");
    m->healthRecovery = T::real(row, "healthRecovery");
    m->miss = T::real(row, "miss");
    m->break_barrier = T::real(row, "break_barrier");
    m->freezer = T::integer(row, "freezer");
    m->desc = T::text(row, "desc");
    m->way = T::text(row, "way");
    // A single row does not tell the item's place in a strengthening chain, so it starts with the
    // value for an item outside every chain.
    m->index = R::SYSTEMEQUIP_MAX;
    return m;
}
