#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/character/monsters/Monster.h"
#include "utils/HashMap.h"

// Turns the map symbol of a mission layout into a new enemy unit: a monster, boss or barrier of the
// class bound to the symbol, which reads the monster-table row of its code.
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

    // The constructor every code has until it gets a class of its own: a Monster, or a Boss or a
    // Barrier by its row's type, that reads its row and draws itself.
    static std::shared_ptr<Monster> standardMonster(const std::string& code);

private:
    MonsterFactory();
};
