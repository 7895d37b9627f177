#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/character/monsters/Monster.h"
#include "utils/HashMap.h"

// Turns the map symbol of a mission layout into a new enemy unit: the monster, boss or barrier of the
// unit row (UnitRoster) of the code bound to the symbol, which reads the monster-table row of its code.
class MonsterFactory {
public:
    // What a symbol is bound to: the unit code (the class name) and the constructor of its class.
    struct MonsterClass {
        std::string code;
        std::function<std::shared_ptr<Monster>()> construct;
    };

    static MonsterFactory& getInstance();

    // Symbol to class: 170 keys, filled once. The peaches are also reached by their codes, which
    // their table rows give as symbols.
    HashMap<std::shared_ptr<const MonsterClass>> types;

    // A new unit of the class bound to the symbol (case matters); null for an unbound symbol.
    std::shared_ptr<Monster> create(std::string_view symbol) const;

    // What a code without a unit row is built as: a Monster, or a Boss or a Barrier by its table
    // row's type, that reads its row and draws itself, and binds no shot.
    static std::shared_ptr<Monster> standardMonster(const std::string& code);

private:
    MonsterFactory();
};
